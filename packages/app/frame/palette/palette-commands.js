import { createElement } from 'react';
import { paletteEntries } from '../commands.js';
import { shortcutLabel } from '../shortcut-match.js';

/**
 * The commands the palette offers, in their fixed order, as rows run against the frame: the note
 * commands while the active tab holds a note id, the Markdown-folder command only inside the
 * desktop shell. Shortcuts are written as this platform shows them.
 */
export function buildPaletteCommands(frame) {
  return paletteEntries(frame).map((command) => ({
    id: command.id,
    label: command.label,
    icon: createElement(command.icon),
    shortcut: command.shortcut ? shortcutLabel(command.shortcut) : undefined,
    run: () => command.run(frame),
  }));
}
