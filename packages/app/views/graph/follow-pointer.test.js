// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { followPointer } from './follow-pointer.js';

const pointer = (type, pointerId, fields = {}) => Object.assign(new Event(type, { bubbles: true }), { pointerId, ...fields });

let element;
afterEach(() => element?.remove());

function follow() {
  element = document.createElement('div');
  document.body.append(element);
  element.setPointerCapture = vi.fn();
  const calls = { move: [], end: [] };
  followPointer(element, { pointerId: 7 }, { move: (e) => calls.move.push(e.clientX), end: (_e, released) => calls.end.push(released) });
  return calls;
}

describe('followPointer', () => {
  it('captures the pointer and follows its moves on the window until it is released, once', () => {
    const calls = follow();
    expect(element.setPointerCapture).toHaveBeenCalledWith(7);
    window.dispatchEvent(pointer('pointermove', 7, { clientX: 10 }));
    window.dispatchEvent(pointer('pointermove', 8, { clientX: 99 }));
    window.dispatchEvent(pointer('pointerup', 7));
    element.dispatchEvent(pointer('lostpointercapture', 7));
    window.dispatchEvent(pointer('pointermove', 7, { clientX: 20 }));
    expect(calls).toEqual({ move: [10], end: [true] });
  });

  it.each(['lostpointercapture', 'pointercancel'])('ends without a release when the %s event comes', (type) => {
    const calls = follow();
    (type === 'lostpointercapture' ? element : window).dispatchEvent(pointer(type, 7));
    window.dispatchEvent(pointer('pointerup', 7));
    expect(calls.end).toEqual([false]);
  });

  it('still follows the pointer when it cannot be captured', () => {
    element = document.createElement('div');
    element.setPointerCapture = () => {
      throw new DOMException('not active', 'NotFoundError');
    };
    const end = vi.fn();
    followPointer(element, { pointerId: 1 }, { move: () => {}, end });
    window.dispatchEvent(pointer('pointerup', 1));
    expect(end).toHaveBeenCalledTimes(1);
  });
});
