import { useCallback, useMemo, useRef, useState } from 'react';
import { foldersMap, getNote, listFolders } from '../../workspace/notes/store.js';
import { useContentVersion, useTreeVersion, useWorkspaceVersion } from '../../workspace/changes/hooks.js';
import { ContextMenu } from '../../ui/ContextMenu.jsx';
import { ResizeHandle } from '../../ui/ResizeHandle.jsx';
import { usePrefs } from '../prefs.js';
import { folderMenuItems } from './menus/folder-menu.jsx';
import { noteMenuItems } from './menus/note-menu.jsx';
import { SearchBox } from './search/SearchBox.jsx';
import { SearchResults } from './search/SearchResults.jsx';
import { SelectionBar } from './selection/SelectionBar.jsx';
import { SidebarFooter } from './SidebarFooter.jsx';
import { SidebarHeader } from './SidebarHeader.jsx';
import { SidebarTree } from './tree/SidebarTree.jsx';
import { TreeSections } from './tree/TreeSections.jsx';
import { pruneSelection, splitSelection } from './selection/selection.js';
import { sidebarNotes } from './sidebar-notes.js';
import { useTreeViewport } from './tree/tree-viewport.js';
import { buildSidebarTree, shownSelectionKeys } from './tree/tree-model.js';
import { useMarquee } from './selection/use-marquee.js';
import { useNoteDrop } from './tree/use-note-drop.js';
import { useTagRows } from './tree/use-tag-rows.js';
import { useTreeSelection } from './selection/use-tree-selection.js';

const pruneToWorkspace = (keys) =>
  pruneSelection(keys, (id) => getNote(id) !== null, (id) => foldersMap.has(id));

function useSections() {
  const [open, setOpen] = useState({ tags: true, archive: false });
  return { ...open, toggle: (name) => setOpen((current) => ({ ...current, [name]: !current[name] })) };
}

function useOpenFolders() {
  const [open, setOpen] = useState({});
  return {
    isOpen: (id) => open[id] === true,
    toggle: useCallback((id) => setOpen((current) => ({ ...current, [id]: !current[id] })), []),
    open: useCallback((id) => setOpen((current) => (current[id] ? current : { ...current, [id]: true })), []),
  };
}

/** The left column: header, search, the tree of notes and folders, the selection bar and footer. */
export function Sidebar({ activeNoteId, onOpenNote, query, onQueryChange, onOpenPalette }) {
  const workspaceVersion = useWorkspaceVersion();
  const contentVersion = useContentVersion();
  const versions = { workspace: workspaceVersion, content: contentVersion };
  const { showMdExtension } = usePrefs();
  const navRef = useRef(null);
  const folders = useOpenFolders();
  const sections = useSections();
  const [menu, setMenu] = useState(null);

  // The tree is hidden while a search shows: it is not built for every keystroke.
  const searching = query.trim() !== '';
  // Built again only when something the tree shows changed, not for a modification time.
  const treeVersion = useTreeVersion();
  const data = useMemo(() => (searching ? null : buildSidebarTree(sidebarNotes(), listFolders())), [searching, treeVersion]);
  const tags = useTagRows();

  const viewport = useTreeViewport(navRef);
  const shownKeys = () => shownSelectionKeys(data, folders.isOpen, sections.archive);
  const selectionState = useTreeSelection(shownKeys, pruneToWorkspace, workspaceVersion);
  const { selection, clear } = selectionState;
  const marquee = useMarquee(navRef, selectionState, viewport);
  const drop = useNoteDrop({ getSelection: selectionState.getSelection, clearSelection: clear, openFolder: folders.open });

  const openMenu = (event, items) => {
    event.preventDefault();
    setMenu({ x: event.clientX, y: event.clientY, items });
  };

  const tree = {
    data,
    activeNoteId,
    showExt: showMdExtension,
    selection,
    dropTarget: drop.dropTarget,
    onOpenNote,
    isOpen: folders.isOpen,
    toggleFolder: folders.toggle,
    clickRow: selectionState.clickRow,
    openUnselectable: (noteId) => {
      clear();
      onOpenNote(noteId);
    },
    noteDragProps: drop.noteDragProps,
    dropTargetProps: drop.dropTargetProps,
    openNoteMenu: (event, note) => openMenu(event, noteMenuItems(note)),
    openFolderMenu: (event, folder) => openMenu(event, folderMenuItems(folder, { onOpenNote, onOpenFolder: folders.open })),
  };

  const selected = splitSelection(selection);
  return (
    <aside className="sidebar" aria-label="Barre latérale">
      <ResizeHandle kind="sidebar" />
      <SidebarHeader onOpenNote={onOpenNote} />
      <SearchBox query={query} onQueryChange={onQueryChange} />
      <SidebarTree ref={navRef} marquee={marquee} viewport={viewport}>
        {searching ? (
          <SearchResults query={query} versions={versions} activeNoteId={activeNoteId} showExt={showMdExtension} onOpenNote={onOpenNote} />
        ) : (
          <TreeSections tree={tree} tagRows={tags} sections={sections} onQueryChange={onQueryChange} />
        )}
      </SidebarTree>
      {selection.size > 0 && (
        <SelectionBar folders={selected.folderIds.length} notes={selected.noteIds.length} onClear={clear} onDelete={selectionState.requestDelete} />
      )}
      <SidebarFooter onOpenPalette={onOpenPalette} />
      {menu && <ContextMenu items={menu.items} x={menu.x} y={menu.y} onClose={() => setMenu(null)} />}
    </aside>
  );
}
