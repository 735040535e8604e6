// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { GANTT_PRINT_LABEL_LENGTH, GANTT_PRINT_TRACK_WIDTH, ganttPrintHtml } from './gantt-print.js';

const card = (title, done = false) => ({ id: title, title, done });
const row = (title, start, end, colColor = '', done = false) => ({ boardId: 'b', colId: 'c', colColor, card: card(title, done), start, end });

function parse(html) {
  const host = document.createElement('div');
  host.innerHTML = html;
  return host;
}

describe('ganttPrintHtml', () => {
  it('spreads 20 days and their margins over the track, the last bar ending inside it', () => {
    const html = ganttPrintHtml([row('début', '2026-03-01', '2026-03-03', 'vert'), row('fin', '2026-03-15', '2026-03-20', 'rouge', true)], '2026-03-10');
    const host = parse(html);
    const perDay = GANTT_PRINT_TRACK_WIDTH / 23;
    const bars = [...host.querySelectorAll('.gp-bar')].map((bar) => bar.getAttribute('style'));
    expect(bars[0]).toBe(`left:${perDay.toFixed(1)}px;width:${(3 * perDay).toFixed(1)}px;background:#3e8e5a`);
    expect(bars[1]).toBe(`left:${(15 * perDay).toFixed(1)}px;width:${(6 * perDay).toFixed(1)}px;background:#e0637c;opacity:.5`);
    expect(21 * perDay).toBeLessThanOrEqual(GANTT_PRINT_TRACK_WIDTH);
    expect(host.querySelector('.gp-caption').textContent).toBe('28 févr. → 22 mars');
  });

  it('escapes titles and takes colours only from the table', () => {
    const host = parse(ganttPrintHtml([row('<img src=x onerror=alert(1)>"', '2026-03-01', '2026-03-02', 'red;background:url(x)')], '2026-03-01'));
    expect(host.querySelector('img')).toBeNull();
    expect(host.querySelector('.gp-label').textContent).toBe('<img src=x onerror=alert(1)>"');
    expect(host.querySelector('.gp-bar').style.background).toBe('rgb(76, 140, 255)');
  });

  it.each([
    ['a short title whole', 'Revue', 'Revue'],
    ['a title of one long word cut to the label length', 'W'.repeat(200_000), 'W'.repeat(GANTT_PRINT_LABEL_LENGTH)],
    ['a cut that never splits a character', `${'a'.repeat(GANTT_PRINT_LABEL_LENGTH - 1)}😀${'b'.repeat(50)}`, 'a'.repeat(GANTT_PRINT_LABEL_LENGTH - 1)],
  ])('labels a row with %s', (_name, title, label) => {
    const host = parse(ganttPrintHtml([row(title, '2026-03-01', '2026-03-02')], '2026-03-01'));
    expect(host.querySelector('.gp-label').textContent).toBe(label);
  });
});
