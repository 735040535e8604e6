// Note titles after "[[", and, on an explicit request, the workspace's tags after "#".
import { pickedCompletion } from '@codemirror/autocomplete';
import { listNotes } from '../../workspace/notes/store.js';
import { noteFacts } from '../../workspace/search/note-facts.js';

const WIKILINK_QUERY_RE = /\[\[([^\]\n]*)$/;
const WIKILINK_VALID_RE = /^[^\]\n]*$/;
const TAG_QUERY_RE = /(?:^|[\s(])#([\p{L}\p{N}_\-/]*)$/u;
const TAG_VALID_RE = /^[\p{L}\p{N}_\-/]*$/u;
const LINK_CLOSE = ']]';
// A title holding one of these would end the wikilink early, split it or not be one at all.
const UNLINKABLE_TITLE_RE = /[[\]|\n\r]/;

function linkableTitles() {
  return listNotes()
    .filter((note) => !note.archived && note.title.trim() !== '' && !UNLINKABLE_TITLE_RE.test(note.title))
    .sort((a, b) => b.updatedAt - a.updatedAt)
    .map((note) => note.title);
}

// The completion menu ranks by match and breaks ties by label: a sort text of the option's
// place in the list keeps the source's order among options that match alike.
function inListOrder(options) {
  const width = String(options.length).length;
  return options.map((option, index) => ({ ...option, sortText: String(index).padStart(width, '0') }));
}

function applyTitle(view, completion, from, to) {
  const closed = view.state.sliceDoc(to, to + LINK_CLOSE.length) === LINK_CLOSE;
  const title = completion.label;
  view.dispatch({
    changes: { from, to, insert: closed ? title : title + LINK_CLOSE },
    selection: { anchor: from + title.length + LINK_CLOSE.length },
    userEvent: 'input.complete',
    annotations: pickedCompletion.of(completion),
  });
}

function workspaceTags() {
  const tags = new Set();
  for (const note of listNotes()) {
    if (!note.archived) for (const tag of noteFacts(note.id).tags) tags.add(tag);
  }
  return [...tags].sort();
}

/** The completion source of note titles inside "[[" and of tags after "#" (explicit start only). */
export function linkAndTagCompletions(context) {
  const { state, pos } = context;
  const line = state.doc.lineAt(pos);
  const before = line.text.slice(0, pos - line.from);
  const link = WIKILINK_QUERY_RE.exec(before);
  if (link) {
    return {
      from: pos - link[1].length,
      to: pos,
      validFor: WIKILINK_VALID_RE,
      options: inListOrder(linkableTitles().map((title) => ({ label: title, type: 'text', apply: applyTitle }))),
    };
  }
  if (!context.explicit) return null;
  const tag = TAG_QUERY_RE.exec(before);
  if (!tag) return null;
  const tags = workspaceTags();
  if (tags.length === 0) return null;
  return {
    from: pos - tag[1].length,
    to: pos,
    validFor: TAG_VALID_RE,
    options: inListOrder(tags.map((name) => ({ label: name, type: 'keyword' }))),
  };
}
