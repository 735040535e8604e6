// Equips each rendered table block that the live preview draws, as it draws it.
import { tableBlockEquipment } from '../live-preview/index.js';
import { equipTableBlock } from './table-tools.js';

/** The editor extension that gives rendered tables their tool bar and cell selection. */
export const tableTools = tableBlockEquipment.of(equipTableBlock);
