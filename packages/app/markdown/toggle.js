// Toggle blocks: ":::toggle Title" … ":::" rendered as a details element.
import { escapeHtml } from './escape-html.js';

export const TOGGLE_HEAD_RE = /^:::toggle\s*(.*)$/;
export const TOGGLE_DEFAULT_TITLE = 'Détails';
const TOGGLE_CLOSE = ':::';

function lineFromFirstNonBlank(state, line) {
  return state.src.slice(state.bMarks[line] + state.tShift[line], state.eMarks[line]);
}

function toggleRule(state, startLine, endLine, silent) {
  if (state.sCount[startLine] - state.blkIndent >= 4) return false;
  const head = TOGGLE_HEAD_RE.exec(lineFromFirstNonBlank(state, startLine));
  if (!head) return false;
  if (silent) return true;

  // The enclosing container ends at endLine or at the first line indented less than its content.
  let depth = 1;
  let closeLine = -1;
  let containerEnd = endLine;
  for (let line = startLine + 1; line < endLine; line++) {
    if (!state.isEmpty(line) && state.sCount[line] < state.blkIndent) {
      containerEnd = line;
      break;
    }
    const text = lineFromFirstNonBlank(state, line);
    if (TOGGLE_HEAD_RE.test(text)) depth++;
    else if (text.trim() === TOGGLE_CLOSE && --depth === 0) {
      closeLine = line;
      break;
    }
  }
  const bodyEnd = closeLine >= 0 ? closeLine : containerEnd;

  const open = state.push('toggle_open', 'details', 1);
  open.block = true;
  open.markup = ':::toggle';
  open.meta = { title: head[1].trim() || TOGGLE_DEFAULT_TITLE };
  open.map = [startLine, bodyEnd];

  const oldParent = state.parentType;
  const oldLineMax = state.lineMax;
  state.parentType = 'toggle';
  state.lineMax = bodyEnd;
  state.md.block.tokenize(state, startLine + 1, bodyEnd);
  state.parentType = oldParent;
  state.lineMax = oldLineMax;

  const close = state.push('toggle_close', 'details', -1);
  close.block = true;
  close.markup = TOGGLE_CLOSE;

  state.line = closeLine >= 0 ? closeLine + 1 : containerEnd;
  return true;
}

/** markdown-it plugin of toggle blocks. */
export function togglePlugin(md) {
  md.block.ruler.before('fence', 'toggle', toggleRule);
  md.renderer.rules.toggle_open = (tokens, idx) =>
    `<details class="md-toggle"><summary>${escapeHtml(tokens[idx].meta.title)}</summary>\n`;
  md.renderer.rules.toggle_close = () => '</details>\n';
}
