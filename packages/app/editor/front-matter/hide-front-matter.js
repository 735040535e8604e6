// The property block at the head of a note stays out of the editor: the properties panel edits it.
import { StateField } from '@codemirror/state';
import { Decoration, EditorView } from '@codemirror/view';
import { frontMatterEndOf } from './front-matter-body.js';

const hiddenBlock = Decoration.replace({ block: true });

/** The decoration set that hides a document's front matter (empty when it has none). */
export function frontMatterDecoration(doc) {
  const end = frontMatterEndOf(doc);
  return end > 0 ? Decoration.set([hiddenBlock.range(0, end)]) : Decoration.none;
}

/** Hides the front matter as one atomic block, recomputed on every document change. */
export const hideFrontMatter = StateField.define({
  create: (state) => frontMatterDecoration(state.doc),
  update: (deco, tr) => (tr.docChanged ? frontMatterDecoration(tr.state.doc) : deco),
  provide: (field) => [EditorView.decorations.from(field), EditorView.atomicRanges.of((view) => view.state.field(field))],
});
