// The formatting keys: bold, italic, strikethrough and inline code around the selection.
import { Prec } from '@codemirror/state';
import { keymap } from '@codemirror/view';
import { toggleWrap } from './toggle-wrap.js';

const FORMATTING_KEYS = [
  ['b', '**'],
  ['i', '*'],
  ['Shift-x', '~~'],
  ['Shift-c', '`'],
];

/**
 * Mod-b, Mod-i, Mod-Shift-x and Mod-Shift-c, ahead of every other key binding; Meta works
 * as well as Control off macOS.
 */
export const formattingKeymap = Prec.high(
  keymap.of(
    FORMATTING_KEYS.flatMap(([key, marker]) => {
      const run = (view) => toggleWrap(view, marker);
      return [
        { key: `Mod-${key}`, run },
        { key: `Meta-${key}`, run },
      ];
    }),
  ),
);
