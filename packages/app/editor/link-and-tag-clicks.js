// A press on a wikilink opens its note (creating it when no note has that title); a press on a
// tag filters by it. The marks exist only while the live preview is on.
import { EditorView } from '@codemirror/view';
import { resolveNoteByTitle } from '../workspace/notes/store.js';
import { EDITOR_WIKILINK_RE } from './live-preview/index.js';

/** The trimmed target of the wikilink covering `offset` in a line's text, or null. */
export function wikilinkTargetAt(lineText, offset) {
  const re = new RegExp(EDITOR_WIKILINK_RE.source, 'g');
  for (const match of lineText.matchAll(re)) {
    if (match.index <= offset && offset <= match.index + match[0].length) return match[1].trim();
  }
  return null;
}

/** The tag a tag mark shows: its text without the leading "#", trimmed. */
export function tagOfMark(text) {
  return String(text).replace(/^#/, '').trim();
}

function openWikilink(view, element, onNavigate) {
  const pos = view.posAtDOM(element, 0);
  const line = view.state.doc.lineAt(pos);
  const target = wikilinkTargetAt(line.text, pos - line.from);
  if (!target) return false;
  onNavigate(resolveNoteByTitle(target));
  return true;
}

/**
 * Mouse-down handler for wikilinks and tags; `callbacks()` gives the current
 * { onNavigate, onTagClick }, read at event time.
 */
export function linkAndTagClicks(callbacks) {
  return EditorView.domEventHandlers({
    mousedown(event, view) {
      const target = event.target instanceof Element ? event.target : event.target?.parentElement;
      if (!target) return false;
      const { onNavigate, onTagClick } = callbacks();
      const wikilink = target.closest('.cm-lp-wikilink');
      if (wikilink && onNavigate) {
        if (!openWikilink(view, wikilink, onNavigate)) return false;
        event.preventDefault();
        return true;
      }
      const tagMark = target.closest('.cm-lp-tag');
      if (tagMark && onTagClick) {
        const tag = tagOfMark(tagMark.textContent);
        if (!tag) return false;
        event.preventDefault();
        onTagClick(tag);
        return true;
      }
      return false;
    },
  });
}
