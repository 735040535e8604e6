// GFM tables as @lezer/markdown defines them, but a paragraph's line is first searched for a pipe
// natively: the table's own test reads every line of a paragraph character by character, a
// large part of parsing a paragraph of many lines again on each keystroke.
import { Table } from '@lezer/markdown';

const [tableBlock] = Table.parseBlock;

/** The Table extension of @lezer/markdown, with its check for a table interrupting a paragraph made cheap on lines without a pipe. */
export const gfmTable = {
  ...Table,
  parseBlock: [
    {
      ...tableBlock,
      // Without any pipe the table's test answers false; with one, it decides.
      endLeaf: (cx, line, leaf) => line.text.indexOf('|', line.basePos) >= 0 && tableBlock.endLeaf(cx, line, leaf),
    },
  ],
};
