// The slash menu: "/" at a line start or after a blank offers the commands of SLASH_COMMANDS.
import { pickedCompletion, startCompletion } from '@codemirror/autocomplete';
import { EditorSelection } from '@codemirror/state';
import { openToggle } from '../live-preview/index.js';
import { foldForSlashMatch } from './fold-for-slash-match.js';
import { SLASH_COMMANDS, SLASH_SECTIONS } from './slash-commands.js';

/** The completion type of every slash option. */
export const SLASH_COMPLETION_TYPE = 'orvanne-slash';

/** The window event that asks the frame to open the writing assistant. */
export const OPEN_AI_EVENT = 'orvanne:open-ai';

/** A line's block prefix after its indentation: heading, task, bullet, number or quote marker. */
export const BLOCK_PREFIX_RE = /^(\s*)(#{1,6}\s+|[-*+]\s+\[[ xX]\]\s+|[-*+]\s+|\d+[.)]\s+|>\s?)/;

// Every build carries the AI features; the assistant's own flag sits beside the editor, not below it.
const AI_OFFERED = true;

const SLASH_QUERY_RE = /(?:^|\s)\/([\p{L}\p{N}' -]*)$/u;
const TOGGLE_INSERT_START = ':::toggle';

const FOLDED = SLASH_COMMANDS.filter((row) => AI_OFFERED || row.action !== 'ai').map((row) => ({
  row,
  words: [foldForSlashMatch(row.label), ...row.keywords.map(foldForSlashMatch)],
}));

function score(words, query) {
  if (query === '') return 0;
  if (words.some((word) => word.startsWith(query))) return 0;
  if (words.some((word) => word.includes(query))) return 1;
  return -1;
}

function runAction(view, row, from, to, completion) {
  const annotations = pickedCompletion.of(completion);
  if (row.action === 'ai') {
    view.dispatch({ changes: { from, to }, userEvent: 'input', annotations });
    window.dispatchEvent(new CustomEvent(OPEN_AI_EVENT));
    return;
  }
  // "Texte": the command's own text goes, then the line's block marks; the indentation stays.
  const line = view.state.doc.lineAt(from);
  const prefix = BLOCK_PREFIX_RE.exec(line.text);
  const changes = [{ from, to }];
  if (prefix) changes.push({ from: line.from + prefix[1].length, to: line.from + prefix[0].length });
  view.dispatch({ changes, userEvent: 'input', annotations });
}

function insertText(view, row, from, to, completion) {
  const { state } = view;
  const text = typeof row.insert === 'function' ? row.insert() : row.insert;
  const line = state.doc.lineAt(from);
  const atLineStart = state.sliceDoc(line.from, from).trim() === '';
  const lead = row.block && !atLineStart ? '\n' : '';
  const start = from + lead.length;
  const selection = row.select
    ? EditorSelection.range(start + row.select[0], start + row.select[1])
    : EditorSelection.cursor(start + (row.cursor ?? text.length));
  const changes = { from, to, insert: lead + text };
  const effects = [];
  if (text.startsWith(TOGGLE_INSERT_START)) {
    const after = state.update({ changes }).state;
    effects.push(openToggle.of(after.doc.lineAt(start).from));
  }
  view.dispatch({ changes, selection, effects, userEvent: 'input', annotations: pickedCompletion.of(completion) });
  if (row.reopen) startCompletion(view);
}

function applySlashCommand(row) {
  return (view, completion, from, to) => {
    if (row.action) runAction(view, row, from, to, completion);
    else insertText(view, row, from, to, completion);
  };
}

/** The slash menu's completion source: the commands matching the text typed after "/". */
export function slashCompletions(context) {
  const { state, pos } = context;
  const line = state.doc.lineAt(pos);
  const match = SLASH_QUERY_RE.exec(line.text.slice(0, pos - line.from));
  if (!match) return null;
  const from = pos - match[1].length - 1;
  const query = foldForSlashMatch(match[1]);
  const scored = [];
  FOLDED.forEach(({ row, words }, index) => {
    const s = score(words, query);
    if (s >= 0) scored.push({ row, s, index });
  });
  if (scored.length === 0) return null;
  const rank = (row) => SLASH_SECTIONS[row.section].rank;
  scored.sort((a, b) => a.s - b.s || rank(a.row) - rank(b.row) || a.index - b.index);
  return {
    from,
    to: pos,
    filter: false,
    options: scored.map(({ row }) => ({
      label: row.label,
      detail: row.detail || undefined,
      type: SLASH_COMPLETION_TYPE,
      section: query === '' ? SLASH_SECTIONS[row.section] : undefined,
      apply: applySlashCommand(row),
    })),
  };
}
