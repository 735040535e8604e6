import { afterEach, expect, it, vi } from 'vitest';
import { newId } from './ids.js';

afterEach(() => vi.unstubAllGlobals());

it('falls back to getRandomValues outside a secure context', () => {
  const real = globalThis.crypto;
  vi.stubGlobal('crypto', { getRandomValues: (b) => real.getRandomValues(b) });
  const ids = new Set(Array.from({ length: 50 }, newId));
  expect(ids.size).toBe(50);
  for (const id of ids) expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
});
