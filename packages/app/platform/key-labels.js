/**
 * Key labels after the platform: Apple keyboards carry ⌘, ⇧ and ⌥; a PC keyboard has none of
 * them, so elsewhere the same shortcuts read "Ctrl", "Maj" and "Alt".
 */

const APPLE_PLATFORM = /^(mac|iphone|ipad|ipod|ios)/i;
const APPLE_AGENT = /\b(Macintosh|Mac OS X|iPhone|iPad|iPod)\b/;

// In the order a PC label lists them; ⌃ is Control on an Apple keyboard, Ctrl elsewhere too.
const PC_MODIFIERS = [
  ['⌘', 'Ctrl'],
  ['⌃', 'Ctrl'],
  ['⌥', 'Alt'],
  ['⇧', 'Maj'],
];
const GLYPHS = new Set(PC_MODIFIERS.map(([glyph]) => glyph));

function text(value) {
  return typeof value === 'string' ? value : '';
}

/**
 * Whether the page runs on an Apple system, read from the client hints, then `navigator.platform`,
 * then the user agent (browsers that send no hint and an empty platform).
 */
export function isApplePlatform(nav = globalThis.navigator) {
  if (!nav) return false;
  const hinted = text(nav.userAgentData?.platform);
  if (hinted) return APPLE_PLATFORM.test(hinted);
  const platform = text(nav.platform);
  if (platform) return APPLE_PLATFORM.test(platform);
  return APPLE_AGENT.test(text(nav.userAgent));
}

/** A shortcut written in Apple glyphs ("⇧⌘G") as this platform shows it: itself, or "Ctrl+Maj+G". */
export function keyLabel(shortcut, apple = isApplePlatform()) {
  if (apple) return shortcut;
  const chars = [...shortcut];
  const key = chars.filter((char) => !GLYPHS.has(char)).join('');
  const names = [...new Set(PC_MODIFIERS.filter(([glyph]) => chars.includes(glyph)).map(([, name]) => name))];
  return [...names, key].join('+');
}

