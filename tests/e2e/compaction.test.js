import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { focusEditorEnd, openNewNote } from './support/note-editor.js';

const WORKSPACE_DB = 'orvanne-notes-workspace';
// Twice as many keystrokes as the stored changes after which the database compacts (500), typed
// in runs shorter than the queue from which waiting changes are stored merged (100).
const TYPED = 'abcdefghij'.repeat(110);
const RUN = 50;

/** In the page: the number of records in the workspace database. */
function countRecords(name) {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(name);
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const count = db.transaction('updates', 'readonly').objectStore('updates').count();
      count.onsuccess = () => {
        db.close();
        resolve(count.result);
      };
    };
  });
}

describe('local database', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  it('compacts the stored changes in a worker once many are kept, and the note reads back the same', async () => {
    const app = await browser.openApp();
    const { page } = app;
    const workers = [];
    page.on('worker', (worker) => workers.push(worker.url()));
    await openNewNote(page, 'Beaucoup de frappes');
    await focusEditorEnd(page);
    // Each run is stored (the count holds still) before the next is typed: a loaded machine cannot
    // queue enough keys behind one write for them to be stored merged.
    let most = 0;
    for (let at = 0; at < TYPED.length; at += RUN) {
      await page.keyboard.type(TYPED.slice(at, at + RUN));
      const settled = await page.evaluate(
        ([source, name]) =>
          new Promise((resolve) => {
            const count = new Function(`return (${source})`)();
            let last = -1;
            const check = () => count(name).then((n) => (n === last ? resolve(n) : ((last = n), setTimeout(check, 100))));
            check();
          }),
        [countRecords.toString(), WORKSPACE_DB],
      );
      most = Math.max(most, settled);
    }
    await page.locator('.cm-content', { hasText: TYPED }).waitFor();
    assert.ok(most > 500, `${most} records kept before the compaction`);
    // Resolves once the records have been compacted (checked again after every 100 ms).
    await page.evaluate(
      ([source, name]) =>
        new Promise((resolve) => {
          const count = new Function(`return (${source})`)();
          const check = () => count(name).then((n) => (n < 10 ? resolve() : setTimeout(check, 100)));
          check();
        }),
      [countRecords.toString(), WORKSPACE_DB],
    );
    assert.ok(workers.some((url) => /compaction-worker/.test(url)), `workers: ${workers.join(', ')}`);

    await app.reload();
    await page.locator('.cm-content', { hasText: TYPED }).waitFor();
    assert.equal(await page.getByRole('textbox', { name: 'Titre de la note' }).inputValue(), 'Beaucoup de frappes');
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
