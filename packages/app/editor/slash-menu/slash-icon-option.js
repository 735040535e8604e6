// The icon at the left of each slash option.
import { iconElement } from '../icon-element.js';
import { SLASH_COMMANDS_BY_LABEL } from './slash-commands.js';
import { SLASH_COMPLETION_TYPE } from './slash-completions.js';

const ICON_SIZE = 18;
const ICON_STROKE = 1.6;

/** The completion extension's extra option element: a slash command's icon, before the label. */
export const slashIconOption = {
  position: 20,
  render(completion) {
    if (completion.type !== SLASH_COMPLETION_TYPE) return null;
    const row = SLASH_COMMANDS_BY_LABEL.get(completion.label);
    if (!row) return null;
    const span = document.createElement('span');
    span.className = 'cm-slash-icon';
    span.setAttribute('aria-hidden', 'true');
    span.appendChild(iconElement(row.icon, ICON_SIZE, ICON_STROKE));
    return span;
  },
};
