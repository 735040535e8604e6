import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import * as Y from 'yjs';
import { launchBrowser } from './support/browser.js';
import { sidebarNote } from './support/frame.js';

const NOTE_ID = '0f0e0d0c-0b0a-4909-8807-060504030201';
const TITLE = "Venue d'ailleurs";

/** A document update as another device would send it: one note whose dates are no dates. */
function foreignNoteUpdate({ createdAt, updatedAt }) {
  const doc = new Y.Doc();
  doc.transact(() => {
    const note = new Y.Map();
    doc.getMap('notes').set(NOTE_ID, note);
    for (const [key, value] of Object.entries({ id: NOTE_ID, title: TITLE, folderId: null, pinned: false, favorite: false, archived: false, createdAt, updatedAt })) {
      note.set(key, value);
    }
    doc.getMap('contents').set(NOTE_ID, new Y.Text('# Arrivée\n\nquatre mots en tout'));
  });
  return Array.from(Y.encodeStateAsUpdate(doc));
}

/** Runs in the page: stores one update in the workspace's database, as the sync would have. */
function storeUpdate(bytes) {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open('orvanne-notes-workspace');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const tx = db.transaction('updates', 'readwrite');
      tx.objectStore('updates').add(new Uint8Array(bytes));
      tx.oncomplete = () => {
        db.close();
        resolve();
      };
      tx.onabort = () => reject(tx.error);
    };
  });
}

describe('a note whose dates are out of range', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  for (const dates of [
    { createdAt: 1e300, updatedAt: 1e300 },
    { createdAt: -1e16, updatedAt: 1e300 },
  ]) {
    it(`shows the note with its context panel at every start (created ${dates.createdAt}, modified ${dates.updatedAt})`, async () => {
      const app = await browser.openApp();
      const { page } = app;
      await sidebarNote(page, 'Bienvenue dans Orvanne Notes').waitFor();
      await page.evaluate(storeUpdate, foreignNoteUpdate(dates));
      // The note stays open in its tab with the panel, as after any earlier visit.
      await page.evaluate((id) => {
        localStorage.setItem('orvanne.view', 'notes');
        localStorage.setItem('orvanne.tabs2', JSON.stringify({ tabs: [id], active: 0 }));
      }, NOTE_ID);

      for (let start = 0; start < 2; start++) {
        await app.reload();
        await page.locator('.note-tab.active', { hasText: TITLE }).waitFor();
        assert.equal(await page.getByRole('textbox', { name: 'Titre de la note' }).inputValue(), TITLE);
        const values = page.locator('aside.right-panel .meta-list dd');
        await values.nth(2).waitFor();
        assert.deepEqual(await values.allInnerTexts(), ['—', '—', '6']);
        assert.equal(await page.locator('.saved-indicator').innerText(), 'Enregistré · —');
        await sidebarNote(page, TITLE).waitFor();
        assert.equal(await page.locator('[role="alert"].error-boundary').count(), 0);
      }
      assert.deepEqual(app.errors, []);
      await app.close();
    });
  }
});
