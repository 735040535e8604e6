// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';

const calls = vi.hoisted(() => ({ order: [], delivered: true, confirmed: false, asked: [] }));
vi.mock('./auth.js', () => ({ logout: vi.fn(async () => calls.order.push('logout')) }));
vi.mock('../../workspace/persistence/forget-local-copy.js', () => ({ forgetLocalWorkspace: vi.fn(async () => calls.order.push('forget')) }));
vi.mock('../../workspace/sync/connection.js', () => ({
  deliverLocalChanges: vi.fn(async () => {
    calls.order.push('deliver');
    return calls.delivered;
  }),
  stopSync: () => calls.order.push('stop'),
}));
vi.mock('../../ui/dialogs.js', () => ({
  confirmDialog: vi.fn(async (question) => {
    calls.asked.push(question);
    return calls.confirmed;
  }),
}));

const reload = vi.fn();
Object.defineProperty(window, 'location', { value: { ...window.location, reload }, configurable: true });

afterEach(() => {
  calls.order.length = 0;
  calls.asked.length = 0;
  reload.mockClear();
});

it('forgets every secret of the tab on sign-out, each provider’s key included', async () => {
  const { loadSecrets, SECRET_NAMES, SESSION_SECRET_PREFIX } = await import('../../workspace/account/secrets.js');
  for (const name of SECRET_NAMES) sessionStorage.setItem(SESSION_SECRET_PREFIX + name, `valeur de ${name}`);
  await loadSecrets();
  const { signOut } = await import('./sign-out.js');
  await signOut().catch(() => {});
  expect(SECRET_NAMES.filter((name) => sessionStorage.getItem(SESSION_SECRET_PREFIX + name) !== null)).toEqual([]);
});

describe('changes the server has not acknowledged', () => {
  it.each([
    ['all delivered: no question', true, false, ['deliver', 'logout', 'stop', 'forget'], 0, true],
    ['some unsent, the loss confirmed', false, true, ['deliver', 'logout', 'stop', 'forget'], 1, true],
    ['some unsent, cancelled: nothing ended nor deleted', false, false, ['deliver'], 1, false],
  ])('%s', async (_name, delivered, confirmed, order, questions, reloaded) => {
    Object.assign(calls, { delivered, confirmed });
    const { signOut, UNSENT_CHANGES_QUESTION } = await import('./sign-out.js');
    await signOut();
    expect([calls.order, calls.asked.length, reload.mock.calls.length > 0]).toEqual([order, questions, reloaded]);
    if (questions) expect(calls.asked[0]).toMatchObject({ danger: true, message: UNSENT_CHANGES_QUESTION.message });
  });
});
