// Sidebar tree: only a plain list so far (folders, notes, a new-note button); search, sections,
// menus, drag and drop and selection are not built yet.
import { useState } from 'react';
import { createNote, listFolders, listNotes } from '../workspace/store.js';
import { useWorkspaceVersion } from '../workspace/hooks.js';
import { FileTextIcon, FolderIcon, PlusIcon } from './icons.jsx';
import { NoteIcon } from './NoteIcon.jsx';
import { ResizeHandle } from './ResizeHandle.jsx';

const byTitle = (a, b) => a.title.localeCompare(b.title, 'fr');
const indent = (depth) => ({ paddingLeft: 10 + 14 * depth });

function NoteRow({ note, depth, active, onOpenNote }) {
  return (
    <button type="button" className={active ? 'tree-item note active' : 'tree-item note'} style={indent(depth)} title={note.title} onClick={() => onOpenNote(note.id)}>
      <NoteIcon icon={note.icon} size={16} className="tree-icon" fallback={<FileTextIcon className="tree-icon" />} />
      <span className="tree-label tree-label-file">
        <span className="tree-name">{note.title || 'Sans titre'}</span>
      </span>
    </button>
  );
}

function FolderRows({ parentId, depth, folders, notes, activeNoteId, onOpenNote, open, onToggle }) {
  return (
    <>
      {folders
        .filter((folder) => (folder.parentId ?? null) === parentId)
        .map((folder) => (
          <div key={folder.id}>
            <button type="button" className="tree-item folder" style={indent(depth)} title={folder.name} onClick={() => onToggle(folder.id)}>
              <FolderIcon className="tree-icon" />
              <span className="tree-label">{folder.name}</span>
            </button>
            {open[folder.id] && (
              <div role="group">
                <FolderRows {...{ folders, notes, activeNoteId, onOpenNote, open, onToggle }} parentId={folder.id} depth={depth + 1} />
              </div>
            )}
          </div>
        ))}
      {notes
        .filter((note) => (note.folderId ?? null) === parentId)
        .sort(byTitle)
        .map((note) => (
          <NoteRow key={note.id} note={note} depth={depth} active={note.id === activeNoteId} onOpenNote={onOpenNote} />
        ))}
    </>
  );
}

/** The left column listing folders and notes. */
export function Sidebar({ activeNoteId, onOpenNote }) {
  useWorkspaceVersion();
  const [open, setOpen] = useState({});
  const folders = listFolders();
  const notes = listNotes().filter((note) => !note.archived);
  const onToggle = (id) => setOpen((state) => ({ ...state, [id]: !state[id] }));
  return (
    <aside className="sidebar">
      <ResizeHandle kind="sidebar" />
      <div className="sidebar-header">
        <span className="sidebar-title">Notes</span>
        <div className="sidebar-header-actions">
          <button type="button" className="icon-btn" title="Nouvelle note (⌘N)" aria-label="Nouvelle note" onClick={() => onOpenNote(createNote())}>
            <PlusIcon />
          </button>
        </div>
      </div>
      <nav className="sidebar-scroll">
        <FolderRows parentId={null} depth={0} {...{ folders, notes, activeNoteId, onOpenNote, open, onToggle }} />
      </nav>
    </aside>
  );
}
