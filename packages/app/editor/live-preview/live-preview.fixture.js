// Test helpers: editor states and views with the live preview, and what a reader sees of them.
import { EditorSelection, EditorState, StateEffect } from '@codemirror/state';
import { ensureSyntaxTree } from '@codemirror/language';
import { EditorView } from '@codemirror/view';
import { markdown, markdownLanguage } from '@codemirror/lang-markdown';
import { Emoji, Subscript, Superscript } from '@lezer/markdown';
import { livePreview } from './index.js';
import { livePreviewField } from './live-preview-field.js';
import { BulletWidget } from './widgets/bullet-widget.js';
import { HorizontalRuleWidget } from './widgets/horizontal-rule-widget.js';
import { ImageWidget } from './widgets/image-widget.js';
import { RenderedBlockWidget } from './widgets/rendered-block-widget.js';
import { TaskCheckboxWidget } from './widgets/task-checkbox-widget.js';
import { ToggleChevronWidget } from './toggles/toggle-chevron-widget.js';

export const markdownSupport = () => markdown({ base: markdownLanguage, extensions: [Subscript, Superscript, Emoji] });

/**
 * A state of `text` with the live preview; "‸" marks carets, "«" and "»" one selected range.
 * Without a mark the caret sits at the document end. `language` replaces the Markdown support.
 */
export function previewState(text, extensions = [], { parsed = true, language = markdownSupport() } = {}) {
  const ranges = [];
  let doc = '';
  let anchor = -1;
  for (const ch of text) {
    if (ch === '‸') ranges.push(EditorSelection.cursor(doc.length));
    else if (ch === '«') anchor = doc.length;
    else if (ch === '»') ranges.push(EditorSelection.range(anchor, doc.length));
    else doc += ch;
  }
  if (ranges.length === 0) ranges.push(EditorSelection.cursor(doc.length));
  const base = EditorState.create({
    doc,
    selection: EditorSelection.create(ranges),
    extensions: [language, EditorState.allowMultipleSelections.of(true)],
  });
  // Parsed whole before the preview starts (unless a test wants the parser's own pace), so that a
  // loaded machine sees the same tree.
  if (parsed) ensureSyntaxTree(base, doc.length, 60_000);
  return base.update({ effects: StateEffect.appendConfig.of([livePreview, extensions]) }).state;
}

/** An editor view in the document of `text` (marks as for previewState), parsed whole unless `parsed` is false. */
export function previewView(text, extensions = [], { parsed = true } = {}) {
  const parent = document.createElement('div');
  document.body.appendChild(parent);
  const view = new EditorView({ state: previewState(text, extensions, { parsed }), parent });
  return { view, destroy: () => { view.destroy(); parent.remove(); } };
}

function widgetText(widget) {
  if (widget instanceof BulletWidget) return '•';
  if (widget instanceof HorizontalRuleWidget) return '<hr>';
  if (widget instanceof ImageWidget) return `<img ${widget.src} "${widget.alt}">`;
  if (widget instanceof TaskCheckboxWidget) return widget.checked ? '☑' : '☐';
  if (widget instanceof ToggleChevronWidget) return widget.open ? '▾' : '▸';
  if (widget instanceof RenderedBlockWidget) return `<${widget.kind}>`;
  return '<?>';
}

function decorations(state) {
  const list = [];
  for (const cursor = state.field(livePreviewField).deco.iter(); cursor.value; cursor.next()) {
    list.push({ from: cursor.from, to: cursor.to, value: cursor.value });
  }
  return list;
}

/**
 * The document as the preview shows it, one string per line; a hidden block reads "⋯".
 * Of replaced ranges starting together the longest wins, and ranges inside one are covered, as in the view.
 */
export function visibleLines(state) {
  let text = '';
  let pos = 0;
  const replaced = decorations(state)
    .filter(({ from, to, value }) => value.spec.widget !== undefined || (to > from && value.spec.class === undefined))
    .sort((a, b) => a.from - b.from || b.to - a.to);
  for (const { from, to, value } of replaced) {
    if (from < pos) continue;
    text += state.doc.sliceString(pos, from);
    if (value.spec.widget) text += widgetText(value.spec.widget);
    else if (value.spec.block) text += '⋯';
    pos = to;
  }
  return (text + state.doc.sliceString(pos)).split('\n');
}

/** The line classes of line `n` (1-based), sorted. */
export function lineClasses(state, n) {
  const start = state.doc.line(n).from;
  const classes = [];
  for (const { from, to, value } of decorations(state)) {
    if (from === start && to === start && value.spec.class && !value.spec.widget && value.point) {
      classes.push(...value.spec.class.split(' '));
    }
  }
  return classes.sort();
}

/** The texts under the marks of a class. */
export function markedTexts(state, className) {
  return decorations(state)
    .filter(({ from, to, value }) => to > from && value.spec.class === className)
    .map(({ from, to }) => state.doc.sliceString(from, to));
}

/** The widgets of the preview, in document order. */
export function widgets(state) {
  return decorations(state).filter(({ value }) => value.spec.widget).map(({ value }) => value.spec.widget);
}

/** Moves the only caret to the start of line `n`. */
export function caretOnLine(view, n) {
  view.dispatch({ selection: { anchor: view.state.doc.line(n).from } });
}
