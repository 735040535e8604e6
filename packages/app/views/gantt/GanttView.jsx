// The timeline of every dated Kanban card; dragging a bar moves the card in time or resizes it.
import { Fragment, useCallback, useMemo, useRef, useState } from 'react';
import { listBoards, updateCard, useBoardsVersion } from '../../workspace/boards/boards.js';
import { GanttIcon, PrinterIcon } from '../../ui/icons.jsx';
import { diffDays, todayYmd } from '../kanban/card-dates.js';
import { ALL_BOARDS, GANTT_DAY_WIDTH, GANTT_LABEL_WIDTH, dragMode, draggedDates, ganttBlocks, ganttItems, ganttRange } from './gantt-model.js';
import { printGantt } from './gantt-print.js';
import { GanttAxis } from './GanttAxis.jsx';
import { GanttRow } from './GanttRow.jsx';
import { createLiveDates } from './live-dates.js';
import { ViewHeading } from '../../ui/ViewHeading.jsx';

function GanttEmpty() {
  return (
    <div className="empty-state">
      <div className="empty-card">
        <GanttIcon width={44} height={44} />
        <h1>Diagramme de Gantt</h1>
        <p>
          Donnez une <strong>date de début</strong> et/ou une <strong>échéance</strong> à vos cartes Kanban : elles apparaîtront ici sur une
          frise. Glissez les barres pour ajuster les dates.
        </p>
      </div>
    </div>
  );
}

/** Pointer handling of the bars: the drag lives in a ref, only the dragged bar's row re-renders. */
function useBarDrag() {
  const dragRef = useRef(null);
  const [live] = useState(createLiveDates);

  const end = useCallback(
    (write) => {
      const drag = dragRef.current;
      dragRef.current = null;
      live.set(null);
      if (!drag || !write) return;
      // Written when the card's stored dates differ from the bar's: after a travel, or after a
      // plain click on a bar drawn from one date, which gets the other set to the same day.
      if (drag.start !== drag.storedStart || drag.end !== drag.storedDue) {
        updateCard(drag.boardId, drag.colId, drag.cardId, { start: drag.start, due: drag.end });
      }
    },
    [live],
  );

  const onBarPointer = useCallback(
    (event, item) => {
      const drag = dragRef.current;
      switch (event.type) {
        case 'pointerdown': {
          if (event.button !== 0 || drag) return;
          const bar = event.currentTarget;
          const box = bar.getBoundingClientRect();
          dragRef.current = {
            boardId: item.boardId,
            colId: item.colId,
            cardId: item.card.id,
            mode: dragMode(event.clientX - box.left, box.width),
            origStart: item.start,
            origEnd: item.end,
            storedStart: item.card.start,
            storedDue: item.card.due,
            start: item.start,
            end: item.end,
            startX: event.clientX,
            pointerId: event.pointerId,
          };
          live.set({ cardId: item.card.id, start: item.start, end: item.end });
          bar.setPointerCapture?.(event.pointerId);
          event.preventDefault();
          return;
        }
        case 'pointermove': {
          if (!drag || event.pointerId !== drag.pointerId) return;
          const dates = draggedDates(drag, event.clientX - drag.startX);
          if (dates.start === drag.start && dates.end === drag.end) return;
          drag.start = dates.start;
          drag.end = dates.end;
          live.set({ cardId: drag.cardId, ...dates });
          return;
        }
        case 'pointerup':
          if (drag && event.pointerId === drag.pointerId) end(true);
          return;
        default:
          // pointercancel, or the capture lost before the release: nothing is written.
          if (drag && event.pointerId === drag.pointerId) end(false);
      }
    },
    [end, live],
  );
  return { live, onBarPointer };
}

/** The view "gantt". */
export function GanttView({ onOpenNote }) {
  const version = useBoardsVersion();
  const [filter, setFilter] = useState(ALL_BOARDS);
  const { live, onBarPointer } = useBarDrag();
  const boards = listBoards();
  const shownFilter = filter === ALL_BOARDS || boards.some((board) => board.id === filter) ? filter : ALL_BOARDS;
  // Recomputed on every change of the boards map, not on every pointer move of a drag.
  const items = useMemo(() => ganttItems(shownFilter), [version, shownFilter]);
  const today = todayYmd();
  const range = useMemo(() => ganttRange(items, today), [items, today]);
  const separated = shownFilter === ALL_BOARDS && boards.length > 1;
  const blocks = useMemo(() => ganttBlocks(items, separated), [items, separated]);
  const todayX = GANTT_LABEL_WIDTH + diffDays(range.first, today) * GANTT_DAY_WIDTH + GANTT_DAY_WIDTH / 2;

  return (
    <main className="gantt-view">
      <ViewHeading>Diagramme de Gantt</ViewHeading>
      <header className="gantt-header">
        <div className="gantt-title">
          <GanttIcon /> Gantt
        </div>
        <div className="gantt-actions">
          {boards.length > 1 && (
            <select className="gantt-filter" aria-label="Tableau" value={shownFilter} onChange={(event) => setFilter(event.target.value)}>
              <option value={ALL_BOARDS}>Tous les tableaux</option>
              {boards.map((board) => (
                <option key={board.id} value={board.id}>
                  {board.name}
                </option>
              ))}
            </select>
          )}
          {items.length > 0 && (
            <button type="button" className="icon-btn" title="Exporter en PDF" aria-label="Exporter en PDF" onClick={() => printGantt(items)}>
              <PrinterIcon />
            </button>
          )}
        </div>
      </header>
      {items.length === 0 ? (
        <GanttEmpty />
      ) : (
        <div className="gantt-scroll">
          <div className="gantt-grid" style={{ width: GANTT_LABEL_WIDTH + range.days * GANTT_DAY_WIDTH }}>
            <GanttAxis first={range.first} days={range.days} today={today} />
            {blocks.map((block) => (
              // Each block carries its piece of the today line, so that the sticky labels, in the same layer order, stay above it.
              <div key={block.key} className="gantt-block" style={{ containIntrinsicSize: `auto ${block.height}px` }}>
                <div className="gantt-today-line" style={{ left: todayX }} />
                {block.rows.map(({ item, separator }) => (
                  <Fragment key={`${item.boardId}/${item.card.id}`}>
                    {separator && <div className="gantt-board-sep">{item.boardName}</div>}
                    <GanttRow item={item} live={live} range={range} onOpenNote={onOpenNote} onBarPointer={onBarPointer} />
                  </Fragment>
                ))}
              </div>
            ))}
          </div>
        </div>
      )}
    </main>
  );
}
