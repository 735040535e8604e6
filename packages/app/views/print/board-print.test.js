// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { boardPrintHtml } from './board-print.js';

const card = (fields) => ({ id: 'x', title: '', content: '', done: false, labels: [], start: '', due: '', noteId: '', ...fields });

describe('boardPrintHtml', () => {
  it('writes columns, counts, label dots, meta and excerpts, escaping every text', () => {
    const board = {
      name: 'B',
      columns: [
        {
          id: 'c1',
          title: 'À <b>faire</b>',
          color: 'bleu',
          cards: [
            card({ title: '<script>x</script>', labels: [{ color: 'rouge', text: 'r' }, { color: '', text: '?' }], due: '2026-03-05', content: '- [x] un\n- [ ] deux' }),
            card({ title: 'fini', done: true, content: 'Une *note* & plus' }),
          ],
        },
        { id: 'c2', title: 'Sans couleur', color: '', cards: [] },
      ],
    };
    const host = document.createElement('div');
    host.innerHTML = boardPrintHtml(board);
    const [first, second] = host.querySelectorAll('.print-col');
    expect(first.querySelector('h3').textContent).toBe('À <b>faire</b> 2');
    expect(first.querySelector('h3 .print-dot').style.background).toBe('rgb(76, 140, 255)');
    expect(second.querySelector('h3 .print-dot')).toBeNull();
    const [open, done] = first.querySelectorAll('.print-card');
    expect(host.querySelector('script')).toBeNull();
    expect(open.querySelector('strong').textContent).toBe('<script>x</script>');
    expect([...open.querySelectorAll('.print-dot')].map((dot) => dot.style.background)).toEqual(['rgb(224, 99, 124)', 'rgb(138, 146, 163)']);
    expect(open.querySelector('.print-card-meta').textContent).toBe('échéance 5 mars · 1/2');
    expect(done.getAttribute('style')).toBe('opacity:.55');
    expect(done.querySelector('strong').getAttribute('style')).toBe('text-decoration:line-through');
    expect(done.querySelector('.print-card-meta')).toBeNull();
    expect(done.querySelector('.print-card-body').textContent).toBe('Une note & plus');
  });
});
