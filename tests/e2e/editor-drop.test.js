import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { exportedMarkdown, focusEditorEnd, openNewNote } from './support/note-editor.js';
import { openWithPalette } from './support/notes.js';

/** Drops a DataTransfer built in the page (files: [name, text, type], text) on the middle of the note's text. */
function dropOnEditor(page, { files = [], text = null }) {
  return page.locator('.editor-host .cm-content').evaluate(
    (content, [entries, plain]) => {
      const data = new DataTransfer();
      for (const [name, body, type] of entries) data.items.add(new File([body], name, { type }));
      if (plain !== null) data.setData('text/plain', plain);
      const line = content.querySelector('.cm-line').getBoundingClientRect();
      const at = { clientX: line.right - 1, clientY: line.top + line.height / 2 };
      for (const type of ['dragenter', 'dragover', 'drop']) {
        content.dispatchEvent(new DragEvent(type, { dataTransfer: data, bubbles: true, cancelable: true, ...at }));
      }
    },
    [files, text],
  );
}

describe('drops on the note editor', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  it('imports a Markdown file dropped on the open note without putting its text into the note', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await openNewNote(page, 'Cible');
    await focusEditorEnd(page);
    await page.keyboard.type('texte de la note');
    await dropOnEditor(page, { files: [['Plan.md', '# Plan\r\nune ligne\r\n', 'text/markdown']] });
    const report = page.getByRole('alertdialog', { name: 'Import terminé' });
    assert.match(await report.innerText(), /^1 note importée\.$/m);
    await report.getByRole('button', { name: 'OK' }).click();
    await report.waitFor({ state: 'detached' });
    assert.equal(await exportedMarkdown(page), 'texte de la note');
    await openWithPalette(page, 'Plan');
    assert.equal(await exportedMarkdown(page), '# Plan\nune ligne\n');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('moves text dragged within the note, and drops text from outside with "\\n" line ends', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await openNewNote(page, 'Glisser');
    await focusEditorEnd(page);
    await page.keyboard.type('un deux trois');
    const word = page.locator('.editor-host .cm-line').first();
    const box = await word.evaluate((line) => {
      const text = line.firstChild;
      const range = document.createRange();
      const start = text.nodeValue.indexOf('deux');
      range.setStart(text, start);
      range.setEnd(text, start + 2);
      const rect = range.getBoundingClientRect();
      const lineRect = line.getBoundingClientRect();
      return { x: rect.right, y: rect.top + rect.height / 2, endX: lineRect.right - 4 };
    });
    await page.mouse.dblclick(box.x, box.y);
    await page.mouse.move(box.x, box.y);
    await page.mouse.down();
    await page.mouse.move(box.x + 10, box.y, { steps: 4 });
    await page.mouse.move(box.endX, box.y, { steps: 8 });
    await page.mouse.up();
    await page.locator('.editor-host .cm-line', { hasText: /^un {2}troisdeux$/ }).waitFor();

    await dropOnEditor(page, { text: '\r\nvenu\r\nd’ailleurs' });
    assert.equal(await exportedMarkdown(page), 'un  troisdeux\nvenu\nd’ailleurs');
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
