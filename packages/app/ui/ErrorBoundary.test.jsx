// @vitest-environment jsdom
import { act, useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { mountForTest } from './test-mount.js';
import { ERROR_BOUNDARY_MESSAGE, ErrorBoundary } from './ErrorBoundary.jsx';

let mounted;
let consoleError;
// React reports a caught render error to the window too; the test reads it from the console.
const quiet = (event) => event.preventDefault();
beforeEach(() => {
  consoleError = vi.spyOn(console, 'error').mockImplementation(() => {});
  window.addEventListener('error', quiet);
});
afterEach(() => {
  mounted?.unmount();
  mounted = null;
  consoleError.mockRestore();
  window.removeEventListener('error', quiet);
});

const broken = { on: true };
function Fragile({ label }) {
  if (broken.on) throw new RangeError('Invalid time value');
  return <p className="fragile">{label}</p>;
}

const alert = () => document.querySelector('[role="alert"]');
const button = (text) => [...document.querySelectorAll('button')].find((b) => b.textContent === text);
const click = (element) => act(() => element.dispatchEvent(new MouseEvent('click', { bubbles: true })));

describe('ErrorBoundary', () => {
  beforeEach(() => {
    broken.on = true;
  });

  it('shows the message in the pane that threw, keeps its siblings and logs the error', () => {
    const onSibling = vi.fn();
    mounted = mountForTest(
      <div className="app">
        <button type="button" className="sibling" onClick={onSibling}>
          Voisin
        </button>
        <ErrorBoundary name="panneau contexte" paneClass="right-panel">
          <Fragile label="rendu" />
        </ErrorBoundary>
      </div>,
    );
    expect(alert().className).toBe('error-boundary right-panel');
    expect(alert().querySelector('.error-boundary-message').textContent).toBe("Cette zone n'a pas pu s'afficher.");
    expect(ERROR_BOUNDARY_MESSAGE).toBe("Cette zone n'a pas pu s'afficher.");
    expect(button('Fermer')).toBeUndefined();
    click(document.querySelector('.sibling'));
    expect(onSibling).toHaveBeenCalledOnce();
    const logged = consoleError.mock.calls.find((args) => args.some((a) => a instanceof RangeError));
    expect(logged?.[0]).toContain('panneau contexte');
  });

  it('renders the pane again on "Réessayer", and shows the message again while it still throws', () => {
    mounted = mountForTest(
      <ErrorBoundary name="note">
        <Fragile label="revenu" />
      </ErrorBoundary>,
    );
    click(button('Réessayer'));
    expect(alert()).not.toBeNull();
    broken.on = false;
    click(button('Réessayer'));
    expect(alert()).toBeNull();
    expect(document.querySelector('.fragile').textContent).toBe('revenu');
  });

  it('renders the pane again by itself when its reset key changes', () => {
    let show;
    function Frame() {
      const [noteId, setNoteId] = useState('a');
      show = setNoteId;
      return (
        <ErrorBoundary name="note" resetKey={noteId}>
          <Fragile label={noteId} />
        </ErrorBoundary>
      );
    }
    mounted = mountForTest(<Frame />);
    expect(alert()).not.toBeNull();
    broken.on = false;
    act(() => show('b'));
    expect(document.querySelector('.fragile').textContent).toBe('b');
  });

  it('offers "Fermer" for an overlay that can be closed', () => {
    const onClose = vi.fn();
    mounted = mountForTest(
      <ErrorBoundary name="palette" paneClass="error-boundary-overlay" onClose={onClose}>
        <Fragile />
      </ErrorBoundary>,
    );
    click(button('Fermer'));
    expect(onClose).toHaveBeenCalledOnce();
  });
});
