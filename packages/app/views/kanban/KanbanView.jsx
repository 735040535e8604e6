/** The view "kanban": one board at a time, chosen among tabs, with its columns and cards. */
import { useEffect, useState } from 'react';
import { getBoard, listBoards } from '../../workspace/boards/boards.js';
import { useBoardsVersion } from '../../workspace/changes/hooks.js';
import { askNewBoard } from './board-questions.js';
import { chooseBoard, readLastBoard, writeLastBoard } from './board-choice.js';
import { CardEditor } from './CardEditor.jsx';
import { KanbanBoard } from './KanbanBoard.jsx';
import { KanbanEmpty } from './KanbanEmpty.jsx';
import { KanbanHeader } from './KanbanHeader.jsx';
import { KanbanIndicators } from './KanbanIndicators.jsx';
import { KanbanAiDialog } from './ai/KanbanAiDialog.jsx';
import { ViewHeading } from '../../ui/ViewHeading.jsx';

export function KanbanView({ onOpenNote, onOpenSettings }) {
  useBoardsVersion();
  const [selectedId, setSelectedId] = useState(readLastBoard);
  const [indicatorsShown, setIndicatorsShown] = useState(true);
  const [draft, setDraft] = useState(null);
  // The board shown when the generation dialog opened (null from the empty view), or false while it is closed.
  const [generatingFor, setGeneratingFor] = useState(false);
  const boards = listBoards();
  const shownId = chooseBoard(selectedId, boards);
  const board = shownId === null ? null : getBoard(shownId);

  // With no board at all the choice is kept: the stored boards may not have loaded yet.
  useEffect(() => {
    if (shownId !== null && shownId !== selectedId) setSelectedId(shownId);
  }, [shownId, selectedId]);
  useEffect(() => {
    if (selectedId !== null) writeLastBoard(selectedId);
  }, [selectedId]);

  const newBoard = async () => {
    const id = await askNewBoard();
    if (id !== null) setSelectedId(id);
  };
  const selectBoard = (id) => {
    setDraft(null);
    setSelectedId(id);
  };
  const openGeneration = () => setGeneratingFor(board?.id ?? null);
  // Keyed, so that the dialog stays the same when the view goes from empty to a board meanwhile.
  const generationDialog = generatingFor !== false && (
    <KanbanAiDialog
      key="kanban-ai"
      activeBoardId={generatingFor}
      onCreated={selectBoard}
      onClose={() => setGeneratingFor(false)}
      onOpenSettings={
        onOpenSettings &&
        ((tab) => {
          setGeneratingFor(false);
          onOpenSettings(tab);
        })
      }
    />
  );

  if (!board) {
    return (
      <main className="kanban-view">
        <KanbanEmpty onNewBoard={newBoard} onGenerate={openGeneration} />
        {generationDialog}
      </main>
    );
  }
  return (
    <main className="kanban-view">
      <ViewHeading>Tableaux Kanban</ViewHeading>
      <KanbanHeader
        boards={boards}
        board={board}
        indicatorsShown={indicatorsShown}
        onToggleIndicators={() => setIndicatorsShown((shown) => !shown)}
        onSelectBoard={selectBoard}
        onNewBoard={newBoard}
        onGenerate={openGeneration}
      />
      {indicatorsShown && <KanbanIndicators key={board.id} board={board} />}
      <KanbanBoard
        board={board}
        onOpenNote={onOpenNote}
        onOpenCard={(colId, card) => setDraft({ boardId: board.id, colId, cardId: card.id, title: card.title, content: card.content })}
      />
      {draft?.boardId === board.id && <CardEditor board={board} draft={draft} onClose={() => setDraft(null)} onOpenNote={onOpenNote} />}
      {generationDialog}
    </main>
  );
}
