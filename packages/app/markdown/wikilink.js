// Wikilinks: [[Target]] and [[Target|alias]]; the target travels only in data-target.
import { escapeHtml } from './escape-html.js';

function wikilinkRule(state, silent) {
  const { src, pos, posMax } = state;
  if (src.charCodeAt(pos) !== 0x5b || src.charCodeAt(pos + 1) !== 0x5b) return false;
  const end = src.indexOf(']]', pos + 2);
  if (end < 0 || end + 2 > posMax) return false;
  const inner = src.slice(pos + 2, end);
  if (inner.trim() === '' || inner.includes('\n') || inner.includes('[')) return false;
  if (!silent) {
    const bar = inner.indexOf('|');
    const target = (bar < 0 ? inner : inner.slice(0, bar)).trim();
    const alias = bar < 0 ? target : inner.slice(bar + 1).trim() || target;
    const token = state.push('wikilink', '', 0);
    token.markup = '[[';
    token.meta = { target, alias };
  }
  state.pos = end + 2;
  return true;
}

/** markdown-it plugin of wikilinks. */
export function wikilinkPlugin(md) {
  md.inline.ruler.before('link', 'wikilink', wikilinkRule);
  md.renderer.rules.wikilink = (tokens, idx) => {
    const { target, alias } = tokens[idx].meta;
    return `<a class="wikilink" data-target="${escapeHtml(target)}" href="#">${escapeHtml(alias)}</a>`;
  };
}
