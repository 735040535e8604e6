// "Général": the display name, saved when the field is left or on Enter.
import { useState } from 'react';
import { getExplicitUserName, getOsUserName, setUserName } from '../../workspace/account/identity.js';
import { Field } from './controls.jsx';

/** The tab of the display name. */
export function GeneralTab() {
  const [name, setName] = useState(getExplicitUserName);
  const osName = getOsUserName();
  const save = () => {
    setUserName(name);
    setName(getExplicitUserName());
  };
  return (
    <>
      <p className="settings-note">
        Votre nom s'affiche auprès des collaborateurs quand la synchronisation temps réel est active. Par défaut, il est repris du{' '}
        <strong>nom de session</strong> de votre ordinateur ; vous pouvez le remplacer ci-dessous. Il reste sur cet appareil.
      </p>
      <Field caption="Nom affiché">
        <input
          type="text"
          spellCheck={false}
          value={name}
          placeholder={osName ? `${osName} (nom de session)` : 'Automatique'}
          onChange={(event) => setName(event.target.value)}
          onBlur={save}
          onKeyDown={(event) => {
            if (event.key !== 'Enter') return;
            event.preventDefault();
            save();
            event.currentTarget.blur();
          }}
        />
      </Field>
      <p className="settings-note">
        Laissez le champ vide pour revenir automatiquement au nom de session
        {osName && (
          <>
            {' ('}
            <strong>{osName}</strong>)
          </>
        )}
        .
      </p>
    </>
  );
}
