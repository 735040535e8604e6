import { describe, expect, it } from 'vitest';
import { readPresenceState } from './collaborator-presence.js';

const DEFAULT_USER = { name: 'Anonyme', color: '#4c8cff', colorLight: '#4c8cff33' };
const position = { type: { client: 1, clock: 2 }, tname: null, item: { client: 3, clock: 4 }, assoc: 0 };

describe('readPresenceState', () => {
  it.each([
    ['a well-formed record', { name: 'Zoé', color: '#e0637c' }, { name: 'Zoé', color: '#e0637c', colorLight: '#e0637c33' }],
    ['an object as the name', { name: { toString: 'x' }, color: '#e0637c' }, { ...DEFAULT_USER, color: '#e0637c', colorLight: '#e0637c33' }],
    ['a colour carrying more style', { name: 'Zoé', color: 'red; background: url(x)' }, { ...DEFAULT_USER, name: 'Zoé' }],
    ['a blank name', { name: '   ', color: '#123456' }, { ...DEFAULT_USER, color: '#123456', colorLight: '#12345633' }],
    ['no record', 'Zoé', DEFAULT_USER],
  ])('reads %s', (_name, user, expected) => {
    expect(readPresenceState({ user }).user).toEqual(expected);
  });

  it('cuts a long name', () => {
    expect(readPresenceState({ user: { name: 'n'.repeat(500) } }).user.name).toHaveLength(60);
  });

  it.each([
    ['positions with ids', { anchor: position, head: position }, true],
    ['an id with a text clock', { anchor: { ...position, item: { client: 3, clock: '4' }, type: null }, head: position }, false],
    ['a missing head', { anchor: position }, false],
    ['a number', 7, false],
  ])('keeps the cursor of %s only when it is well formed', (_name, cursor, kept) => {
    const read = readPresenceState({ user: null, cursor }).cursor;
    if (kept) expect(read).toMatchObject({ anchor: { item: { client: 3, clock: 4 } }, head: { type: { client: 1, clock: 2 } } });
    else expect(read).toBeNull();
  });

  it('reads a state that is no record as a default user without cursor', () => {
    expect(readPresenceState(null)).toEqual({ user: DEFAULT_USER, cursor: null });
  });
});
