/** One card of the timeline: its label and its bar. */
import { memo, useCallback, useSyncExternalStore } from 'react';
import { boardColour } from '../../workspace/boards/boards.js';
import { getNote } from '../../workspace/notes/store.js';
import { LinkIcon } from '../../ui/icons.jsx';
import { formatShortDate, isOverdue } from '../kanban/card-dates.js';
import { GANTT_DAY_WIDTH, GANTT_LABEL_WIDTH, barSpan } from './gantt-model.js';

function GanttLabel({ card, onOpenNote }) {
  const note = card.noteId ? getNote(card.noteId) : null;
  return (
    <div className="gantt-label" style={{ width: GANTT_LABEL_WIDTH }} title={card.title}>
      {note && onOpenNote ? (
        <button type="button" className="gantt-label-link" title={`Ouvrir « ${note.title || 'Sans titre'} »`} onClick={() => onOpenNote(note.id)}>
          <LinkIcon /> {card.title}
        </button>
      ) : (
        <span className={card.done ? 'done' : undefined}>{card.title}</span>
      )}
    </div>
  );
}

/**
 * `live` is the store of the dragged bar's dates (see live-dates.js); this row reads only its own.
 * `range` is {first, last, days}; the pointer handlers receive the event and the item.
 */
export const GanttRow = memo(function GanttRow({ item, live: liveDates, range, onOpenNote, onBarPointer }) {
  const { card } = item;
  const subscribe = useCallback((listener) => liveDates.subscribe(card.id, listener), [liveDates, card.id]);
  const live = useSyncExternalStore(subscribe, () => liveDates.of(card.id));
  const start = live ? live.start : item.start;
  const end = live ? live.end : item.end;
  const stored = barSpan(item.start, item.end, range.first, range.last);
  const span = live ? barSpan(start, end, range.first, range.last) : stored;
  // A dragged bar keeps its stored left edge and is shifted on its own layer: a move repaints nothing.
  const shift = (span.left - stored.left) * GANTT_DAY_WIDTH;
  const classes = [
    'gantt-bar',
    card.done ? 'done' : '',
    isOverdue(card.due, card.done) ? 'overdue' : '',
    span.cutStart ? 'cut-start' : '',
    span.cutEnd ? 'cut-end' : '',
    live ? 'dragging' : '',
  ];
  const pointer = (event) => onBarPointer(event, item);
  return (
    <div className="gantt-row">
      <GanttLabel card={card} onOpenNote={onOpenNote} />
      <div className="gantt-track" style={{ width: range.days * GANTT_DAY_WIDTH }}>
        <div
          className={classes.filter(Boolean).join(' ')}
          style={{
            left: stored.left * GANTT_DAY_WIDTH,
            width: Math.max(GANTT_DAY_WIDTH, span.days * GANTT_DAY_WIDTH),
            transform: shift ? `translateX(${shift}px)` : undefined,
            background: boardColour(item.colColor),
          }}
          title={`${formatShortDate(start)} → ${formatShortDate(end)}`}
          data-card-id={card.id}
          onPointerDown={pointer}
          onPointerMove={pointer}
          onPointerUp={pointer}
          onPointerCancel={pointer}
          onLostPointerCapture={pointer}
        >
          <span className="gantt-bar-handle l" />
          <span className="gantt-bar-label">{card.title}</span>
          <span className="gantt-bar-handle r" />
        </div>
      </div>
    </div>
  );
});
