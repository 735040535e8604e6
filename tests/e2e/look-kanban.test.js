import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { fitsOnOneLine } from '../../packages/app/ui/text-fit.js';
import { card, cardRecord, foreignBoardScript, openKanban, rawArray, rawMap } from './support/kanban.js';

/** The page's fixed clock: which cards are due soon or overdue does not hang on the day of the run. */
const NOW = new Date(2026, 2, 10, 12);

/** A local date `offset` days from the page's today, as the board stores dates. */
function ymd(offset) {
  const date = new Date(NOW);
  date.setDate(date.getDate() + offset);
  return `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, '0')}-${String(date.getDate()).padStart(2, '0')}`;
}

/** One board with a card due tomorrow, an overdue card, a done card and an empty column. */
const lookBoard = foreignBoardScript((boards) => {
  const cards = rawArray([
    cardRecord('Bientôt due', { due: ymd(1) }),
    cardRecord('En retard', { due: ymd(-3) }),
    cardRecord('Finie', { done: true, due: ymd(-3) }),
  ]);
  const columns = rawArray([
    rawMap({ id: 'col-a', title: 'À faire', color: 'bleu', cards }),
    rawMap({ id: 'col-b', title: 'Vide', color: '', cards: rawArray([]) }),
  ]);
  boards.set('board-look', rawMap({ id: 'board-look', name: 'Apparence', createdAt: 1, columns }));
});

/** An init script: `window.__rgba(colour)` paints a colour on one pixel and reads it back, so that
 * oklch, oklab and rgb forms of one colour compare equal. */
function installColourReader() {
  const canvas = document.createElement('canvas');
  canvas.width = 1;
  canvas.height = 1;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  window.__rgba = (colour) => {
    context.clearRect(0, 0, 1, 1);
    context.fillStyle = colour;
    context.fillRect(0, 0, 1, 1);
    return [...context.getImageData(0, 0, 1, 1).data].join(',');
  };
}

/** In the page: the colour of a token, drawn through a probe element. */
function tokenColour(token) {
  const probe = document.createElement('span');
  probe.style.color = `var(${token})`;
  document.body.append(probe);
  const colour = window.__rgba(getComputedStyle(probe).color);
  probe.remove();
  return colour;
}

/** In the page: the card's box shadow with its animation paused at `at` ms (null: as it is). */
function ringAt([selector, at]) {
  const node = document.querySelector(selector);
  const animations = node.getAnimations();
  for (const animation of animations) {
    animation.pause();
    animation.currentTime = at;
  }
  const style = getComputedStyle(node);
  const [, colour, geometry] = style.boxShadow.match(/^(.*\)) (.*)$/);
  return {
    animation: style.animationName,
    duration: style.animationDuration,
    iterations: style.animationIterationCount,
    shadow: `${window.__rgba(colour)} ${geometry}`,
  };
}

describe('the look of the board', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
    await browser.context.clock.setFixedTime(NOW);
  });
  after(() => browser?.close());

  for (const theme of ['light', 'dark']) {
    it(`draws the due-soon and overdue rings, the tiles' tones and a zero bar (${theme})`, async () => {
      const app = await browser.openApp({ init: [lookBoard, installColourReader] });
      const { page } = app;
      await openKanban(page);
      await page.evaluate((value) => {
        document.documentElement.dataset.theme = value;
      }, theme);
      await page.getByRole('tab', { name: 'Apparence', selected: true }).waitFor();
      const colour = (token) => page.evaluate(tokenColour, token);
      const warn = await colour('--warn');
      const danger = await colour('--danger');

      await card(page, 'Bientôt due').and(page.locator('.due-soon')).waitFor();
      await card(page, 'En retard').and(page.locator('.overdue')).waitFor();
      const rings = [
        // [card, paused at ms, animation, ring]
        ['.kanban-card.due-soon', 0, 'cardPulse', `${warn} 0px 0px 0px 1.5px`],
        ['.kanban-card.due-soon', 750, 'cardPulse', `${warn} 0px 0px 0px 3px`],
        ['.kanban-card.overdue', 0, 'none', `${danger} 0px 0px 0px 1.5px`],
      ];
      for (const [selector, at, animation, shadow] of rings) {
        const ring = await page.evaluate(ringAt, [selector, at]);
        assert.equal(ring.animation, animation, selector);
        assert.equal(ring.shadow, shadow, `${selector} at ${at} ms`);
        if (animation !== 'none') assert.deepEqual([ring.duration, ring.iterations], ['1.5s', 'infinite']);
      }

      const strip = page.locator('.kanban-kpi');
      await strip.waitFor();
      const tile = (label) => strip.locator('.stat-tile', { has: page.locator('.stat-tile-label', { hasText: new RegExp(`^${label}$`) }) });
      const edge = await colour('--border-1');
      const tiles = [
        // [label, tone, left edge, value colour]
        ['Cartes', 'neutral', edge, await colour('--fg-strong')],
        ['Bientôt', 'warn', warn, warn],
        ['En retard', 'danger', danger, danger],
        ['Terminées', 'ok', await colour('--ok'), await colour('--ok')],
      ];
      for (const [label, tone, left, value] of tiles) {
        const look = await tile(label).evaluate((node) => {
          const style = getComputedStyle(node);
          return {
            className: node.className.replace(/ pulse$/, ''),
            left: window.__rgba(style.borderLeftColor),
            top: window.__rgba(style.borderTopColor),
            widths: [style.borderTopWidth, style.borderRightWidth, style.borderBottomWidth, style.borderLeftWidth],
            value: window.__rgba(getComputedStyle(node.querySelector('.stat-tile-value')).color),
          };
        });
        assert.equal(look.className, `stat-tile tone-${tone}`);
        assert.equal(look.left, left, `${label}: left edge`);
        assert.equal(look.top, edge, `${label}: the other edges stay hairlines`);
        assert.deepEqual(look.widths, ['1px', '1px', '1px', '1px'], `${label}: border widths`);
        assert.equal(look.value, value, `${label}: value`);
      }

      const zero = strip.locator('.barchart-row', { hasText: 'Vide' }).locator('.barchart-bar');
      assert.equal((await zero.boundingBox()).width, 3, 'a zero bar still shows a sliver');
      assert.deepEqual(app.errors, []);
      await app.close();
    });
  }
});

/** The most characters `ch` a text can repeat and still be judged to fit. */
function longestFitting(ch, fontPx, widthPx) {
  let count = 0;
  while (fitsOnOneLine(ch.repeat(count + 1), fontPx, widthPx)) count += 1;
  return ch.repeat(count);
}

// Wide, capital, small, digit, accented, narrow and non-Latin characters.
const FIT_CHARACTERS = ['W', 'O', 'm', 'n', '8', 'é', 'i', '漢'];
const LONG_TEXT = 'Une étiquette bien trop longue pour sa pastille';

/** A column per character, titled with the longest title judged to fit, its card holding the longest such label. */
const FIT_TITLES = FIT_CHARACTERS.map((ch) => longestFitting(ch, 14, 120));
const FIT_LABELS = FIT_CHARACTERS.map((ch) => longestFitting(ch, 10.5, 126));
const fitBoard = foreignBoardScript((boards) => {
  const columns = FIT_TITLES.map((title, i) =>
    rawMap({ id: `col-${i}`, title, color: '', cards: rawArray([cardRecord(`card-${i}`, { labels: [{ color: 'bleu', text: FIT_LABELS[i] }] })]) }),
  );
  columns.push(rawMap({ id: 'col-long', title: LONG_TEXT, color: '', cards: rawArray([cardRecord('card-long', { labels: [{ color: 'vert', text: LONG_TEXT }] })]) }));
  boards.set('board-fit', rawMap({ id: 'board-fit', name: 'Largeurs', createdAt: 1, columns: rawArray(columns) }));
});

/** In the page: each one-line text box of the board with whether it is left unclipped and whether its text overflows it. */
function oneLineBoxes() {
  return [...document.querySelectorAll('.kanban-col-title, .kanban-label, .barchart-label')].map((node) => {
    const range = document.createRange();
    range.selectNodeContents(node);
    const style = getComputedStyle(node);
    const content = node.getBoundingClientRect().width - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    return {
      text: node.textContent,
      unclipped: node.classList.contains('fits-line'),
      overflow: style.overflow,
      ellipsis: style.textOverflow === 'ellipsis',
      overflows: range.getBoundingClientRect().width > content + 0.5,
    };
  });
}

describe('one-line texts of the board', () => {
  it('leaves unclipped only the titles and labels that fit, and keeps the ellipsis of the others', async () => {
    // Wide enough for every column to hold its cards.
    const browser = await launchBrowser({ viewport: { width: 3000, height: 900 } });
    const app = await browser.openApp({ init: [fitBoard] });
    const { page } = app;
    await openKanban(page);
    await page.getByRole('tab', { name: 'Largeurs', selected: true }).waitFor();
    await page.locator('.barchart-label').first().waitFor();
    const boxes = await page.evaluate(oneLineBoxes);
    assert.ok(boxes.length >= 3 * (FIT_CHARACTERS.length + 1), `every box is there: ${boxes.length}`);
    for (const box of boxes) {
      if (box.unclipped) {
        assert.equal(box.overflows, false, `"${box.text}" is judged to fit but overflows its box`);
        assert.equal(box.overflow, 'visible', box.text);
      } else {
        assert.equal(box.overflow, 'hidden', box.text);
        assert.ok(box.ellipsis, box.text);
      }
    }
    const unclipped = (text) => boxes.filter((box) => box.text === text).map((box) => box.unclipped);
    assert.deepEqual(unclipped(LONG_TEXT), [false, false, false], 'the long title, its bar label and the long label keep their clip');
    assert.ok(unclipped(FIT_TITLES[0]).every(Boolean), 'the widest title that fits is left unclipped');
    assert.deepEqual(app.errors, []);
    await app.close();
    await browser.close();
  });
});
