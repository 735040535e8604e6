// The formatting keys: bold, italic, strikethrough and inline code around the selection.
import { Prec } from '@codemirror/state';
import { keymap } from '@codemirror/view';
import { toggleWrap } from './toggle-wrap.js';

const wrapWith = (marker) => (view) => toggleWrap(view, marker);

/** Mod-b, Mod-i, Mod-Shift-x and Mod-Shift-c, ahead of every other key binding. */
export const formattingKeymap = Prec.high(
  keymap.of([
    { key: 'Mod-b', run: wrapWith('**') },
    { key: 'Mod-i', run: wrapWith('*') },
    { key: 'Mod-Shift-x', run: wrapWith('~~') },
    { key: 'Mod-Shift-c', run: wrapWith('`') },
  ]),
);
