/** Blanking of code in Markdown, so that links and tags are read outside it only. */

// A fence runs to the next three backquotes anywhere, or to the end of the text when unclosed.
const FENCED_RE = /```[\s\S]*?(?:```|$)/g;
const INLINE_CODE_RE = /`[^`\n]+`/g;

export const FENCE = '```';

/** The text with every inline code span replaced by one blank; a span never runs past a line. */
export function stripInlineCode(text) {
  return text.replace(INLINE_CODE_RE, ' ');
}

/** The text with every fenced span, then every inline code span, replaced by one blank. */
export function stripCode(text) {
  return stripInlineCode(String(text ?? '').replace(FENCED_RE, ' '));
}
