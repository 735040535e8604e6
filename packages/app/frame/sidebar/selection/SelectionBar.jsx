import { TrashIcon } from '../../../ui/icons.jsx';
import { selectionCountLabel } from '../count-wording.js';

/** What is selected, with the buttons to clear the selection and to delete it. */
export function SelectionBar({ folders, notes, onClear, onDelete }) {
  const label = selectionCountLabel(folders, notes);
  return (
    <div className="selection-bar">
      <span className="sel-count" title={label}>
        {label}
      </span>
      <span className="spacer" />
      <button type="button" className="sel-btn" title="Désélectionner (Échap)" onClick={onClear}>
        Désélectionner
      </button>
      <button type="button" className="sel-btn danger" title="Supprimer la sélection (Suppr)" onClick={onDelete}>
        <TrashIcon width={13} /> Supprimer
      </button>
    </div>
  );
}
