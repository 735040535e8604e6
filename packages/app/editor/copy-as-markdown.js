// Copy and cut put the selected Markdown on the clipboard as plain text and as rendered HTML.
import { renderMarkdown } from '../markdown/renderer.js';

// The language chip and copy button of rendered code blocks have no place in copied HTML.
const CODE_TOOLS_RE = /<div class="code-tools">[\s\S]*?<\/button><\/div>/g;

/** The HTML put on the clipboard for a piece of Markdown. */
export function clipboardHtml(markdown) {
  return renderMarkdown(markdown).replace(CODE_TOOLS_RE, '');
}

/**
 * Copy (or cut) handler: the selected ranges' Markdown as "text/plain" and its rendering as
 * "text/html". Returns false, leaving the default, without a selection or clipboard data.
 */
export function copyAsMarkdownAndHtml(view, event, cut) {
  const { state } = view;
  const ranges = state.selection.ranges.filter((range) => !range.empty);
  if (ranges.length === 0 || !event.clipboardData) return false;
  const text = ranges.map((range) => state.sliceDoc(range.from, range.to)).join(state.lineBreak);
  event.preventDefault();
  event.clipboardData.clearData();
  event.clipboardData.setData('text/plain', text);
  event.clipboardData.setData('text/html', clipboardHtml(text));
  if (cut && !state.readOnly) {
    view.dispatch({
      changes: ranges.map(({ from, to }) => ({ from, to })),
      scrollIntoView: true,
      userEvent: 'delete.cut',
    });
  }
  return true;
}
