// The decorations of the syntax tree and of the line patterns over a run of whole lines.
import { addLinkAndTagMarks } from './link-and-tag-marks.js';
import { PreviewCollector } from './preview-collector.js';
import { addSyntaxDecorations } from './syntax-decorations.js';

/**
 * Collects the decorations that start from `from` (a line start) to `to` (a line end), none of
 * the front matter before `bodyStart`, leaving out what lies inside the folded ranges. Within a
 * paragraph's line, `from` and `to` may also be places that no wikilink or tag crosses.
 */
export function collectRegion(state, { bodyStart, from, to, caretLines, folds }) {
  const out = new PreviewCollector(state, caretLines);
  const rendered = addSyntaxDecorations(state, bodyStart, from, to, out);
  addLinkAndTagMarks(state, from, to, rendered, out);
  return out.dropInside(folds).joinHidden();
}
