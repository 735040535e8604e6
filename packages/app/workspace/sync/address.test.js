import { describe, expect, it } from 'vitest';
import { normaliseServerUrl, sameOriginServerUrl } from './address.js';

describe('normaliseServerUrl', () => {
  it.each([
    ['notes.example.org//', 'https://notes.example.org', 'wss://notes.example.org'],
    ['  https://notes.example.org:8443/ ', 'https://notes.example.org:8443', 'wss://notes.example.org:8443'],
    ['wss://notes.example.org', 'https://notes.example.org', 'wss://notes.example.org'],
    ['HTTP://127.0.0.1:5173/', 'http://127.0.0.1:5173', 'ws://127.0.0.1:5173'],
    ['Ws://box.local', 'http://box.local', 'ws://box.local'],
    ['ftp://box.local', 'https://ftp://box.local', 'wss://ftp://box.local'],
  ])('%j gives %s and %s', (typed, httpBase, wsUrl) => {
    expect(normaliseServerUrl(typed)).toEqual({ httpBase, wsUrl });
  });

  it.each([
    [{ protocol: 'https:', host: 'notes.example.org' }, 'wss://notes.example.org'],
    [{ protocol: 'http:', host: '127.0.0.1:5173' }, 'ws://127.0.0.1:5173'],
  ])('connects a page loaded from %j to %s', (location, expected) => {
    expect(sameOriginServerUrl(location)).toBe(expected);
  });
});
