// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { mountForTest } from '../../ui/test-mount.js';
import { AiBubble, BUBBLE_DOUBLE_CLICK_MS } from './AiBubble.jsx';
import { BUBBLE_POSITION_KEY } from './bubble-position.js';

// jsdom lays nothing out: the button's offset parent is a note column of 800 × 600.
const COLUMN = { clientWidth: 800, clientHeight: 600 };
let parent;

const mounted = [];
beforeEach(() => {
  localStorage.clear();
  vi.useFakeTimers();
  parent = COLUMN;
  vi.spyOn(HTMLElement.prototype, 'offsetParent', 'get').mockImplementation(() => parent);
});
afterEach(() => {
  mounted.splice(0).forEach((m) => m.unmount());
  vi.useRealTimers();
  vi.restoreAllMocks();
});

function mountBubble() {
  const onOpen = vi.fn();
  mounted.push(mountForTest(<AiBubble onOpen={onOpen} />));
  return { onOpen, bubble: document.querySelector('.ai-bubble') };
}

const place = (bubble) => ({ right: bubble.style.right, bottom: bubble.style.bottom });
const pointer = (bubble, type, x, y) => act(() => bubble.dispatchEvent(new MouseEvent(type, { bubbles: true, button: 0, clientX: x, clientY: y })));
const click = (bubble, detail = 1) => act(() => bubble.dispatchEvent(new MouseEvent('click', { bubbles: true, detail })));

function drag(bubble, dx) {
  pointer(bubble, 'pointerdown', 100, 100);
  pointer(bubble, 'pointermove', 100 + dx, 100);
  pointer(bubble, 'pointerup', 100 + dx, 100);
  click(bubble);
}

describe('the floating assistant button', () => {
  it('opens the panel after a press that moved 3 pixels, once no second click came', () => {
    const { onOpen, bubble } = mountBubble();
    drag(bubble, -3);
    expect(place(bubble)).toEqual({ right: '22px', bottom: '22px' });
    expect(onOpen).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(BUBBLE_DOUBLE_CLICK_MS));
    expect(onOpen).toHaveBeenCalledTimes(1);
  });

  it('moves with a 5-pixel drag, stores its place and does not open', () => {
    const { onOpen, bubble } = mountBubble();
    drag(bubble, -5);
    act(() => vi.advanceTimersByTime(BUBBLE_DOUBLE_CLICK_MS));
    expect(place(bubble)).toEqual({ right: '27px', bottom: '22px' });
    expect(JSON.parse(localStorage.getItem(BUBBLE_POSITION_KEY))).toEqual({ right: 27, bottom: 22 });
    expect(onOpen).not.toHaveBeenCalled();
    click(bubble);
    act(() => vi.advanceTimersByTime(BUBBLE_DOUBLE_CLICK_MS));
    expect(onOpen).toHaveBeenCalledTimes(1);
  });

  it('goes back to 22 pixels from the edges on a double click, forgetting its place, without opening', () => {
    localStorage.setItem(BUBBLE_POSITION_KEY, '{"right":300,"bottom":200}');
    const { onOpen, bubble } = mountBubble();
    expect(place(bubble)).toEqual({ right: '300px', bottom: '200px' });
    click(bubble, 1);
    click(bubble, 2);
    act(() => bubble.dispatchEvent(new MouseEvent('dblclick', { bubbles: true, detail: 2 })));
    act(() => vi.advanceTimersByTime(BUBBLE_DOUBLE_CLICK_MS * 2));
    expect(place(bubble)).toEqual({ right: '22px', bottom: '22px' });
    expect(localStorage.getItem(BUBBLE_POSITION_KEY)).toBeNull();
    expect(onOpen).not.toHaveBeenCalled();
  });

  it('opens at once from the keyboard', () => {
    const { onOpen, bubble } = mountBubble();
    click(bubble, 0);
    expect(onOpen).toHaveBeenCalledTimes(1);
  });

  it('keeps a stored place far outside a smaller column inside it, storing nothing until the next drag, and again on resize', () => {
    localStorage.setItem(BUBBLE_POSITION_KEY, '{"right":2000,"bottom":-40}');
    const { bubble } = mountBubble();
    expect(place(bubble)).toEqual({ right: '746px', bottom: '8px' });
    expect(localStorage.getItem(BUBBLE_POSITION_KEY)).toBe('{"right":2000,"bottom":-40}');
    parent = { clientWidth: 300, clientHeight: 200 };
    act(() => window.dispatchEvent(new Event('resize')));
    expect(place(bubble)).toEqual({ right: '246px', bottom: '8px' });
  });
});
