import { afterEach, expect, it, vi } from 'vitest';
import { getCsrfToken, setCsrfToken } from '../../platform/csrf.js';
import { logout } from './auth.js';

afterEach(() => vi.unstubAllGlobals());

it.each([
  ['a success', 200, true],
  ['a session the server no longer knows (401)', 401, true],
  ['a refused CSRF token (403)', 403, false],
  ['a server failure (500)', 500, false],
])('signing out after %s (status %i) resolves: %s, the CSRF token forgotten', async (_name, status, resolves) => {
  vi.stubGlobal('fetch', vi.fn(async () => new Response('{}', { status })));
  setCsrfToken('jeton');
  const outcome = await logout().then(() => true, () => false);
  expect([outcome, getCsrfToken()]).toEqual([resolves, null]);
});
