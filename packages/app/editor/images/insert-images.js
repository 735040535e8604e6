// Images inserted one after the other as lines of the note, at a point that follows the edits
// made while they are being prepared.
import { StateEffect, StateField } from '@codemirror/state';
import { ViewPlugin } from '@codemirror/view';
import { alertDialog } from '../../ui/dialogs.js';
import { imageToMarkdown } from './image-to-markdown.js';

const FAILURE_TITLE = 'Image non insérée';

const setAnchor = StateEffect.define();
const dropAnchor = StateEffect.define();
let nextAnchorId = 1;

/** The insertion points of image insertions under way, by id, mapped through every change. */
const imageAnchors = StateField.define({
  create: () => new Map(),
  update(anchors, tr) {
    let next = anchors;
    if (tr.docChanged) {
      next = new Map();
      for (const [id, pos] of anchors) next.set(id, tr.changes.mapPos(pos, 1));
    }
    for (const effect of tr.effects) {
      if (effect.is(setAnchor)) next = new Map(next).set(effect.value.id, effect.value.pos);
      else if (effect.is(dropAnchor) && next.has(effect.value)) {
        next = new Map(next);
        next.delete(effect.value);
      }
    }
    return next;
  },
});

const liveViews = new WeakSet();
const liveness = ViewPlugin.define((view) => {
  liveViews.add(view);
  return { destroy: () => liveViews.delete(view) };
});

/** What image insertion needs in the editor: the tracked insertion points and whether it still runs. */
export const imageInsertion = [imageAnchors, liveness];

/** The text that puts an image line at a position: on a line of its own, followed by a newline. */
export function imageLineInsert(doc, pos, line) {
  const lead = pos > 0 && doc.sliceString(pos - 1, pos) !== '\n' ? '\n' : '';
  return `${lead}${line}\n`;
}

const isTracking = (view) => view.state.field(imageAnchors, false) !== undefined;
const isGone = (view) => isTracking(view) && !liveViews.has(view);

function anchorPos(view, id, fallback) {
  const pos = isTracking(view) ? view.state.field(imageAnchors).get(id) : fallback;
  return Math.min(pos ?? fallback, view.state.doc.length);
}

/**
 * Inserts image files into the note, in order, at `pos` or at the caret; each failure is shown
 * under "Image non insérée" and the others go on. An editor closed meanwhile gets nothing more.
 */
export async function insertImages(view, files, pos) {
  const id = nextAnchorId++;
  let at = pos ?? view.state.selection.main.head;
  if (isTracking(view)) view.dispatch({ effects: setAnchor.of({ id, pos: at }) });
  try {
    for (const file of files) {
      let line;
      try {
        line = await imageToMarkdown(file);
      } catch (err) {
        alertDialog({ title: FAILURE_TITLE, message: String(err?.message ?? err) });
        continue;
      }
      if (isGone(view)) return;
      at = anchorPos(view, id, at);
      const insert = imageLineInsert(view.state.doc, at, line);
      at += insert.length;
      view.dispatch({
        changes: { from: at - insert.length, insert },
        selection: { anchor: at },
        effects: isTracking(view) ? setAnchor.of({ id, pos: at }) : [],
        userEvent: 'input',
      });
    }
    if (!isGone(view)) view.focus();
  } finally {
    if (!isGone(view) && isTracking(view)) view.dispatch({ effects: dropAnchor.of(id) });
  }
}
