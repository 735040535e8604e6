/** The Markdown that a backlink's hover card renders. */
import { stripFrontMatter } from '../../workspace/notes/frontmatter.js';
import { boundaryAtOrBefore } from '../../workspace/document/text-boundary.js';

export const HOVER_PREVIEW_MAX_CHARS = 800;
const CUT_MARK = '\n\n…';

/**
 * The body of a note after its front matter, cut to its first 800 characters (never inside an
 * emoji or another character) and followed by an ellipsis paragraph when it was longer.
 */
export function hoverPreviewText(text) {
  const body = stripFrontMatter(text);
  if (body.length <= HOVER_PREVIEW_MAX_CHARS) return body;
  return body.slice(0, boundaryAtOrBefore(body, HOVER_PREVIEW_MAX_CHARS)) + CUT_MARK;
}
