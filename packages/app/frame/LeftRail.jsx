// The sign-out button of the plain web page comes with the web sign-in.
import { FileTextIcon, GanttIcon, HouseIcon, KanbanIcon, SettingsIcon, VexloEyeIcon, WaypointsIcon } from '../ui/icons.jsx';
import { LogoMark } from '../ui/Logo.jsx';

const VIEW_BUTTONS = [
  { id: 'home', title: 'Accueil', label: 'Accueil', Icon: HouseIcon },
  { id: 'notes', title: 'Notes', label: 'Notes', Icon: FileTextIcon },
  { id: 'kanban', title: 'Tableaux Kanban', label: 'Tableaux Kanban', Icon: KanbanIcon },
  { id: 'gantt', title: 'Diagramme de Gantt', label: 'Diagramme de Gantt', Icon: GanttIcon },
  { id: 'graph', title: 'Vue graphe (⇧⌘G)', label: 'Vue graphe', Icon: WaypointsIcon },
];

/** The vertical bar at the window's left edge that switches views. */
export function LeftRail({ view, onSelectView, onOpenSettings, onOpenVexlo, showBrand = true }) {
  return (
    <nav className="left-rail" aria-label="Navigation principale">
      {showBrand && (
        <div className="left-rail-brand" title="Orvanne Notes">
          <LogoMark size="sm" />
        </div>
      )}
      {VIEW_BUTTONS.map(({ id, title, label, Icon }) => (
        <button
          key={id}
          type="button"
          className={view === id ? 'rail-btn active' : 'rail-btn'}
          title={title}
          aria-label={label}
          aria-current={view === id}
          onClick={() => onSelectView(id)}
        >
          <Icon width={20} />
        </button>
      ))}
      <div className="spacer" />
      <button type="button" className="rail-btn" title="Vexlo — IA d'exploitation du homelab (⇧⌘J · Ctrl+Maj+J)" aria-label="Ouvrir Vexlo" onClick={onOpenVexlo}>
        <VexloEyeIcon />
      </button>
      <button type="button" className="rail-btn" title="Réglages" aria-label="Réglages" onClick={onOpenSettings}>
        <SettingsIcon width={20} />
      </button>
    </nav>
  );
}
