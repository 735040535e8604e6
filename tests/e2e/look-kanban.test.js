import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { card, cardRecord, foreignBoardScript, openKanban, rawArray, rawMap } from './support/kanban.js';

/** A local date `offset` days from today, as the board stores dates. */
function ymd(offset) {
  const date = new Date();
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
