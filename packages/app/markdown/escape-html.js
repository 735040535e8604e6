const HTML_ESCAPES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' };

/** Escapes text for HTML content and double-quoted attributes (the apostrophe is left alone). */
export function escapeHtml(text) {
  return String(text ?? '').replace(/[&<>"]/g, (c) => HTML_ESCAPES[c]);
}
