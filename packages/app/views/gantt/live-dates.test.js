import { describe, expect, it, vi } from 'vitest';
import { createLiveDates } from './live-dates.js';

describe('createLiveDates', () => {
  it('tells only the rows of the bar dragged before and after each change', () => {
    const live = createLiveDates();
    const heard = { a: vi.fn(), b: vi.fn(), c: vi.fn() };
    const stops = Object.entries(heard).map(([id, listener]) => live.subscribe(id, listener));
    const calls = () => Object.values(heard).map((listener) => listener.mock.calls.length);

    live.set({ cardId: 'a', start: '2026-01-01', end: '2026-01-02' });
    expect(calls()).toEqual([1, 0, 0]);
    live.set({ cardId: 'a', start: '2026-01-02', end: '2026-01-03' });
    expect(calls()).toEqual([2, 0, 0]);
    expect(live.of('a')).toEqual({ cardId: 'a', start: '2026-01-02', end: '2026-01-03' });
    expect(live.of('b')).toBeNull();

    live.set({ cardId: 'b', start: '2026-01-05', end: '2026-01-05' });
    expect(calls()).toEqual([3, 1, 0]);
    expect(live.of('a')).toBeNull();

    live.set(null);
    expect(calls()).toEqual([3, 2, 0]);
    expect(live.get()).toBeNull();

    stops.forEach((stop) => stop());
    live.set({ cardId: 'a', start: '2026-01-01', end: '2026-01-01' });
    expect(calls()).toEqual([3, 2, 0]);
  });

  it('gives the same object while the dates stand still, as a store read by React must', () => {
    const live = createLiveDates();
    live.set({ cardId: 'a', start: '2026-01-01', end: '2026-01-01' });
    expect(live.of('a')).toBe(live.of('a'));
  });
});
