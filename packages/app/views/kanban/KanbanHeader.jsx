/** The board tabs and the board's actions above the columns. */
import { NOT_AVAILABLE_YET } from '../../actions/note-actions.js';
import { ChartColumnIcon, PencilIcon, PlusIcon, PrinterIcon, SparklesIcon, TrashIcon } from '../../ui/icons.jsx';
import { askDeleteBoard, askRenameBoard } from './board-questions.js';
import { printBoard } from '../print/board-print.js';

/** The board's actions in order; one without `onClick` is not built yet and stays disabled. */
function boardActions(board, indicatorsShown, onToggleIndicators, onGenerate) {
  return [
    { Icon: ChartColumnIcon, title: 'Afficher / masquer les indicateurs', label: 'Indicateurs', onClick: onToggleIndicators, pressed: indicatorsShown },
    { Icon: SparklesIcon, title: "Générer avec l'IA", onClick: onGenerate },
    { Icon: PencilIcon, title: 'Renommer le tableau', onClick: () => askRenameBoard(board) },
    { Icon: PrinterIcon, title: 'Exporter en PDF', onClick: () => printBoard(board) },
    { Icon: TrashIcon, title: 'Supprimer le tableau', onClick: () => askDeleteBoard(board) },
  ];
}

export function KanbanHeader({ boards, board, indicatorsShown, onToggleIndicators, onSelectBoard, onNewBoard, onGenerate }) {
  return (
    <header className="kanban-header">
      <div className="kanban-boards" role="tablist" aria-label="Tableaux">
        {boards.map((summary) => {
          const active = summary.id === board.id;
          return (
            <button
              key={summary.id}
              type="button"
              role="tab"
              aria-selected={active}
              className={`kanban-tab${active ? ' active' : ''}`}
              onClick={() => onSelectBoard(summary.id)}
            >
              {summary.name}
            </button>
          );
        })}
        <button type="button" className="icon-btn" title="Nouveau tableau" aria-label="Nouveau tableau" onClick={onNewBoard}>
          <PlusIcon />
        </button>
      </div>
      <div className="kanban-actions">
        {boardActions(board, indicatorsShown, onToggleIndicators, onGenerate).map(({ Icon, title, label = title, onClick, pressed }) => (
          <button
            key={label}
            type="button"
            className={`icon-btn${pressed ? ' accent' : ''}`}
            title={onClick ? title : NOT_AVAILABLE_YET}
            aria-label={label}
            aria-pressed={pressed}
            disabled={!onClick}
            onClick={onClick}
          >
            <Icon />
          </button>
        ))}
      </div>
    </header>
  );
}
