import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { focusEditorEnd, tableCellCentre } from './support/note-editor.js';
import { tokenColour } from './support/look.js';
import { importNotes, openWithPalette } from './support/notes.js';

const NOTE = [
  '## Titre deux',
  '',
  'avant',
  '',
  '> Une citation',
  '',
  'Du `code en ligne` ici.',
  '',
  '```',
  'texte brut',
  '```',
  '',
  '```js',
  'const a = 1;',
  '```',
  '',
  '| Nom | Ville | Note |',
  '|---|---|---|',
  '| Ana | Lyon | 1 |',
  '| Bob | Nice | 2 |',
  '',
  'après',
].join('\n');

/**
 * Computed styles of the first element matching each case's selector (with its pseudo-element),
 * next to the computed value of the same property set to the expected value on a probe element
 * in the same font, so that tokens are compared resolved.
 */
function readCases(page, cases) {
  return page.evaluate((list) => {
    const probe = document.createElement('div');
    probe.style.borderStyle = 'solid';
    document.querySelector('.editor-host').appendChild(probe);
    const out = list.map(({ selector, pseudo, props }) => {
      const element = document.querySelector(selector);
      if (!element) return { selector, missing: true };
      const style = getComputedStyle(element, pseudo ?? null);
      const got = {};
      const want = {};
      for (const [prop, value] of Object.entries(props)) {
        got[prop] = style.getPropertyValue(prop);
        // Lengths in ch or em resolve against the element's own font.
        probe.style.fontFamily = style.fontFamily;
        probe.style.fontSize = style.fontSize;
        probe.style.setProperty(prop, value);
        want[prop] = prop === 'content' ? value : getComputedStyle(probe).getPropertyValue(prop);
        probe.style.removeProperty(prop);
      }
      return { selector, pseudo, got, want };
    });
    probe.remove();
    return out;
  }, cases);
}

async function assertCases(page, cases) {
  for (const result of await readCases(page, cases)) {
    assert.ok(!result.missing, `${result.selector} is drawn`);
    assert.deepEqual(result.got, result.want, `${result.selector}${result.pseudo ?? ''}`);
  }
}

/** Colours of the elements holding `text` inside the first element matching `selector`. */
function textColours(page, selector, text) {
  return page.evaluate(
    ([sel, needle]) => {
      const root = document.querySelector(sel);
      const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
      const colours = [];
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        if (node.nodeValue.includes(needle)) colours.push(getComputedStyle(node.parentElement).color);
      }
      return colours;
    },
    [selector, text],
  );
}

const cellLooks = (page) =>
  page.locator('.editor-host .cm-lp-table table').evaluate((table) =>
    [...table.querySelectorAll('th, td')].map((cell) => {
      const style = getComputedStyle(cell);
      return { background: style.backgroundColor, ring: style.boxShadow };
    }),
  );

describe('the look of the editor', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser({ viewport: { width: 1280, height: 820 } });
  });
  after(() => browser?.close());

  async function openNote(theme = 'light') {
    const app = await browser.openApp();
    await importNotes(app.page, { 'Apparence.md': NOTE });
    await openWithPalette(app.page, 'Apparence');
    await app.page.evaluate((value) => {
      document.documentElement.dataset.theme = value;
    }, theme);
    await focusEditorEnd(app.page);
    await app.page.locator('.editor-host .cm-lp-table .cm-lp-table-tools').waitFor({ state: 'attached' });
    return app;
  }

  it('draws the text, a quoted line, inline code and the table tools at their values', async () => {
    const app = await openNote();
    const { page } = app;
    await assertCases(page, [
      {
        selector: '.editor-host .cm-content',
        props: {
          'font-size': 'var(--editor-font-size)',
          'font-family': 'var(--editor-font-family)',
          'line-height': 'calc(var(--editor-line-height) * var(--editor-font-size))',
          'max-width': 'var(--editor-width)',
        },
      },
      {
        selector: '.editor-host .cm-line.cm-lp-quote',
        props: {
          'background-color': 'rgba(0, 0, 0, 0)',
          'background-image': 'none',
          'border-left-width': '3px',
          'border-left-style': 'solid',
          'border-left-color': 'var(--border-strong)',
          color: 'var(--text-2)',
          'font-style': 'italic',
        },
      },
      { selector: '.editor-host .cm-line.cm-lp-h2', props: { 'padding-top': '1.1em', 'padding-bottom': '.2em' } },
      {
        selector: '.editor-host .cm-lp-code',
        props: { 'background-color': 'var(--code-bg)', color: 'var(--code-text)', 'border-top-left-radius': '6px' },
      },
      { selector: '.editor-host .cm-lp-table', props: { position: 'relative' } },
      { selector: '.editor-host .cm-lp-table-tools', props: { opacity: '0', 'z-index': '2', position: 'absolute' } },
      { selector: '.editor-host .cm-lp-table-btn', props: { height: '26px', 'background-color': 'var(--surface-1)' } },
    ]);
    await page.locator('.editor-host .cm-lp-table').hover();
    await page.waitForFunction(() => getComputedStyle(document.querySelector('.editor-host .cm-lp-table-tools')).opacity === '1');
    await page.mouse.move(1, 1);
    await page.waitForFunction(() => getComputedStyle(document.querySelector('.editor-host .cm-lp-table-tools')).opacity === '0');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('line height follows the compact density', async () => {
    const app = await openNote();
    const { page } = app;
    const lineHeight = () => page.locator('.editor-host .cm-content').evaluate((el) => getComputedStyle(el).lineHeight);
    assert.equal(await lineHeight(), '26.4px');
    await page.evaluate(() => {
      document.documentElement.dataset.density = 'compact';
    });
    assert.equal(await lineHeight(), '24px');
    await app.close();
  });

  for (const theme of ['light', 'dark']) {
    it(`colours code with the code text and the syntax colours, not the accent (${theme})`, async () => {
      const app = await openNote(theme);
      const { page } = app;
      const codeText = await tokenColour(page, '--code-text');
      assert.notEqual(codeText, await tokenColour(page, '--accent'));
      assert.deepEqual(await textColours(page, '.editor-host .cm-lp-code', 'code en ligne'), [codeText]);
      // A click on the rendered fence opens its source.
      await page.locator('.editor-host .cm-lp-block code', { hasText: 'texte brut' }).click();
      await page.locator('.cm-line.cm-codeblock:not(.cm-codeblock-first)', { hasText: 'texte brut' }).waitFor();
      assert.deepEqual(await textColours(page, '.cm-line.cm-codeblock:not(.cm-codeblock-first)', 'texte brut'), [codeText]);
      await page.locator('.editor-host .cm-lp-block code', { hasText: 'const a' }).click();
      await page.locator('.cm-line.cm-codeblock:not(.cm-codeblock-first)', { hasText: 'const a' }).waitFor();
      const keyword = await textColours(page, '.cm-line.cm-codeblock:not(.cm-codeblock-first)', 'const');
      assert.deepEqual(keyword, [await tokenColour(page, '--syntax-keyword')]);
      assert.deepEqual(await app.errors, []);
      await app.close();
    });
  }

  it('a cell selection hides the editor selection and tints only the selected cells', async () => {
    const app = await openNote();
    const { page } = app;
    const before = await cellLooks(page);
    const from = await tableCellCentre(page, 1, 0);
    const to = await tableCellCentre(page, 2, 1);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, { steps: 5 });
    await page.mouse.up();
    assert.equal(await page.locator('.editor-host .is-cell-selected').count(), 4);
    const tint = await page.evaluate(() => {
      const probe = document.createElement('div');
      probe.style.background = 'color-mix(in oklch, var(--accent) 22%, transparent)';
      document.querySelector('.editor-host').appendChild(probe);
      const colour = getComputedStyle(probe).backgroundColor;
      probe.remove();
      return colour;
    });
    const after = await cellLooks(page);
    // Cells in document order: header (3), Ana Lyon 1, Bob Nice 2; selected: Ana, Lyon, Bob, Nice.
    const selected = new Set([3, 4, 6, 7]);
    after.forEach((look, index) => {
      if (selected.has(index)) {
        assert.equal(look.background, tint, `cell ${index} tinted`);
        assert.match(look.ring, /inset/, `cell ${index} ringed`);
      } else {
        assert.deepEqual(look, before[index], `cell ${index} untouched`);
      }
    });
    const layer = await page.locator('.editor-host .cm-selectionLayer').evaluate((el) => getComputedStyle(el).display);
    assert.equal(layer, 'none');
    const block = await page.locator('.editor-host .cm-lp-table').evaluate((el) => getComputedStyle(el).boxShadow);
    assert.equal(block, 'none');
    await page.keyboard.press('Escape');
    const layerAfter = await page.locator('.editor-host .cm-selectionLayer').evaluate((el) => getComputedStyle(el).display);
    assert.notEqual(layerAfter, 'none');
    await app.close();
  });

  for (const query of ['/', '/tab']) {
    it(`the slash menu ends with "Fermer le menu" and "esc" (typed "${query}")`, async () => {
      const app = await openNote();
      const { page } = app;
      await page.keyboard.press('Enter');
      await page.keyboard.type(query);
      const menu = page.locator('.editor-host .cm-tooltip-autocomplete');
      await menu.locator('.cm-slash-icon').first().waitFor();
      await assertCases(page, [
        {
          selector: '.editor-host .cm-tooltip-autocomplete',
          props: { width: '340px', 'border-top-left-radius': '16px', 'background-color': 'var(--surface-1)' },
        },
        {
          selector: '.editor-host .cm-tooltip-autocomplete',
          pseudo: '::after',
          props: { content: '"Fermer le menu"', display: 'block', color: 'var(--text)' },
        },
        {
          selector: '.editor-host .cm-tooltip-autocomplete',
          pseudo: '::before',
          props: { content: '"esc"', position: 'absolute', right: '16px', bottom: '13px', color: 'var(--text-2)' },
        },
      ]);
      // The footer line lies below the list.
      const [list, menuBox] = await Promise.all([menu.locator('ul').boundingBox(), menu.boundingBox()]);
      assert.ok(menuBox.y + menuBox.height - (list.y + list.height) >= 40);
      await app.close();
    });
  }

  it('completion rows carry their padding', async () => {
    const app = await openNote();
    const { page } = app;
    await page.keyboard.press('Enter');
    await page.keyboard.type('[[');
    const row = page.locator('.editor-host .cm-tooltip-autocomplete li').first();
    await row.waitFor();
    await assertCases(page, [
      {
        selector: '.editor-host .cm-tooltip-autocomplete > ul > li',
        props: { 'padding-top': '5px', 'padding-left': '10px', gap: '10px', 'font-size': '13px', color: 'var(--fg)' },
      },
      {
        selector: '.editor-host .cm-tooltip-autocomplete',
        props: { 'border-top-left-radius': '10px', 'background-color': 'var(--glass-bg-strong)' },
      },
    ]);
    await app.close();
  });
});
