import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { sidebarNote } from './support/frame.js';
import { storeUpdate } from './support/foreign-notes.js';
import { exportedMarkdown, focusEditorEnd, openNewNote } from './support/note-editor.js';

const NOTICE = 'Historique local partiellement illisible';
const DAMAGED = [1, 2];

// The page's fallback for changes not yet committed is switched off, so that what comes back after
// a reload can only come from the database.
const noUnsavedFallback = () => {
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function keepOthers(key, value) {
    if (key !== 'orvanne.unsavedUpdates') setItem.call(this, key, value);
  };
};

/**
 * Runs in the page: the values of the workspace's "updates" store, read through a connection of
 * its own. Its read waits for every write the page started before, so it also proves them committed.
 */
function storedRecords() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open('orvanne-notes-workspace');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const all = db.transaction('updates', 'readonly').objectStore('updates').getAll();
      all.onsuccess = () => {
        db.close();
        resolve(all.result.map((record) => Array.from(record)));
      };
      all.onerror = () => reject(all.error);
    };
  });
}

const isDamaged = (record) => record.length === DAMAGED.length && record.every((b, i) => b === DAMAGED[i]);

describe('a damaged local database', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  it('loads the notes around a damaged record, says so once, and keeps later typing across reloads', async () => {
    const app = await browser.openApp({ init: [noUnsavedFallback] });
    const { page } = app;
    await openNewNote(page, 'Carnet');
    await focusEditorEnd(page);
    await page.keyboard.type('Première ligne');
    await page.evaluate(storedRecords);
    // A record that is no document update, stored where the updates go.
    await page.evaluate(storeUpdate, DAMAGED);
    await page.keyboard.type(' puis la suite');
    const records = await page.evaluate(storedRecords);
    assert.ok(records.findIndex(isDamaged) < records.length - 1, 'edits were stored after the damaged record');

    await app.reload();
    const notice = page.getByRole('alertdialog', { name: NOTICE });
    await notice.waitFor();
    assert.match(await notice.innerText(), /Certaines modifications locales récentes n'ont pas pu être relues/);
    await notice.getByRole('button', { name: 'OK' }).click();
    await notice.waitFor({ state: 'detached' });
    await sidebarNote(page, 'Carnet').waitFor();
    assert.equal(await exportedMarkdown(page), 'Première ligne puis la suite');
    assert.equal((await page.evaluate(storedRecords)).some(isDamaged), false, 'the damaged record is gone');

    await focusEditorEnd(page);
    await page.keyboard.type(' et encore');
    await page.evaluate(storedRecords);
    await app.reload();
    await sidebarNote(page, 'Carnet').waitFor();
    assert.equal(await exportedMarkdown(page), 'Première ligne puis la suite et encore');
    assert.equal(await page.getByRole('alertdialog').count(), 0, 'the notice is shown once');
    const logged = app.consoleMessages.filter((m) => m.type === 'error' && m.text.startsWith('Historique local'));
    assert.equal(logged.length, 1, 'the damage is logged once');
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
