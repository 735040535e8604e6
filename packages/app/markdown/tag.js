// Tags: "#" then letters, digits, "_", "-" or "/", after a blank, "(" or at the start of the text.
import { escapeHtml } from './escape-html.js';

/** One character of a tag. */
export const TAG_CHAR_RE = /[\p{L}\p{N}_\-/]/u;
const DIGITS_ONLY_RE = /^[0-9]+$/;
const BEFORE_TAG_RE = /[\s(]/;

function tagRule(state, silent) {
  const { src, pos, posMax } = state;
  if (src.charCodeAt(pos) !== 0x23) return false;
  if (pos > 0 && !BEFORE_TAG_RE.test(src[pos - 1])) return false;
  let end = pos + 1;
  while (end < posMax && TAG_CHAR_RE.test(src[end])) end++;
  const tag = src.slice(pos + 1, end);
  if (tag === '' || DIGITS_ONLY_RE.test(tag)) return false;
  if (!silent) {
    const token = state.push('orvanne_tag', '', 0);
    token.markup = '#';
    token.meta = { tag };
  }
  state.pos = end;
  return true;
}

/** markdown-it plugin of tags. */
export function tagPlugin(md) {
  md.inline.ruler.after('emphasis', 'orvanne_tag', tagRule);
  md.renderer.rules.orvanne_tag = (tokens, idx) => {
    const tag = escapeHtml(tokens[idx].meta.tag);
    return `<span class="tag-chip" data-tag="${tag}">#${tag}</span>`;
  };
}
