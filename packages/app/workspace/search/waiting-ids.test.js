import { describe, expect, it } from 'vitest';
import { WaitingIds } from './waiting-ids.js';

describe('waiting ids', () => {
  it('gives every id once, oldest first, with ids added, deleted and added again meanwhile', () => {
    const ids = new WaitingIds(['a', 'b', 'c', 'd']);
    const taken = [ids.take()];
    ids.add('e');
    ids.delete('c');
    taken.push(ids.take());
    ids.add('a');
    ids.add('b');
    while (ids.size > 0) taken.push(ids.take());
    expect(taken).toEqual(['a', 'b', 'd', 'e', 'a', 'b']);
    expect(ids.take()).toBeUndefined();
    ids.add('f');
    expect(ids.take()).toBe('f');
  });

  it('starts again from the oldest after being cleared or emptied from outside', () => {
    const ids = new WaitingIds(['a', 'b']);
    expect(ids.take()).toBe('a');
    ids.clear();
    ids.add('x');
    ids.add('y');
    expect(ids.take()).toBe('x');
    ids.delete('y');
    ids.add('z');
    expect([...ids]).toEqual(['z']);
    expect(ids.take()).toBe('z');
  });

});
