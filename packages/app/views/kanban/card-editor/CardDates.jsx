import { memo } from 'react';
import { parseYmd } from '../card-dates.js';

// A stored date that is no calendar date shows as an empty field rather than reaching the input.
const shownDate = (ymd) => (parseYmd(ymd) ? ymd : '');

/** Start and due dates, and the done box. */
function CardDatesBody({ card, write, setDone }) {
  const start = shownDate(card.start);
  const due = shownDate(card.due);
  return (
    <div className="kanban-editor-dates">
      <label>
        Début
        <input type="date" value={start} max={due || undefined} onChange={(event) => write({ start: event.target.value })} />
      </label>
      <label>
        Échéance
        <input type="date" value={due} min={start || undefined} onChange={(event) => write({ due: event.target.value })} />
      </label>
      <label className="kanban-editor-done">
        <input type="checkbox" checked={card.done} onChange={(event) => setDone(event.target.checked)} />
        Terminé
      </label>
    </div>
  );
}

export const CardDates = memo(CardDatesBody);
