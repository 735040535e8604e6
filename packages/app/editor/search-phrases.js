// The French texts of the editor's search panel, its announcements and its go-to-line dialog.
import { EditorState } from '@codemirror/state';

/** CodeMirror's search phrases, by their English keys ("$" stands for a number). */
export const SEARCH_PHRASES = {
  Find: 'Rechercher',
  Replace: 'Remplacer par',
  next: 'Suivant',
  previous: 'Précédent',
  all: 'Tout sélectionner',
  'match case': 'Respecter la casse',
  regexp: 'Expression régulière',
  'by word': 'Mot entier',
  replace: 'Remplacer',
  'replace all': 'Tout remplacer',
  close: 'Fermer',
  'current match': 'Occurrence actuelle',
  'on line': 'à la ligne',
  'replaced match on line $': 'Occurrence remplacée à la ligne $',
  'replaced $ matches': 'Occurrences remplacées : $',
  'Go to line': 'Aller à la ligne',
  go: 'Aller',
};

/** The search panel in French. */
export const searchPhrases = EditorState.phrases.of(SEARCH_PHRASES);
