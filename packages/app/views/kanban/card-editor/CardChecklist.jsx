import { memo, useState } from 'react';
import { appendChecklistItem, checklistItems, toggleChecklistItem } from '../subtasks.js';
import { percentWidth } from '../../widgets/chart-values.js';

/** The sub-tasks of the draft description: progress, a box per item, and a field that adds one. */
function CardChecklistBody({ content, writeContent }) {
  const [newItem, setNewItem] = useState('');
  const items = checklistItems(content);
  const done = items.filter((item) => item.done).length;
  const onKeyDown = (event) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    if (!newItem.trim()) return;
    writeContent(appendChecklistItem(content, newItem));
    setNewItem('');
  };
  return (
    <div className="kanban-editor-checklist">
      <div className="kanban-check-head">
        Sous-tâches{' '}
        {items.length > 0 && (
          <>
            <em>
              {done}/{items.length}
            </em>
            <div className="kanban-check-bar">
              <div style={{ width: percentWidth(done, items.length) }} />
            </div>
          </>
        )}
      </div>
      {items.map((item) => (
        <label key={item.index} className="kanban-check-item">
          <input type="checkbox" checked={item.done} onChange={() => writeContent(toggleChecklistItem(content, item.index))} />
          <span className={item.done ? 'done' : undefined}>{item.text}</span>
        </label>
      ))}
      <input
        className="kanban-check-add"
        value={newItem}
        placeholder="+ Ajouter une sous-tâche"
        aria-label="Ajouter une sous-tâche"
        onChange={(event) => setNewItem(event.target.value)}
        onKeyDown={onKeyDown}
      />
    </div>
  );
}

export const CardChecklist = memo(CardChecklistBody);
