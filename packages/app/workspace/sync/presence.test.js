import { describe, expect, it } from 'vitest';
import { awarenessColour, nameHash } from './presence.js';

describe('presence colours', () => {
  it.each([
    ['', 0, '#4c8cff'],
    ['abc', 96354, '#4c8cff'],
    ['a', 97, '#9b8cff'],
  ])('%j hashes to %i and takes %s', (name, hash, colour) => {
    expect(nameHash(name)).toBe(hash);
    expect(awarenessColour(name)).toBe(colour);
  });

  it('wraps the hash to a signed 32-bit integer, and counts −2³¹ as 2³¹ for the colour', () => {
    const smallest = String.fromCharCode(141, 65535, 65535, 62415, 2);
    expect(nameHash(smallest)).toBe(-(2 ** 31));
    expect(awarenessColour(smallest)).toBe('#3e8e5a');
  });
});
