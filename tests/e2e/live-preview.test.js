import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { closeTabAt, newNoteFromEmptyCard, selectView } from './support/frame.js';
import { exportedMarkdown } from './support/note-editor.js';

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

/** Pastes plain text into the editor, as the clipboard would. */
function pasteIntoEditor(page, text) {
  return page.locator('.editor-host .cm-content').evaluate((content, pasted) => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    content.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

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
});
