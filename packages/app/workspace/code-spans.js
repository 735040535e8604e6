/** Blanking of code in Markdown, so that links and tags are read outside it only. */

// A fence runs to the next three backquotes anywhere, or to the end of the text when unclosed.
const FENCED_RE = /```[\s\S]*?(?:```|$)/g;
const INLINE_CODE_RE = /`[^`\n]+`/g;

/** The text with every fenced span, then every inline code span, replaced by one blank. */
export function stripCode(text) {
  return String(text ?? '').replace(FENCED_RE, ' ').replace(INLINE_CODE_RE, ' ');
}
