// "Apparence": every preference applied at each click or slider move.
import { EDITOR_WIDTH_RANGE, FONT_SIZE_RANGE, setPrefs, usePrefs } from '../prefs.js';
import { Field, Segmented } from './controls.jsx';

const CHOICES = [
  { field: 'theme', caption: 'Thème', options: [['light', 'Clair'], ['dark', 'Sombre'], ['system', 'Système']] },
  { field: 'fontFamily', caption: "Police de l'éditeur", options: [['sans', 'Sans'], ['serif', 'Serif'], ['mono', 'Mono']] },
];
const LATER_CHOICES = [
  { field: 'density', caption: "Densité d'affichage", options: [['comfortable', 'Confortable'], ['compact', 'Compacte']] },
  { field: 'showMdExtension', caption: 'Extension .md des notes', options: [[true, 'Afficher'], [false, 'Masquer']] },
];
const SLIDERS = [
  { field: 'fontSize', caption: 'Taille du texte ', unit: ' px', range: FONT_SIZE_RANGE },
  { field: 'editorWidth', caption: "Largeur d'édition ", unit: ' caractères', range: EDITOR_WIDTH_RANGE },
];

/** The tab of the appearance preferences. */
export function AppearanceTab() {
  const prefs = usePrefs();
  const choice = ({ field, caption, options }) => (
    <Segmented key={field} caption={caption} options={options} value={prefs[field]} onChange={(value) => setPrefs({ [field]: value })} />
  );
  return (
    <>
      {CHOICES.map(choice)}
      {SLIDERS.map(({ field, caption, unit, range }) => (
        <Field
          key={field}
          caption={
            <>
              {caption}
              <em>
                {prefs[field]}
                {unit}
              </em>
            </>
          }
        >
          <input
            type="range"
            min={range.min}
            max={range.max}
            step={1}
            value={prefs[field]}
            onChange={(event) => setPrefs({ [field]: Number(event.target.value) })}
          />
        </Field>
      ))}
      {LATER_CHOICES.map(choice)}
    </>
  );
}
