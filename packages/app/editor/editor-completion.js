// Completion in the note editor: only the note sources, never the language's own.
import { autocompletion } from '@codemirror/autocomplete';
import { linkAndTagCompletions } from './slash-menu/link-and-tag-completions.js';
import { slashCompletions } from './slash-menu/slash-completions.js';
import { slashIconOption } from './slash-menu/slash-icon-option.js';

const MAX_RENDERED_OPTIONS = 60;

const NOTE_COMPLETION_SOURCES = [slashCompletions, linkAndTagCompletions];

/** Autocompletion with the note sources, no type icons, slash icons and at most 60 options rendered. */
export const editorCompletion = autocompletion({
  override: NOTE_COMPLETION_SOURCES,
  icons: false,
  addToOptions: [slashIconOption],
  maxRenderedOptions: MAX_RENDERED_OPTIONS,
});
