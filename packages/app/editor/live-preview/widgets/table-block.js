// The rendered form of a Markdown table inside the editor.
import { Facet } from '@codemirror/state';

export const TABLE_BLOCK_CLASS = 'cm-lp-table';

/**
 * What equips a rendered table block as it is drawn, `(view, block) => void`: so that the block
 * comes into the page whole, and the editor lays it out once.
 */
export const tableBlockEquipment = Facet.define();

/** Marks a block holding a rendered table as a table block and equips it. */
export function makeTableBlock(block, view) {
  block.classList.add(TABLE_BLOCK_CLASS);
  for (const equip of view?.state.facet(tableBlockEquipment) ?? []) equip(view, block);
}
