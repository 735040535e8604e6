// Copy and cut through the Markdown-and-HTML handler.
import { EditorView } from '@codemirror/view';
import { copyAsMarkdownAndHtml } from './copy-as-markdown.js';

/** DOM handlers that put Markdown and HTML on the clipboard on copy and cut. */
export const clipboardHandlers = EditorView.domEventHandlers({
  copy: (event, view) => copyAsMarkdownAndHtml(view, event, false),
  cut: (event, view) => copyAsMarkdownAndHtml(view, event, true),
});
