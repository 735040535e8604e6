import { useMemo } from 'react';
import { getNote, getNoteContent } from '../../workspace/notes/store.js';
import { useContentVersion, useWorkspaceVersion } from '../../workspace/changes/hooks.js';
import { extractOutline } from '../../workspace/search/outline.js';
import { extractTags } from '../../workspace/search/tags.js';
import { findBacklinks } from '../../workspace/search/links.js';
import { ResizeHandle } from '../../ui/ResizeHandle.jsx';
import { BacklinksSection } from './BacklinksSection.jsx';
import { NoteInfoSection } from './NoteInfoSection.jsx';
import { OutlineSection } from './OutlineSection.jsx';
import { ContextTagsSection } from './ContextTagsSection.jsx';

/**
 * The right-hand panel about the open note: outline, backlinks, tags and information. What its
 * entries lead to (a note, a tag, a heading) is the frame's, through the callbacks.
 */
export function ContextPanel({ noteId, onNavigate, onTagClick, onOutlineClick }) {
  const notesVersion = useWorkspaceVersion();
  useContentVersion();
  const note = getNote(noteId);
  const title = note?.title ?? '';
  const text = getNoteContent(noteId);
  const outline = useMemo(() => extractOutline(text), [text]);
  const tags = useMemo(() => extractTags(text), [text]);
  // Backlinks read every note's text, so a link typed elsewhere shows with this note's next change;
  // a linking note deleted, archived or renamed changes the notes and leaves the list at once.
  const backlinks = useMemo(() => findBacklinks(noteId, title), [noteId, title, text, notesVersion]);
  if (!note) return null;
  return (
    <aside className="right-panel" aria-label="Panneau contexte">
      <ResizeHandle kind="panel" />
      <div className="right-panel-body">
        {outline.length > 0 && <OutlineSection outline={outline} onOutlineClick={onOutlineClick} />}
        <BacklinksSection key={noteId} title={title} backlinks={backlinks} onNavigate={onNavigate} />
        {tags.length > 0 && <ContextTagsSection tags={tags} onTagClick={onTagClick} />}
        <NoteInfoSection note={note} text={text} />
      </div>
    </aside>
  );
}
