import { ListValueEditor } from './ListValueEditor.jsx';

const blurOnEnter = (event) => event.key === 'Enter' && event.currentTarget.blur();
const valueText = (value) => (value === null || value === undefined ? '' : String(value));

function NumberEditor({ label, value, onValue }) {
  const leave = (event) => {
    const field = event.currentTarget.value;
    const next = field.trim() === '' ? null : Number(field);
    if (next !== null && !Number.isFinite(next)) return;
    if (next !== value) onValue(next);
  };
  return <input type="number" step="any" aria-label={label} defaultValue={valueText(value)} onBlur={leave} onKeyDown={blurOnEnter} />;
}

function TextEditor({ label, value, onValue }) {
  const leave = (event) => {
    const field = event.currentTarget.value;
    if (field !== valueText(value)) onValue(field === '' ? null : field);
  };
  return <input type="text" aria-label={label} placeholder="Vide" defaultValue={valueText(value)} onBlur={leave} onKeyDown={blurOnEnter} />;
}

/** The editor of a property's value for its kind; each writes through `onValue`. */
export function PropertyValueEditor({ prop, kind, onValue, onNavigate }) {
  switch (kind) {
    case 'checkbox':
      return <input type="checkbox" aria-label={prop.key} checked={prop.value === true} onChange={(event) => onValue(event.target.checked)} />;
    case 'number':
      // Rebuilt when the value changes elsewhere.
      return <NumberEditor key={valueText(prop.value)} label={prop.key} value={prop.value} onValue={onValue} />;
    case 'date':
      return (
        <input
          type="date"
          aria-label={prop.key}
          value={valueText(prop.value)}
          onChange={(event) => onValue(event.target.value === '' ? null : event.target.value)}
        />
      );
    case 'list':
      return <ListValueEditor prop={prop} onValue={onValue} onNavigate={onNavigate} />;
    default:
      return <TextEditor key={valueText(prop.value)} label={prop.key} value={prop.value} onValue={onValue} />;
  }
}
