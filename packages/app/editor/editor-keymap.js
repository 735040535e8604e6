// The editor's keys after the formatting keys: undo through the shared text, bracket pairs,
// CodeMirror's defaults, search, completion and Tab indentation.
import { closeBracketsKeymap, completionKeymap } from '@codemirror/autocomplete';
import { defaultKeymap, indentWithTab } from '@codemirror/commands';
import { searchKeymap } from '@codemirror/search';
import { keymap } from '@codemirror/view';
import { yUndoManagerKeymap } from 'y-codemirror.next';

/** One keymap: undo/redo, closing brackets, defaults, search, completion, Tab and Shift-Tab. */
export const editorKeymap = keymap.of([
  ...yUndoManagerKeymap,
  ...closeBracketsKeymap,
  ...defaultKeymap,
  ...searchKeymap,
  ...completionKeymap,
  indentWithTab,
]);
