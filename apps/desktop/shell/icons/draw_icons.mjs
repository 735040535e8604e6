#!/usr/bin/env node
// Draws the application icons (the favicon's mark: a framed "o" with the yellow notes badge)
// into the PNG, ICO and ICNS files beside this script. Run by hand when the artwork changes.
import { writeFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';

const here = new URL('.', import.meta.url);
const INK = [15, 20, 32];
const PAPER = [238, 240, 243];
const BADGE = [242, 194, 48];

const roundedBox = (x, y, x0, y0, size, r) => {
  const cx = Math.max(x0 + r - x, 0, x - (x0 + size - r));
  const cy = Math.max(y0 + r - y, 0, y - (y0 + size - r));
  return Math.hypot(cx, cy) <= r;
};
const ring = (x, y, cx, cy, outer, inner) => {
  const d = Math.hypot((x - cx) / 1.05, y - cy);
  return d <= outer && d >= inner;
};

// The colour of one point of the 100 × 100 design.
function paint(x, y) {
  const bx = 66.5, by = 66.5, d = Math.hypot(x - bx, y - by);
  if (d <= 13.5) {
    const line = (top, width) => y >= top && y <= top + 3.4 * 0.53 && x >= 59.9 && x <= 59.9 + width;
    if (line(60.1, 8.5) || line(63.2, 8.5) || line(66.3, 5.3)) return [...INK, 255];
    return [...BADGE, 255];
  }
  if (d <= 16) return [...INK, 255];
  if (d <= 19) return [...PAPER, 255];
  if (roundedBox(x, y, 3.5, 3.5, 69, 16.5)) {
    return ring(x, y, 38, 38.1, 13.2, 6.2) ? [...INK, 255] : [...PAPER, 255];
  }
  if (roundedBox(x, y, 0, 0, 76, 20) || roundedBox(x, y, 5, 5, 76, 20)) return [...INK, 255];
  return [0, 0, 0, 0];
}

function render(size) {
  const out = Buffer.alloc(size * size * 4);
  const samples = 4;
  const scale = 93 / size;
  for (let py = 0; py < size; py += 1) {
    for (let px = 0; px < size; px += 1) {
      const acc = [0, 0, 0, 0];
      for (let sy = 0; sy < samples; sy += 1) {
        for (let sx = 0; sx < samples; sx += 1) {
          const c = paint((px + (sx + 0.5) / samples) * scale - 1, (py + (sy + 0.5) / samples) * scale - 1);
          const a = c[3] / 255;
          acc[0] += c[0] * a; acc[1] += c[1] * a; acc[2] += c[2] * a; acc[3] += a;
        }
      }
      const o = (py * size + px) * 4;
      const n = samples * samples;
      out[o + 3] = Math.round((acc[3] / n) * 255);
      for (let k = 0; k < 3; k += 1) out[o + k] = acc[3] ? Math.round(acc[k] / acc[3]) : 0;
    }
  }
  return out;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc32 = (buf) => {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
};
const chunk = (type, data) => {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
};

function png(size) {
  const rgba = render(size);
  const raw = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y += 1) rgba.copy(raw, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; header[9] = 6;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header), chunk('IDAT', deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0)),
  ]);
}

function ico(images) {
  const head = Buffer.alloc(6 + 16 * images.length);
  head.writeUInt16LE(1, 2);
  head.writeUInt16LE(images.length, 4);
  let offset = head.length;
  images.forEach(({ size, data }, i) => {
    const e = 6 + 16 * i;
    head[e] = size >= 256 ? 0 : size; head[e + 1] = size >= 256 ? 0 : size;
    head.writeUInt16LE(1, e + 4); head.writeUInt16LE(32, e + 6);
    head.writeUInt32LE(data.length, e + 8); head.writeUInt32LE(offset, e + 12);
    offset += data.length;
  });
  return Buffer.concat([head, ...images.map((i) => i.data)]);
}

function icns(entries) {
  const parts = entries.map(([type, data]) => {
    const head = Buffer.alloc(8);
    head.write(type, 0, 'ascii');
    head.writeUInt32BE(data.length + 8, 4);
    return Buffer.concat([head, data]);
  });
  const head = Buffer.alloc(8);
  head.write('icns', 0, 'ascii');
  head.writeUInt32BE(8 + parts.reduce((n, p) => n + p.length, 0), 4);
  return Buffer.concat([head, ...parts]);
}

const p32 = png(32), p128 = png(128), p256 = png(256);
writeFileSync(new URL('32x32.png', here), p32);
writeFileSync(new URL('128x128.png', here), p128);
writeFileSync(new URL('128x128@2x.png', here), p256);
writeFileSync(new URL('icon.ico', here), ico([{ size: 32, data: p32 }, { size: 128, data: p128 }, { size: 256, data: p256 }]));
writeFileSync(new URL('icon.icns', here), icns([['ic07', p128], ['ic08', p256]]));
