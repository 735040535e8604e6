import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { attachmentsMap, transact } from '../document/doc.js';
import { clearAttachments, TINY_PNG_BASE64, putRawAttachment as putRemote } from './attachment-fixture.js';
import {
  attachmentNameFromSrc,
  extensionForMime,
  getAttachment,
  listAttachments,
  newAttachmentName,
  resolveAttachmentSrc,
  storeImageDataUrl,
} from './attachments.js';

const PNG_PAYLOAD = TINY_PNG_BASE64;
const STORE_NAME_RE = /^[0-9a-f]{8}-[0-9a-f]{3}\.png$/;

beforeEach(clearAttachments);
afterEach(() => vi.unstubAllGlobals());

describe('storeImageDataUrl', () => {
  it('stores a PNG under a short random name and returns its reference', () => {
    const ref = storeImageDataUrl(`data:image/png;base64,${PNG_PAYLOAD}`);
    const name = ref.slice('assets/'.length);
    expect(ref.startsWith('assets/')).toBe(true);
    expect(name).toMatch(STORE_NAME_RE);
    expect(getAttachment(name)).toEqual({ mime: 'image/png', data: PNG_PAYLOAD, createdAt: expect.any(Number) });
  });

  it('keeps an unknown image type and names it .png', () => {
    const ref = storeImageDataUrl(`data:image/heic;base64,${PNG_PAYLOAD}`);
    expect(ref).toMatch(/\.png$/);
    expect(getAttachment(attachmentNameFromSrc(ref)).mime).toBe('image/heic');
  });

  it('stores a percent-encoded SVG as the Base64 of its UTF-8 text', () => {
    const svg = '<svg xmlns="http://www.w3.org/2000/svg"><text>été</text></svg>';
    const ref = storeImageDataUrl(`data:image/svg+xml,${encodeURIComponent(svg)}`);
    expect(ref).toMatch(/\.svg$/);
    const { data } = getAttachment(attachmentNameFromSrc(ref));
    expect(new TextDecoder().decode(Uint8Array.from(atob(data), (c) => c.charCodeAt(0)))).toBe(svg);
  });

  it.each([
    ['no data address', 'hello'],
    ['an empty type', 'data:;base64,AAAA'],
    ['a type with parameters', 'data:image/png;charset=utf-8;base64,AAAA'],
    ['a type that is no image', 'data:text/html;base64,PHNjcmlwdD4='],
    ['Base64 that is broken', 'data:image/png;base64,ab c'],
    ['an empty payload', 'data:image/png;base64,'],
  ])('refuses %s with "Image illisible." and stores nothing', (_name, text) => {
    expect(() => storeImageDataUrl(text)).toThrow('Image illisible.');
    expect(attachmentsMap.size).toBe(0);
  });

  it('fails on a broken percent escape without storing', () => {
    expect(() => storeImageDataUrl('data:image/svg+xml,%E0%A4%A')).toThrow(URIError);
    expect(attachmentsMap.size).toBe(0);
  });

  it('gives distinct time-based names to images stored in the same millisecond', () => {
    vi.stubGlobal('crypto', undefined);
    vi.spyOn(Date, 'now').mockReturnValue(1700000000000);
    try {
      const names = Array.from({ length: 5 }, () => attachmentNameFromSrc(storeImageDataUrl(`data:image/png;base64,${PNG_PAYLOAD}`)));
      expect(new Set(names).size).toBe(5);
      for (const name of names) expect(name).toMatch(/^\d+\.png$/);
      expect(listAttachments()).toHaveLength(5);
    } finally {
      vi.restoreAllMocks();
    }
  });

  it('does not reuse a time-based name another device already took', () => {
    vi.stubGlobal('crypto', undefined);
    vi.spyOn(Date, 'now').mockReturnValue(1800000000000);
    try {
      putRemote('1800000000000.gif', { mime: 'image/gif', data: PNG_PAYLOAD, createdAt: 1 });
      expect(newAttachmentName('image/gif')).not.toBe('1800000000000.gif');
    } finally {
      vi.restoreAllMocks();
    }
  });
});

describe('extensionForMime', () => {
  it.each([
    ['image/png', 'png'],
    ['image/jpeg', 'jpg'],
    ['image/gif', 'gif'],
    ['image/webp', 'webp'],
    ['image/svg+xml', 'svg'],
    ['image/avif', 'avif'],
    ['image/heic', 'png'],
    ['', 'png'],
  ])('gives %s the extension %s', (mime, ext) => {
    expect(extensionForMime(mime)).toBe(ext);
  });
});

describe('resolving image sources', () => {
  const NAME = '0123abcd-4ef.png';
  beforeEach(() => putRemote(NAME, { mime: 'image/png', data: PNG_PAYLOAD, createdAt: 5 }));

  it.each([`assets/${NAME}`, `./assets/${NAME}`, `  assets/${NAME}  `, ` ./assets/${NAME}\n`])(
    'resolves %j to the data address',
    (src) => {
      expect(resolveAttachmentSrc(src)).toBe(`data:image/png;base64,${PNG_PAYLOAD}`);
    },
  );

  it.each([
    `assets/sub/${NAME}`,
    `assets/../${NAME}`,
    'assets/',
    `images/${NAME}`,
    `.//assets/${NAME}`,
    'assets/ffffffff-fff.png',
    'https://exemple.fr/x.png',
  ])('leaves %j unchanged', (src) => {
    expect(resolveAttachmentSrc(src)).toBe(src);
  });

  it.each([
    ['assets/x.png', 'x.png'],
    ['./assets/a.b.png', 'a.b.png'],
    ['assets/a..png', null],
    ['assets', null],
    ['/assets/x.png', null],
  ])('reads the name of %j as %j', (src, name) => {
    expect(attachmentNameFromSrc(src)).toBe(name);
  });
});

describe('resolving any stored name', () => {
  const DATA = `data:image/png;base64,${PNG_PAYLOAD}`;
  beforeEach(() => {
    putRemote('x.png', { mime: 'image/png', data: PNG_PAYLOAD });
    putRemote('0123abcd-4ef.png', { mime: 'image/png', data: PNG_PAYLOAD });
    putRemote('../x', { mime: 'image/png', data: PNG_PAYLOAD });
  });

  it.each([
    ['assets/x.png', DATA],
    ['./assets/x.png', DATA],
    [' ./assets/x.png ', DATA],
    ['assets/0123abcd-4ef.png', DATA],
    ['assets/y.png', 'assets/y.png'],
    ['assets/../x', 'assets/../x'],
    ['../x', '../x'],
    ['assets/__proto__', 'assets/__proto__'],
    ['assets/constructor', 'assets/constructor'],
    ['assets/x".png', 'assets/x".png'],
    ["assets/x'.png", "assets/x'.png"],
  ])('resolves %j to %j', (src, expected) => {
    expect(resolveAttachmentSrc(src)).toBe(expected);
  });

  it.each(['__proto__', 'constructor', 'toString', '', 'y.png'])('finds no record under the unstored name %j', (name) => {
    expect(getAttachment(name)).toBeNull();
  });

  it('writes files only for the names this store makes', () => {
    expect(listAttachments().map((a) => a.name)).toEqual(['0123abcd-4ef.png']);
  });
});

describe('records from other devices', () => {
  it.each([
    ['data that is no string', '0123abcd-4ef.png', { mime: 'image/png', data: 42 }],
    ['a mime that is no string', '0123abcd-4ef.png', { mime: null, data: PNG_PAYLOAD }],
    ['a type that is no image', '0123abcd-4ef.png', { mime: 'text/html', data: PNG_PAYLOAD }],
    ['a type that breaks out of the address', '0123abcd-4ef.png', { mime: 'image/png;x,"><script>', data: PNG_PAYLOAD }],
    ['data that is no Base64', '0123abcd-4ef.png', { mime: 'image/png', data: 'PHN2Zz4=" onerror="x' }],
    ['data that is no Base64, under a name of another form', 'photo.png', { mime: 'image/png', data: 'PHN2Zz4=" onerror="x' }],
  ])('ignores a record with %s', (_case, name, fields) => {
    putRemote(name, fields);
    expect(getAttachment(name)).toBeNull();
    expect(listAttachments()).toEqual([]);
    expect(resolveAttachmentSrc(`assets/${name}`)).toBe(`assets/${name}`);
  });

  it.each([
    ['a name that climbs out of the folder', '../../.bashrc', false],
    ['a name with a path', 'sub/0123abcd-4ef.png', false],
    ['a name of another form', 'photo.png', true],
    ['a name with another extension', '0123abcd-4ef.html', true],
    ['a name with quotes', 'a" onerror="x.png', true],
    ['the name __proto__', '__proto__', true],
  ])('lists no file for a record with %s, and resolves it only from one path segment', (_case, name, resolves) => {
    putRemote(name, { mime: 'image/png', data: PNG_PAYLOAD });
    expect(listAttachments()).toEqual([]);
    const src = `assets/${name}`;
    expect(resolveAttachmentSrc(src)).toBe(resolves ? `data:image/png;base64,${PNG_PAYLOAD}` : src);
  });

  it('reads a missing or odd creation time as 0 and lists readable records in map order', () => {
    putRemote('0123abcd-4ef.png', { mime: 'image/png', data: PNG_PAYLOAD });
    putRemote('1700000000000.jpg', { mime: 'image/jpeg', data: PNG_PAYLOAD, createdAt: 'hier' });
    putRemote('bad.png', { mime: 'image/png', data: PNG_PAYLOAD });
    expect(getAttachment('0123abcd-4ef.png').createdAt).toBe(0);
    expect(getAttachment('1700000000000.jpg').createdAt).toBe(0);
    expect(listAttachments().map((a) => a.name)).toEqual(['0123abcd-4ef.png', '1700000000000.jpg']);
    expect(listAttachments()[0]).toEqual({ name: '0123abcd-4ef.png', mime: 'image/png', data: PNG_PAYLOAD });
  });

  it('reads a record whose value is a plain object', () => {
    transact(() => attachmentsMap.set('89abcdef-012.webp', { mime: 'image/webp', data: PNG_PAYLOAD, createdAt: 9 }));
    expect(getAttachment('89abcdef-012.webp')).toEqual({ mime: 'image/webp', data: PNG_PAYLOAD, createdAt: 9 });
  });
});
