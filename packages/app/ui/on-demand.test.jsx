// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { mountForTest } from './test-mount.js';
import { ErrorBoundary } from './ErrorBoundary.jsx';
import { onDemand } from './on-demand.jsx';

let mounted;
const quiet = (event) => event.preventDefault();
afterEach(() => {
  mounted?.unmount();
  mounted = null;
  vi.restoreAllMocks();
  window.removeEventListener('error', quiet);
});

const Greeting = ({ name }) => <p className="greeting">Bonjour {name}</p>;

/** A module load that the test settles. */
function heldLoad() {
  let settle;
  const load = vi.fn(
    () =>
      new Promise((resolve, reject) => {
        settle = { resolve, reject };
      }),
  );
  return { load, settle: () => settle };
}

const shown = () => document.querySelector('.greeting')?.textContent ?? null;

describe('a component loaded on demand', () => {
  it('shows nothing until its module has loaded, then the component with its props', async () => {
    const { load, settle } = heldLoad();
    const Shown = onDemand(load, (module) => module.Greeting);
    mounted = mountForTest(<Shown name="Ana" />);
    expect(shown()).toBe(null);
    await act(async () => settle().resolve({ Greeting }));
    expect(shown()).toBe('Bonjour Ana');
    expect(load).toHaveBeenCalledTimes(1);
  });

  it('shows at its first render once preloaded, loading its module once', async () => {
    const load = vi.fn(async () => ({ Greeting }));
    const Shown = onDemand(load, (module) => module.Greeting);
    expect(await Shown.preload()).toBe(Greeting);
    mounted = mountForTest(<Shown name="Ana" />);
    expect(shown()).toBe('Bonjour Ana');
    expect(load).toHaveBeenCalledTimes(1);
  });

  it('shows the error pane of its boundary when its module cannot load, and its siblings stay', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    window.addEventListener('error', quiet);
    const { load, settle } = heldLoad();
    const Shown = onDemand(load, (module) => module.Greeting);
    mounted = mountForTest(
      <div>
        <p className="sibling">Toujours là</p>
        <ErrorBoundary name="vue" paneClass="main">
          <Shown name="Ana" />
        </ErrorBoundary>
      </div>,
    );
    await act(async () => settle().reject(new TypeError('Failed to fetch dynamically imported module')));
    expect(document.querySelector('[role="alert"]')).not.toBe(null);
    expect(document.querySelector('.sibling').textContent).toBe('Toujours là');
  });
});
