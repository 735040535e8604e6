// Syntax colours of the editor, from the design tokens.
import { HighlightStyle } from '@codemirror/language';
import { tags as t } from '@lezer/highlight';

const heading = { fontWeight: '600', fontFamily: 'var(--display-font)', color: 'var(--fg-strong)' };

/** The highlight style of Markdown and of the code inside fences. */
export const editorHighlightStyle = HighlightStyle.define([
  { tag: t.heading1, fontSize: '1.7em', ...heading },
  { tag: t.heading2, fontSize: '1.4em', ...heading },
  { tag: t.heading3, fontSize: '1.2em', ...heading },
  { tag: t.heading4, fontSize: '1.05em', ...heading },
  { tag: [t.heading5, t.heading6], ...heading },
  { tag: t.strong, fontWeight: '700' },
  { tag: t.emphasis, fontStyle: 'italic' },
  { tag: t.strikethrough, textDecoration: 'line-through', color: 'var(--fg-muted)' },
  { tag: t.link, color: 'var(--accent)' },
  { tag: t.url, color: 'var(--accent)', textDecoration: 'underline' },
  // Code text in its own colour, not the accent, so the syntax colours beside it stay readable.
  { tag: t.monospace, fontFamily: 'var(--mono-font)', fontSize: '0.92em', color: 'var(--code-text)' },
  { tag: t.quote, color: 'var(--fg-muted)', fontStyle: 'italic' },
  { tag: t.list, color: 'var(--fg)' },
  { tag: [t.meta, t.processingInstruction], color: 'var(--fg-faint)' },
  { tag: t.labelName, color: 'var(--accent)' },
  { tag: t.comment, color: 'var(--syntax-comment)' },
  { tag: [t.keyword, t.controlKeyword, t.operatorKeyword, t.standard(t.variableName)], color: 'var(--syntax-keyword)' },
  { tag: [t.string, t.special(t.string), t.regexp], color: 'var(--syntax-string)' },
  { tag: [t.number, t.bool, t.null, t.atom, t.special(t.variableName)], color: 'var(--syntax-number)' },
  {
    tag: [t.function(t.variableName), t.definition(t.variableName), t.function(t.propertyName), t.propertyName],
    color: 'var(--syntax-fn)',
  },
  { tag: [t.typeName, t.className, t.namespace], color: 'var(--syntax-type)' },
  {
    tag: [t.operator, t.compareOperator, t.arithmeticOperator, t.logicOperator, t.definitionOperator],
    color: 'var(--syntax-op)',
  },
]);
