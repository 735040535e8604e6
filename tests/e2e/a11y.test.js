// Assistive technology's view of the screens: axe-core's rules over each of them, in both themes.
// Colour contrast is the design tokens' and is not judged here.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { launchBrowser } from './support/browser.js';
import { selectView } from './support/frame.js';
import { cardRecord, foreignBoardScript, openKanban, rawArray, rawMap } from './support/kanban.js';
import { openWithPalette } from './support/notes.js';

const AXE = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const WELCOME = 'Bienvenue dans Orvanne Notes';
const NOW = new Date(2026, 2, 10, 12);

const prefsScript = (theme) => `localStorage.setItem('orvanne.prefs', ${JSON.stringify(JSON.stringify({ theme }))});`;

/** A board with dated cards, so that the Kanban and the Gantt views have something to show. */
const boardScript = foreignBoardScript((boards) => {
  const cards = rawArray([
    cardRecord('Maquettes', { start: '2026-03-09', due: '2026-03-11', labels: ['design'] }),
    cardRecord('Textes', { due: '2026-03-16' }),
    cardRecord('Revue', { done: true }),
  ]);
  const columns = rawArray([
    rawMap({ id: 'col-a', title: 'À faire', color: 'bleu', cards }),
    rawMap({ id: 'col-b', title: 'Fait', color: '', cards: rawArray([]) }),
  ]);
  boards.set('board-a', rawMap({ id: 'board-a', name: 'Lancement', createdAt: 1, columns }));
  boards.set('board-b', rawMap({ id: 'board-b', name: 'Suivi', createdAt: 2, columns: rawArray([]) }));
});

/** Every violation of axe's rules on the page but colour contrast, as "rule: selector" lines. */
async function violations(page) {
  await page.addScriptTag({ path: AXE });
  const found = await page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'], rules: { 'color-contrast': { enabled: false } } });
    return result.violations.flatMap((rule) => rule.nodes.map((node) => `${rule.id}: ${node.target.join(' ')}`));
  });
  return found;
}

/** The screens that a theme draws: each opens from a fresh page and waits for what it shows. */
const THEMED_SCREENS = {
  home: async (page) => {
    await selectView(page, 'Accueil');
    await page.locator('.dashboard-view').waitFor();
  },
  note: async (page) => {
    await openWithPalette(page, WELCOME);
    await page.locator('.cm-lp-task').first().waitFor();
  },
  kanban: async (page) => {
    await openKanban(page);
    await page.locator('.kanban-card').first().waitFor();
  },
  gantt: async (page) => {
    await selectView(page, 'Diagramme de Gantt');
    await page.locator('.gantt-bar').first().waitFor();
  },
  graph: async (page) => {
    await selectView(page, 'Vue graphe');
    await page.locator('.graph-page svg, .graph-page canvas').first().waitFor();
  },
};

/** The overlays, in the light theme. */
const OVERLAYS = {
  palette: async (page) => {
    await page.keyboard.press('Control+k');
    await page.getByRole('textbox', { name: 'Palette de commandes' }).waitFor();
  },
  settings: async (page) => {
    await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Réglages', exact: true }).click();
    await page.getByRole('dialog', { name: 'Réglages' }).waitFor();
  },
  'card editor': async (page) => {
    await openKanban(page);
    await page.locator('.kanban-card-title', { hasText: 'Maquettes' }).click();
    await page.getByRole('dialog', { name: 'Modifier la carte' }).waitFor();
  },
};

describe('what assistive technology is told', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
    await browser.context.clock.setFixedTime(NOW);
  });
  after(() => browser?.close());

  async function check(theme, show) {
    const app = await browser.openApp({ init: [boardScript, prefsScript(theme)] });
    await show(app.page);
    const found = await violations(app.page);
    assert.deepEqual(app.errors, []);
    await app.close();
    return found;
  }

  for (const theme of ['light', 'dark']) {
    for (const [name, show] of Object.entries(THEMED_SCREENS)) {
      it(`${name} (${theme}) breaks no rule`, async () => {
        assert.deepEqual(await check(theme, show), []);
      });
    }
  }
  for (const [name, show] of Object.entries(OVERLAYS)) {
    it(`${name} breaks no rule`, async () => {
      assert.deepEqual(await check('light', show), []);
    });
  }
});
