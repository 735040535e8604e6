import { memo } from 'react';
import { BOARD_COLOUR_NAMES, boardColour } from '../../../workspace/boards/boards.js';

/** The colour of a label whose name is not in the table. */
const UNKNOWN_LABEL_COLOUR = 'var(--fg-faint)';

/** The card's labels, each with its text field and remove button, then one swatch per colour to add one. */
function CardLabelsBody({ labels, write }) {
  const replaceText = (at, text) => write({ labels: labels.map((label, i) => (i === at ? { ...label, text } : label)) });
  return (
    <div className="kanban-editor-labels">
      {labels.map((label, at) => (
        <span key={at} className="kanban-label editing" style={{ background: boardColour(label.color, UNKNOWN_LABEL_COLOUR) }}>
          <input value={label.text} placeholder="étiquette" aria-label="Étiquette" onChange={(event) => replaceText(at, event.target.value)} />
          <button type="button" aria-label="Retirer l'étiquette" onClick={() => write({ labels: labels.filter((_, i) => i !== at) })}>
            ×
          </button>
        </span>
      ))}
      <span className="kanban-label-add">
        {BOARD_COLOUR_NAMES.map((name) => (
          <button
            key={name}
            type="button"
            className="kanban-swatch sm"
            style={{ background: boardColour(name) }}
            title={`Ajouter une étiquette ${name}`}
            aria-label={`Ajouter une étiquette ${name}`}
            onClick={() => write({ labels: [...labels, { color: name, text: '' }] })}
          />
        ))}
      </span>
    </div>
  );
}

export const CardLabels = memo(CardLabelsBody);
