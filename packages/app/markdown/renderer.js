// The one renderer of the notes' Markdown dialect to HTML.
import MarkdownIt from 'markdown-it';
import taskLists from 'markdown-it-task-lists';
import { togglePlugin } from './toggle.js';
import { wikilinkPlugin } from './wikilink.js';
import { tagPlugin } from './tag.js';
import { codeFramePlugin } from './code-frame.js';
import { linkTargetPlugin } from './link-target.js';
import { attachmentImagesPlugin } from './attachment-images.js';

/** The shared markdown-it instance; raw HTML is shown as text and links are validated. */
export const markdownRenderer = new MarkdownIt('default', {
  html: false,
  linkify: true,
  typographer: true,
  breaks: false,
})
  .use(taskLists, { enabled: true, label: true })
  .use(togglePlugin)
  .use(wikilinkPlugin)
  .use(tagPlugin)
  .use(codeFramePlugin)
  .use(linkTargetPlugin)
  .use(attachmentImagesPlugin);

/** Renders a note's Markdown to HTML, to be placed inside a `markdown-body` container. */
export function renderMarkdown(text) {
  return markdownRenderer.render(String(text ?? ''));
}
