// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { renderMarkdown } from '../../markdown/renderer.js';
import { cellText, clearCellSelection, currentCellSelection, selectTableCells } from './cell-selection.js';

const SOURCE = ['| Nom | Ville |', '|---|---|', '| Ana | Lyon |', '| Bob | a\\|b |', '| Cid | *Metz* |'].join('\n');

function renderedTable() {
  const wrap = document.createElement('div');
  wrap.innerHTML = renderMarkdown(SOURCE);
  document.body.append(wrap);
  return { wrap, table: wrap.querySelector('table') };
}

afterEach(() => {
  clearCellSelection();
  document.body.innerHTML = '';
});

describe('a cell selection of a rendered table', () => {
  it.each([
    ['one header cell: its text alone', [0, 0], [0, 0], 'Nom', 'Nom'],
    ['one body cell: its text, "|" as written', [2, 1], [2, 1], 'a|b', 'a|b'],
    [
      'body rows: the header row first, then the rows, "|" escaped',
      [3, 1],
      [2, 0],
      '| Nom | Ville |\n| --- | --- |\n| Bob | a\\|b |\n| Cid | Metz |',
      '<table><thead><tr><th>Nom</th><th>Ville</th></tr></thead><tbody><tr><td>Bob</td><td>a|b</td></tr><tr><td>Cid</td><td><em>Metz</em></td></tr></tbody></table>',
    ],
    [
      'from the header row down: the header row once',
      [0, 1],
      [1, 1],
      '| Ville |\n| --- |\n| Lyon |',
      '<table><thead><tr><th>Ville</th></tr></thead><tbody><tr><td>Lyon</td></tr></tbody></table>',
    ],
  ])('%s', (_, [ar, ac], [hr, hc], text, html) => {
    const { wrap, table } = renderedTable();
    const selection = selectTableCells(wrap, table, { r: ar, c: ac }, { r: hr, c: hc });
    expect(selection.text).toBe(text);
    expect(selection.html).toBe(html);
    expect(currentCellSelection()).toBe(selection);
    const rows = Math.abs(ar - hr) + 1;
    const columns = Math.abs(ac - hc) + 1;
    expect(wrap.querySelectorAll('.is-cell-selected').length).toBe(rows * columns);
    expect(wrap.classList.contains('has-cell-selection')).toBe(true);
    expect(document.documentElement.classList.contains('cell-select-mode')).toBe(true);
  });

  it('clearing removes every mark and forgets it', () => {
    const { wrap, table } = renderedTable();
    selectTableCells(wrap, table, { r: 1, c: 0 }, { r: 2, c: 1 });
    clearCellSelection();
    expect(currentCellSelection()).toBeNull();
    expect(wrap.querySelector('.is-cell-selected')).toBeNull();
    expect(wrap.classList.contains('has-cell-selection')).toBe(false);
    expect(document.documentElement.classList.contains('cell-select-mode')).toBe(false);
  });

  it('cellText folds line breaks and the blanks around them', () => {
    const cell = document.createElement('td');
    cell.textContent = '  un \n  deux\n\ntrois ';
    expect(cellText(cell)).toBe('un deux trois');
  });
});
