// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { EditorView, drawSelection } from '@codemirror/view';
import { caretBlink } from './caret-blink.js';

// jsdom lays nothing out; the drawn cursor measures text ranges.
Range.prototype.getClientRects ??= () => [];
Range.prototype.getBoundingClientRect ??= () => new DOMRect();

let view = null;

function mount(config) {
  const parent = document.createElement('div');
  document.body.append(parent);
  view = new EditorView({ doc: 'une ligne de texte', extensions: [drawSelection(config), caretBlink], parent });
  return view.scrollDOM.querySelector('.cm-cursorLayer');
}

const held = (layer) => layer.classList.contains('cm-caret-held');

describe('the drawn caret while it moves', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    view?.destroy();
    view?.dom.parentElement?.remove();
    view = null;
    vi.useRealTimers();
  });

  it('stays solid while the selection changes and blinks again half a period after the last change, where the caret hides', () => {
    const layer = mount({ cursorBlinkRate: 1000 });
    vi.advanceTimersByTime(500);
    expect(held(layer)).toBe(false);
    view.dispatch({ selection: { anchor: 3 } });
    expect(held(layer)).toBe(true);
    expect(layer.style.animationDelay).toBe('-500ms');
    vi.advanceTimersByTime(400);
    view.dispatch({ changes: { from: 3, insert: 'x' }, selection: { anchor: 4 } });
    vi.advanceTimersByTime(400);
    expect(held(layer)).toBe(true);
    vi.advanceTimersByTime(100);
    expect(held(layer)).toBe(false);
  });

  it('leaves the animation alone for a change without a selection, and when the caret does not blink', () => {
    const layer = mount({ cursorBlinkRate: 1000 });
    vi.advanceTimersByTime(500);
    view.dispatch({ changes: { from: 0, insert: 'x' } });
    expect(held(layer)).toBe(false);
    view.destroy();
    view.dom.parentElement?.remove();
    const still = mount({ cursorBlinkRate: 0 });
    view.dispatch({ selection: { anchor: 2 } });
    expect(held(still)).toBe(false);
  });
});
