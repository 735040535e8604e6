// Completion in the note editor: only the note sources, never the language's own.
import { autocompletion } from '@codemirror/autocomplete';

const MAX_RENDERED_OPTIONS = 60;

// slot: slashCompletions and linkAndTagCompletions, with slashIconOption on each option
const NOTE_COMPLETION_SOURCES = [];

/** Autocompletion with the note sources, no type icons and at most 60 options rendered. */
export const editorCompletion = autocompletion({
  override: NOTE_COMPLETION_SOURCES,
  icons: false,
  maxRenderedOptions: MAX_RENDERED_OPTIONS,
});
