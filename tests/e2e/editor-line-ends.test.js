import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { selectView, sidebarNote } from './support/frame.js';
import { keptNotesScript } from './support/kept-notes.js';
import { exportedMarkdown, focusEditorEnd } from './support/note-editor.js';

const WINDOWS_NOTE = { id: 'note-windows', title: 'Windows', content: 'ligne1\r\nligne2\r\nligne3' };

describe('line ends in the note editor', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  it('lands a "Z" typed at the end of a note stored with Windows line ends at its end', async () => {
    const app = await browser.openApp({ init: [keptNotesScript([WINDOWS_NOTE])] });
    const { page } = app;
    await selectView(page, 'Notes');
    await sidebarNote(page, 'Windows').click();
    await page.locator('.editor-host .cm-line', { hasText: 'ligne3' }).waitFor();
    await focusEditorEnd(page);
    await page.keyboard.type('Z');
    assert.equal(await exportedMarkdown(page), 'ligne1\r\nligne2\r\nligne3Z');
    // Each kept "\r" shows as one faint mark at its line's end, as the caret counts it.
    const lines = page.locator('.editor-host .cm-content > .cm-line');
    assert.deepEqual(await lines.allTextContents(), ['ligne1', 'ligne2', 'ligne3Z']);
    assert.deepEqual(await lines.evaluateAll((all) => all.map((line) => line.querySelectorAll('.cm-carriage-return').length)), [1, 1, 0]);
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
