import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { quietTimer } from './quiet-timer.js';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('a quiet timer', () => {
  it('runs once, the wait after the last of a run of touches, with no timer set per touch', () => {
    const action = vi.fn();
    const timer = quietTimer(action);
    const set = vi.spyOn(globalThis, 'setTimeout');
    // 20 touches 5 ms apart: the last at 95 ms, so the action is due at 195 ms.
    for (let i = 0; i < 20; i++) {
      timer.touch(100);
      vi.advanceTimersByTime(5);
    }
    vi.advanceTimersByTime(94);
    expect(action).not.toHaveBeenCalled();
    // The first timer, and the one set again for the time left when it fired early.
    expect(set).toHaveBeenCalledTimes(2);
    vi.advanceTimersByTime(1);
    expect(action).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(1000);
    expect(action).toHaveBeenCalledTimes(1);
  });

  it('starts again after it ran, and runs nothing once cancelled', () => {
    const action = vi.fn();
    const timer = quietTimer(action);
    timer.touch(50);
    vi.advanceTimersByTime(50);
    timer.touch(50);
    vi.advanceTimersByTime(50);
    expect(action).toHaveBeenCalledTimes(2);
    timer.touch(50);
    timer.cancel();
    vi.advanceTimersByTime(500);
    expect(action).toHaveBeenCalledTimes(2);
  });
});
