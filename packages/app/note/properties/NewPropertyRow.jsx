import { useState } from 'react';
import { CloseIcon } from '../../ui/icons.jsx';
import { NEW_PROPERTY_TYPES, PROPERTY_TYPE_ICONS } from './property-kinds.js';
import { PropertyNameField } from './PropertyNameField.jsx';

/** The row where a property is named and typed before it is added; `onSubmit` answers why a name is refused. */
export function NewPropertyRow({ onSubmit, onCancel }) {
  const [name, setName] = useState('');
  const [type, setType] = useState('text');
  const [problem, setProblem] = useState(null);
  const Icon = PROPERTY_TYPE_ICONS[type];
  const submit = () => setProblem(onSubmit(name, type));

  return (
    <div className="props-row props-row-new">
      <span className="props-icon">
        <Icon />
      </span>
      <PropertyNameField
        value={name}
        problem={problem}
        placeholder="Nom de la propriété"
        autoFocus
        onChange={(typed) => {
          setName(typed);
          setProblem(null);
        }}
        onKeyDown={(event) => {
          if (event.key === 'Enter') {
            event.preventDefault();
            submit();
          } else if (event.key === 'Escape') {
            event.stopPropagation();
            onCancel();
          }
        }}
      />
      <div className="props-value props-new-type">
        <select aria-label="Type de la propriété" value={type} onChange={(event) => setType(event.target.value)}>
          {NEW_PROPERTY_TYPES.map(([value, label]) => (
            <option key={value} value={value}>
              {label}
            </option>
          ))}
        </select>
        <button type="button" className="ghost-btn sm" onClick={submit}>
          Ajouter
        </button>
      </div>
      <button type="button" className="icon-btn props-remove" title="Annuler" aria-label="Annuler" onClick={onCancel}>
        <CloseIcon />
      </button>
    </div>
  );
}
