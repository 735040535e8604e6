import { useState } from 'react';
import { isWikiLink, propertyKind } from '../../workspace/notes/frontmatter.js';
import { CloseIcon, LinkIcon } from '../../ui/icons.jsx';
import { PROPERTY_TYPE_ICONS } from './property-kinds.js';
import { PropertyNameField } from './PropertyNameField.jsx';
import { PropertyValueEditor } from './PropertyValueEditor.jsx';

const blurOnEnter = (event) => event.key === 'Enter' && event.currentTarget.blur();

/** One property: its type icon, its name, its value editor and its remove button. */
export function PropertyRow({ prop, onValue, onRename, onRemove, onNavigate }) {
  const kind = propertyKind(prop.value);
  const links = kind === 'list' && prop.value.length > 0 && prop.value.every(isWikiLink);
  const Icon = links ? LinkIcon : PROPERTY_TYPE_ICONS[kind];
  const [name, setName] = useState(prop.key);
  const [problem, setProblem] = useState(null);

  const rename = () => {
    if (name.trim() === prop.key) return;
    const refused = onRename(name);
    if (refused) {
      setProblem(refused);
      setName(prop.key);
    }
  };

  return (
    <div className="props-row">
      <span className="props-icon" title={`Type : ${kind}`}>
        <Icon />
      </span>
      <PropertyNameField
        value={name}
        problem={problem}
        onChange={(typed) => {
          setName(typed);
          setProblem(null);
        }}
        onBlur={rename}
        onKeyDown={blurOnEnter}
      />
      <div className="props-value">
        <PropertyValueEditor prop={prop} kind={kind} onValue={onValue} onNavigate={onNavigate} />
      </div>
      <button type="button" className="icon-btn props-remove" title="Retirer la propriété" aria-label="Retirer" onClick={onRemove}>
        <CloseIcon />
      </button>
    </div>
  );
}
