import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { closeTabAt, newNoteFromEmptyCard, selectView } from './support/frame.js';
import { exportedMarkdown, focusEditorEnd, openNewNote, pasteIntoEditor } from './support/note-editor.js';

const NOTE = [
  '## Titre deux',
  '',
  '- [ ] Acheter du pain',
  '',
  '| Fruit | Prix |',
  '|---|---|',
  '| Pomme | 2 |',
  '',
  ':::toggle Détails',
  'Texte caché',
  ':::',
  '',
  'fin',
].join('\n');

const CODE_NOTE = ['avant', '', '```js', 'const a = 1;', 'let bb = 2;', '```', '', 'après'].join('\n');

/** The screen point before the character at `offset` of `text`, in the first text node under `locator` holding it. */
function pointInText(locator, text, offset) {
  return locator.evaluate(
    (root, [needle, at]) => {
      const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const index = node.nodeValue.indexOf(needle);
        if (index < 0) continue;
        const range = document.createRange();
        // The character after the point: a collapsed range at a text's start has no rectangle.
        range.setStart(node, index + at);
        range.setEnd(node, index + at + 1);
        const rect = range.getBoundingClientRect();
        return { x: rect.left, y: rect.top + rect.height / 2 };
      }
      return null;
    },
    [text, offset],
  );
}

/** Waits until the editor's caret is drawn at the point's left edge and on its line. */
function caretDrawnAt(page, point) {
  return page.waitForFunction(({ x, y }) => {
    const caret = document.querySelector('.editor-host .cm-cursor-primary')?.getBoundingClientRect();
    return Boolean(caret) && Math.abs(caret.left - x) < 2 && caret.top <= y && caret.bottom >= y;
  }, point);
}

const lineTexts = (page) => page.locator('.editor-host .cm-content > .cm-line').allTextContents();

// The completion menu ignores Enter for this long after it changed, against accidental picks.
const COMPLETION_INTERACTION_DELAY_MS = 75;

/** A new note holding `text` in live mode, with the caret on its last line. */
async function noteHolding(browser, text) {
  const app = await browser.openApp();
  const { page } = app;
  await openNewNote(page, 'Saisie');
  await page.locator('.editor-host .cm-content').click();
  await pasteIntoEditor(page, text);
  await page.locator('.editor-host .cm-line', { hasText: text.split('\n').at(-1) }).waitFor();
  return app;
}

/** Clicks the empty space right of the text of the editor line holding `visible`. */
async function clickRightOfLine(page, visible) {
  const line = page.locator('.editor-host .cm-content > .cm-line', { hasText: visible });
  const box = await line.boundingBox();
  await page.mouse.click(box.x + box.width - 10, box.y + box.height / 2);
}

describe('live preview', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  /** A new note holding NOTE in live mode, the caret on its last line. */
  async function noteInLiveMode() {
    const app = await browser.openApp();
    const { page } = app;
    await selectView(page, 'Notes');
    await page.locator('.note-tab', { hasText: 'Bienvenue dans Orvanne Notes' }).waitFor();
    await closeTabAt(page, 0);
    await newNoteFromEmptyCard(page, 'Aperçu');
    await page.locator('.editor-host .cm-content').click();
    await pasteIntoEditor(page, NOTE);
    await page.locator('.cm-lp-h2').waitFor();
    return app;
  }

  it('renders a heading and shows its "## " when the caret enters it', async () => {
    const app = await noteInLiveMode();
    const { page } = app;
    const heading = page.locator('.cm-line.cm-lp-h2');
    assert.equal(await heading.textContent(), 'Titre deux');
    await heading.click();
    assert.equal(await heading.textContent(), '## Titre deux');
    await page.keyboard.press('ArrowDown');
    assert.equal(await heading.textContent(), 'Titre deux');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('ticks a task from its checkbox, writing "x" between its brackets', async () => {
    const app = await noteInLiveMode();
    const { page } = app;
    const line = page.locator('.cm-line', { has: page.locator('.cm-lp-task') });
    assert.equal((await line.textContent()).trim(), 'Acheter du pain');
    await page.locator('.cm-lp-task').click();
    await page.locator('.cm-line.cm-lp-task-done').waitFor();
    assert.equal(await page.locator('.cm-lp-task').isChecked(), true);
    await page.getByRole('button', { name: 'Afficher le Markdown brut' }).click();
    await page.locator('.cm-lp-task').waitFor({ state: 'detached' });
    assert.ok((await lineTexts(page)).includes('- [x] Acheter du pain'));
    await app.close();
  });

  it('renders a table as a block and shows its Markdown when the caret enters it', async () => {
    const app = await noteInLiveMode();
    const { page } = app;
    const table = page.locator('.cm-lp-block.cm-lp-table');
    // The parser reaches the table in the background once the heading above it is drawn.
    await table.locator('td').first().waitFor();
    assert.deepEqual(await table.locator('td').allTextContents(), ['Pomme', '2']);
    assert.equal((await lineTexts(page)).includes('| Fruit | Prix |'), false);
    // Vertical moves pass over a rendered block; stepping right from the blank line before it enters it.
    await page.locator('.cm-line', { hasText: 'Acheter du pain' }).click();
    await page.keyboard.press('End');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowRight');
    await table.waitFor({ state: 'detached' });
    const lines = await lineTexts(page);
    for (const row of ['| Fruit | Prix |', '|---|---|', '| Pomme | 2 |']) assert.ok(lines.includes(row), row);
    await app.close();
  });

  it('folds a toggle, opens it from its chevron, and shows its head when the caret enters it', async () => {
    const app = await noteInLiveMode();
    const { page } = app;
    const head = page.locator('.cm-line.cm-lp-toggle-head');
    const chevron = head.locator('.cm-lp-toggle-chevron');
    assert.equal(await head.textContent(), 'Détails');
    assert.equal(await chevron.getAttribute('aria-label'), 'Déplier');
    assert.equal(await page.locator('.cm-line', { hasText: 'Texte caché' }).count(), 0);

    await chevron.click();
    await page.locator('.cm-line.cm-lp-toggle-body', { hasText: 'Texte caché' }).waitFor();
    assert.equal(await chevron.getAttribute('aria-expanded'), 'true');
    assert.equal(await page.locator('.cm-line', { hasText: /^:::$/ }).count(), 0);

    await page.locator('.cm-line', { hasText: 'Texte caché' }).click();
    await page.keyboard.press('ArrowUp');
    assert.equal(await head.textContent(), ':::toggle Détails');
    await app.close();
  });

  it('puts the caret where rendered code is clicked, draws it there, and types into the code', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await selectView(page, 'Notes');
    await page.locator('.note-tab', { hasText: 'Bienvenue dans Orvanne Notes' }).waitFor();
    await closeTabAt(page, 0);
    await newNoteFromEmptyCard(page, 'Code');
    await page.locator('.editor-host .cm-content').click();
    await pasteIntoEditor(page, CODE_NOTE);
    const rendered = page.locator('.cm-lp-block code');
    await rendered.waitFor();

    const click = await pointInText(rendered, 'bb', 1);
    await page.mouse.click(click.x, click.y);
    const line = page.locator('.cm-line', { hasText: 'let bb = 2;' });
    await line.waitFor();
    await caretDrawnAt(page, await pointInText(line, 'bb', 1));
    await page.keyboard.type('Z');

    // At the start of the opening fence the caret stands before its backquotes, not by the picker.
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('Home');
    await caretDrawnAt(page, await pointInText(page.locator('.cm-line.cm-codeblock-first'), '```', 0));
    assert.equal(await exportedMarkdown(page), CODE_NOTE.replace('let bb', 'let bZb'));
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('types after a construct when the empty space right of its line is clicked', async () => {
    const lines = ['Voir [lien](https://exemple.fr)', 'Un **gras**', 'Code `x`', '~~barré~~'];
    const app = await noteHolding(browser, [...lines, 'bas'].join('\n\n'));
    const { page } = app;
    const shown = ['Voir lien', 'Un gras', 'Code x', 'barré'];
    for (const visible of shown) {
      // The caret on the last line: the others hide their syntax.
      await clickRightOfLine(page, 'bas');
      await page.locator('.editor-host .cm-line', { hasText: new RegExp(`^${visible}$`) }).waitFor();
      await clickRightOfLine(page, visible);
      await page.keyboard.type(' et encore');
    }
    assert.equal(await exportedMarkdown(page), [...lines.map((line) => `${line} et encore`), 'bas'].join('\n\n'));
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('types after a construct when End follows a selection on its line', async () => {
    const lines = ['[lien](http://x.fr)', '[[Réunion|la réunion]]'];
    const app = await noteHolding(browser, [...lines, 'bas'].join('\n\n'));
    const { page } = app;
    // The keyboard reaches each line: a click on a link follows it.
    for (const up of [4, 2]) {
      await page.keyboard.press('Control+End');
      for (let i = 0; i < up; i += 1) await page.keyboard.press('ArrowUp');
      await page.keyboard.press('Home');
      await page.keyboard.press('Shift+ArrowRight');
      await page.keyboard.press('Shift+ArrowRight');
      await page.keyboard.press('End');
      await page.keyboard.type('X');
    }
    assert.equal(await exportedMarkdown(page), [...lines.map((line) => `${line}X`), 'bas'].join('\n\n'));
    await app.close();
  });

  it('types into the text of a task that the arrows enter, and of a heading after Shift+Home', async () => {
    const app = await noteHolding(browser, ['- [ ] tâche', '## Titre', 'bas'].join('\n\n'));
    const { page } = app;
    await page.locator('.editor-host .cm-content > .cm-line', { hasText: 'tâche' }).waitFor();
    // From the start of the heading up to the task line, which hides its "- " and draws its box.
    await page.keyboard.press('Control+End');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('Home');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.type('X');
    await page.keyboard.press('Control+End');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('End');
    await page.keyboard.press('Shift+Home');
    await page.keyboard.type('Y');
    assert.equal(await exportedMarkdown(page), ['- [ ] Xtâche', '## Y', 'bas'].join('\n\n'));
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('goes on after the bold when a word is made bold, then End, typing and Enter', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await openNewNote(page, 'Gras');
    await focusEditorEnd(page);
    await page.keyboard.type('un mot');
    await page.keyboard.press('Control+Shift+ArrowLeft');
    await page.keyboard.press('Control+b');
    await page.keyboard.press('End');
    await page.keyboard.type(' puis');
    await page.keyboard.press('Enter');
    await page.keyboard.type('suite');
    assert.equal(await exportedMarkdown(page), 'un **mot** puis\nsuite');
    await app.close();
  });

  it('types over the placeholder that the Image and Tableau commands select', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await openNewNote(page, 'Commandes');
    await focusEditorEnd(page);
    for (const [query, typed] of [['image', 'chat'], ['tableau', 'MOT']]) {
      if (query === 'tableau') {
        await page.keyboard.press('End');
        await page.keyboard.press('Enter');
        await page.keyboard.press('Enter');
      }
      await page.keyboard.type(`/${query}`);
      await page.locator('.cm-tooltip-autocomplete li[aria-selected="true"]').waitFor();
      await page.waitForTimeout(COMPLETION_INTERACTION_DELAY_MS * 2);
      await page.keyboard.press('Enter');
      await page.keyboard.type(typed);
    }
    assert.equal(
      await exportedMarkdown(page),
      '![chat](chemin-ou-url)\n\n| MOT | Colonne 2 |\n| --- | --- |\n|  |  |\n',
    );
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
