// A large Kanban board for the benchmarks, as one Yjs update laid out as the board model stores it.
import * as Y from 'yjs';

export const BIG_BOARD_ID = 'bench-board';
const COLOURS = ['gris', 'bleu', 'vert', ''];

/** One update holding a board of `columns` × `perColumn` cards titled "Carte <column>-<index>". */
export function bigBoardUpdate(columns, perColumn) {
  const doc = new Y.Doc();
  const now = Date.now();
  doc.transact(() => {
    const board = new Y.Map();
    board.set('id', BIG_BOARD_ID);
    board.set('name', 'Banc');
    board.set('createdAt', now);
    const cols = new Y.Array();
    board.set('columns', cols);
    doc.getMap('boards').set(BIG_BOARD_ID, board);
    for (let c = 0; c < columns; c += 1) {
      const column = new Y.Map();
      column.set('id', `col-${c}`);
      column.set('title', `Colonne ${c}`);
      column.set('color', COLOURS[c % COLOURS.length]);
      const cards = new Y.Array();
      column.set('cards', cards);
      cards.push(
        Array.from({ length: perColumn }, (_, k) => {
          const card = new Y.Map();
          for (const [key, value] of Object.entries({
            id: `card-${c}-${k}`,
            title: `Carte ${c}-${k}`,
            content: k % 3 === 0 ? '- [x] Un\n- [ ] Deux\n' : `Texte de la carte ${k}, avec **du gras**.`,
            done: k % 7 === 0,
            labels: k % 2 === 0 ? [{ color: 'rouge', text: 'urgent' }] : [],
            start: '',
            due: k % 5 === 0 ? '2099-12-31' : '',
            noteId: '',
            createdAt: now,
          })) card.set(key, value);
          return card;
        }),
      );
      cols.push([column]);
    }
  });
  return Y.encodeStateAsUpdate(doc);
}
