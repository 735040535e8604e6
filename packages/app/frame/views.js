/** The frame's views: what the rail offers, what the frame mounts, and what the palette goes to. */
import { createNote } from '../workspace/notes/store.js';
import { Dashboard } from '../views/dashboard/Dashboard.jsx';
import { onDemand } from '../ui/on-demand.jsx';
import { FileTextIcon, GanttIcon, HouseIcon, KanbanIcon, WaypointsIcon } from '../ui/icons.jsx';
import { NotesView } from './NotesView.jsx';
import { shortcutLabel } from './shortcut-match.js';

// The views that are not the first screen of most pages load on demand.
const KanbanView = onDemand(() => import('../views/kanban/KanbanView.jsx'), (m) => m.KanbanView);
const GanttView = onDemand(() => import('../views/gantt/GanttView.jsx'), (m) => m.GanttView);
const GraphView = onDemand(() => import('../views/graph/GraphView.jsx'), (m) => m.GraphView);

/** The view shown for any id that is none of the views. */
export const NOTES_VIEW = 'notes';

/**
 * In rail order: `id` (stored as the current view), `label` (the rail button's name), `icon`,
 * `component` with the `props` it takes from the frame, and optionally `shortcut` (a shortcut
 * id that goes to the view and back to the notes) and `command` (the palette's label for going
 * to the view).
 */
export const VIEWS = Object.freeze([
  {
    id: 'home',
    label: 'Accueil',
    icon: HouseIcon,
    component: Dashboard,
    props: (frame) => ({ onOpenNote: frame.openNote, onNewNote: () => frame.openNote(createNote()), onGoto: frame.setView }),
  },
  { id: NOTES_VIEW, label: 'Notes', icon: FileTextIcon, component: NotesView, props: (frame) => ({ frame }) },
  {
    id: 'kanban',
    label: 'Tableaux Kanban',
    icon: KanbanIcon,
    component: KanbanView,
    props: (frame) => ({ onOpenNote: frame.openNote, onOpenSettings: frame.openSettings }),
  },
  { id: 'gantt', label: 'Diagramme de Gantt', icon: GanttIcon, component: GanttView, props: (frame) => ({ onOpenNote: frame.openNote }) },
  {
    id: 'graph',
    label: 'Vue graphe',
    icon: WaypointsIcon,
    component: GraphView,
    props: (frame) => ({ onOpenNote: frame.openNote }),
    shortcut: 'graph',
    command: 'Ouvrir la vue graphe',
  },
]);

/** The view of an id; an unknown id shows the notes view. */
export function viewById(id) {
  return VIEWS.find((view) => view.id === id) ?? VIEWS.find((view) => view.id === NOTES_VIEW);
}

/** The rail button's tooltip: the label, with the view's shortcut as this platform writes it. */
export function viewTitle(view) {
  return view.shortcut ? `${view.label} (${shortcutLabel(view.shortcut)})` : view.label;
}
