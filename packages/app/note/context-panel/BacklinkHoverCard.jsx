import { createPortal } from 'react-dom';
import { getNoteContent } from '../../workspace/notes/store.js';
import { renderMarkdown } from '../../markdown/renderer.js';
import { hoverPreviewText } from './hover-preview-text.js';

// The card is kept this far above the window's bottom edge.
const HOVER_CARD_BOTTOM_CLEARANCE_PX = 320;

/** The rendered preview of a linking note, beside the context panel at the entry's height. */
export function BacklinkHoverCard({ noteId, top }) {
  const html = renderMarkdown(hoverPreviewText(getNoteContent(noteId)));
  const style = { top: Math.min(top, window.innerHeight - HOVER_CARD_BOTTOM_CLEARANCE_PX) };
  return createPortal(<div className="hover-card markdown-body" style={style} dangerouslySetInnerHTML={{ __html: html }} />, document.body);
}
