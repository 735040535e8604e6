import { describe, expect, it } from 'vitest';
import { isApplePlatform, keyLabel } from './key-labels.js';

const LINUX_CHROMIUM = 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) HeadlessChrome/120.0.0.0 Safari/537.36';
const MAC_SAFARI = 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Safari/605.1.15';
const IPHONE = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Mobile/15E148';
const JSDOM = 'Mozilla/5.0 (linux) AppleWebKit/537.36 (KHTML, like Gecko) jsdom/29.1.1';

describe('isApplePlatform', () => {
  it.each([
    ['the client hint macOS', { userAgentData: { platform: 'macOS' }, platform: 'Linux x86_64', userAgent: LINUX_CHROMIUM }, true],
    ['the client hint Linux over an Apple platform text', { userAgentData: { platform: 'Linux' }, platform: 'MacIntel', userAgent: MAC_SAFARI }, false],
    ['the client hint Windows', { userAgentData: { platform: 'Windows' }, platform: 'Win32', userAgent: '' }, false],
    ['an empty hint, then the platform MacIntel', { userAgentData: { platform: '' }, platform: 'MacIntel', userAgent: '' }, true],
    ['the platform iPhone', { platform: 'iPhone', userAgent: IPHONE }, true],
    ['the platform iPad', { platform: 'iPad', userAgent: '' }, true],
    ['the platform Linux x86_64 (the desktop program and Chromium on Linux)', { platform: 'Linux x86_64', userAgent: LINUX_CHROMIUM }, false],
    ['the platform Win32', { platform: 'Win32', userAgent: '' }, false],
    ['no platform, a Mac user agent', { platform: '', userAgent: MAC_SAFARI }, true],
    ['no platform, an iPhone user agent', { platform: '', userAgent: IPHONE }, true],
    ['no platform, a Linux user agent naming AppleWebKit', { platform: '', userAgent: LINUX_CHROMIUM }, false],
    ['no platform, the jsdom user agent', { platform: '', userAgent: JSDOM }, false],
    ['fields of the wrong type', { userAgentData: { platform: 7 }, platform: null, userAgent: {} }, false],
    ['no navigator at all', undefined, false],
  ])('%s → %s', (_, nav, apple) => {
    expect(isApplePlatform(nav)).toBe(apple);
  });
});

describe('keyLabel', () => {
  it.each([
    ['⌘K', 'Ctrl+K'],
    ['⌘N', 'Ctrl+N'],
    ['⇧⌘G', 'Ctrl+Maj+G'],
    ['⇧⌘J', 'Ctrl+Maj+J'],
    ['⌥⌘K', 'Ctrl+Alt+K'],
    ['⌥⇧⌘P', 'Ctrl+Alt+Maj+P'],
    ['⌘\\', 'Ctrl+\\'],
    ['⌃⌘Q', 'Ctrl+Q'],
  ])('writes %s as itself on Apple systems and as %s elsewhere', (apple, pc) => {
    expect(keyLabel(apple, true)).toBe(apple);
    expect(keyLabel(apple, false)).toBe(pc);
  });
});
