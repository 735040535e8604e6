// @vitest-environment jsdom
import { expect, it, vi } from 'vitest';

vi.mock('./auth.js', () => ({ logout: vi.fn(async () => {}) }));
vi.mock('../workspace/forget-local-copy.js', () => ({ forgetLocalWorkspace: vi.fn(async () => {}) }));

it('forgets every secret of the tab on sign-out, each provider’s key included', async () => {
  const { loadSecrets, SECRET_NAMES, SESSION_SECRET_PREFIX } = await import('../workspace/secrets.js');
  for (const name of SECRET_NAMES) sessionStorage.setItem(SESSION_SECRET_PREFIX + name, `valeur de ${name}`);
  await loadSecrets();
  const { signOut } = await import('./sign-out.js');
  await signOut().catch(() => {});
  expect(SECRET_NAMES.filter((name) => sessionStorage.getItem(SESSION_SECRET_PREFIX + name) !== null)).toEqual([]);
});
