/** The board tabs and the board's actions above the columns. */
import { NOT_AVAILABLE_YET } from '../../actions/note-actions.js';
import { ChartColumnIcon, PencilIcon, PlusIcon, PrinterIcon, SparklesIcon, TrashIcon } from '../../ui/icons.jsx';
import { tabKeyTarget } from '../../ui/tab-keys.js';
import { askDeleteBoard, askRenameBoard } from './board-questions.js';
import { printBoard } from '../print/board-print.js';

// Built once: React skips an element it is given again, so the icons are not drawn again with the header.
const ICON = {
  indicators: <ChartColumnIcon />,
  generate: <SparklesIcon />,
  rename: <PencilIcon />,
  print: <PrinterIcon />,
  remove: <TrashIcon />,
  newBoard: <PlusIcon />,
};

/** The board's actions in order; one without `onClick` is not built yet and stays disabled. */
function boardActions(board, indicatorsShown, onToggleIndicators, onGenerate) {
  return [
    { icon: ICON.indicators, title: 'Afficher / masquer les indicateurs', label: 'Indicateurs', onClick: onToggleIndicators, pressed: indicatorsShown },
    { icon: ICON.generate, title: "Générer avec l'IA", onClick: onGenerate },
    { icon: ICON.rename, title: 'Renommer le tableau', onClick: () => askRenameBoard(board) },
    { icon: ICON.print, title: 'Exporter en PDF', onClick: () => printBoard(board) },
    { icon: ICON.remove, title: 'Supprimer le tableau', onClick: () => askDeleteBoard(board) },
  ];
}

/** Selects the board that a key moves to among the tabs and puts the focus on its tab. */
function onBoardTabKeyDown(event, boards, index, onSelectBoard) {
  const target = tabKeyTarget(event.key, index, boards.length);
  if (target === null) return;
  event.preventDefault();
  onSelectBoard(boards[target].id);
  event.currentTarget.parentElement.children[target]?.focus();
}

export function KanbanHeader({ boards, board, indicatorsShown, onToggleIndicators, onSelectBoard, onNewBoard, onGenerate }) {
  return (
    <header className="kanban-header">
      <div className="kanban-boards-bar">
        <div className="kanban-boards" role="tablist" aria-label="Tableaux">
          {boards.map((summary, index) => {
            const active = summary.id === board.id;
            return (
              <button
                key={summary.id}
                type="button"
                role="tab"
                aria-selected={active}
                tabIndex={active ? 0 : -1}
                className={`kanban-tab${active ? ' active' : ''}`}
                onClick={() => onSelectBoard(summary.id)}
                onKeyDown={(event) => onBoardTabKeyDown(event, boards, index, onSelectBoard)}
              >
                {summary.name}
              </button>
            );
          })}
        </div>
        <button type="button" className="icon-btn" title="Nouveau tableau" aria-label="Nouveau tableau" onClick={onNewBoard}>
          {ICON.newBoard}
        </button>
      </div>
      <div className="kanban-actions">
        {boardActions(board, indicatorsShown, onToggleIndicators, onGenerate).map(({ icon, title, label = title, onClick, pressed }) => (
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
            {icon}
          </button>
        ))}
      </div>
    </header>
  );
}
