// @vitest-environment jsdom
import { act, useState } from 'react';
import { expect, it, vi } from 'vitest';
import { mountForTest } from '../../ui/test-mount.js';

const calls = vi.hoisted(() => ({ whenLoaded: [], sameOrigin: [], frames: 0 }));
vi.mock('../../workspace/sync/start.js', () => ({ connectSameOriginWhenLoaded: (options) => calls.whenLoaded.push(options) }));
vi.mock('../../workspace/sync/connection.js', () => ({
  CONNECTION_TEXT: { sessionEnded: 'Session expirée' },
  connectSameOrigin: (options) => calls.sameOrigin.push(options),
}));
vi.mock('./auth.js', () => ({ fetchMe: vi.fn() }));
vi.mock('../AppFrame.jsx', () => ({
  AppFrame: function AppFrame() {
    const [mount] = useState(() => ++calls.frames);
    return <div className="app">cadre {mount}</div>;
  },
}));
vi.mock('./LoginScreen.jsx', () => ({
  LoginScreen: ({ notice, onAuthenticated }) => (
    <div className="login-page">
      <p className="notice">{notice}</p>
      <button type="button" onClick={onAuthenticated}>Se connecter</button>
    </div>
  ),
}));

const { fetchMe } = await import('./auth.js');
const { AuthGate } = await import('./AuthGate.jsx');

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

it('shows the sign-in over the running workspace when the server ends the session, and reconnects after it', async () => {
  fetchMe.mockResolvedValue({ authenticated: true, loginEnabled: true });
  const mounted = mountForTest(<AuthGate />);
  await settle();
  expect([document.querySelector('.app')?.textContent, calls.whenLoaded.length, document.querySelector('.login-page')]).toEqual(['cadre 1', 1, null]);

  fetchMe.mockResolvedValue({ authenticated: false, loginEnabled: true });
  await act(() => calls.whenLoaded[0].onSignedOut());
  await settle();
  expect(document.querySelector('.login-overlay .notice')?.textContent).toBe('Session expirée');
  expect(document.querySelector('.app')?.textContent).toBe('cadre 1');

  fetchMe.mockResolvedValue({ authenticated: true, loginEnabled: true });
  act(() => document.querySelector('.login-overlay button').click());
  await settle();
  expect([document.querySelector('.login-overlay'), document.querySelector('.app')?.textContent, calls.sameOrigin.length]).toEqual([null, 'cadre 1', 1]);
  expect(calls.sameOrigin[0].onSignedOut).toBe(calls.whenLoaded[0].onSignedOut);
  mounted.unmount();
});
