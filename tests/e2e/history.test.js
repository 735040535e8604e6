import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { exportedMarkdown, focusEditorEnd, openNewNote } from './support/note-editor.js';

const MINUTE = 60_000;

/** The open note's version history, once its list has loaded. */
async function openHistory(page) {
  await page.getByRole('button', { name: "Plus d'actions" }).click();
  await page.getByRole('menuitem', { name: 'Historique des versions…' }).click();
  const dialog = page.getByRole('dialog', { name: 'Historique des versions' });
  await dialog.locator('.history-list').waitFor();
  await page.waitForFunction(() => document.querySelector('.history-list')?.textContent !== 'Chargement…');
  return dialog;
}

const listed = (dialog) => dialog.locator('.history-item').evaluateAll((items) =>
  items.map((item) => [item.querySelector('.history-when').textContent, item.querySelector('.history-prev').textContent]),
);

/** The snapshots stored on this page, as [noteId, content]. */
const storedSnapshots = (page) =>
  page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const request = indexedDB.open('orvanne-history');
        request.onerror = () => reject(request.error);
        request.onsuccess = () => {
          const db = request.result;
          const all = db.transaction('snapshots').objectStore('snapshots').getAll();
          all.onsuccess = () => {
            resolve(all.result.map((s) => [s.noteId, s.content]));
            db.close();
          };
        };
      }),
  );

describe('version history', () => {
  let browser;
  before(async () => {
    // The page clock belongs to the browser context: this file has a browser of its own.
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  it('keeps a version a minute after typing stops, restores one, and forgets them with the note', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await page.clock.install({ time: new Date(2026, 2, 2, 9, 0, 0) });
    await app.reload();
    await openNewNote(page, 'Versions');

    let dialog = await openHistory(page);
    assert.equal(
      await dialog.locator('.history-empty').first().textContent(),
      "Aucune version pour l'instant. Les versions sont capturées automatiquement pendant l'édition (toutes les minutes environ).",
    );
    assert.equal(await dialog.locator('.history-head h3').textContent(), ' Historique — Versions');
    await dialog.getByRole('button', { name: 'Fermer' }).click();
    await dialog.waitFor({ state: 'detached' });

    await focusEditorEnd(page);
    await page.keyboard.type('Premier jet');
    await page.clock.fastForward(MINUTE);
    await page.waitForFunction(() => document.querySelector('.saved-indicator').textContent === 'Enregistré · 09:01');
    await page.keyboard.type(' et suite');
    await page.clock.fastForward(MINUTE);
    await page.clock.fastForward(10 * MINUTE);

    dialog = await openHistory(page);
    await dialog.locator('.history-item').nth(1).waitFor();
    const versions = await listed(dialog);
    assert.deepEqual(
      versions.map(([, excerpt]) => excerpt),
      ['Premier jet et suite', 'Premier jet'],
    );
    assert.match(versions[0][0], /^02\/03\/2026 09:02:\d\d$/);
    assert.equal(await dialog.locator('.history-item.active .history-prev').textContent(), 'Premier jet et suite');

    await dialog.locator('.history-item').nth(1).click();
    assert.equal(await dialog.locator('.history-preview pre').textContent(), 'Premier jet');
    const savedBefore = await page.locator('.saved-indicator').textContent();
    await dialog.getByRole('button', { name: 'Restaurer cette version' }).click();
    await dialog.waitFor({ state: 'detached' });
    await page.waitForFunction(
      (before) => document.querySelector('.saved-indicator').textContent !== before,
      savedBefore,
    );
    assert.equal(await page.locator('.saved-indicator').textContent(), 'Enregistré · 09:12');
    assert.equal(await page.locator('.editor-host .cm-content').textContent(), 'Premier jet');
    assert.equal(await exportedMarkdown(page), 'Premier jet');

    // The restore kept the text it replaced, so it can be undone.
    dialog = await openHistory(page);
    await dialog.locator('.history-item').nth(2).waitFor();
    assert.deepEqual(
      (await listed(dialog)).map(([, excerpt]) => excerpt),
      ['Premier jet et suite', 'Premier jet et suite', 'Premier jet'],
    );
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    assert.equal((await storedSnapshots(page)).length, 3);

    // Deleted while the restored text still waits for its capture: no snapshot is left.
    await page.getByRole('button', { name: "Plus d'actions" }).click();
    await page.getByRole('menuitem', { name: 'Supprimer définitivement' }).click();
    await page.getByRole('dialog', { name: 'Supprimer la note ?' }).getByRole('button', { name: 'Supprimer' }).click();
    await page.locator('.empty-card').waitFor();
    await page.clock.fastForward(2 * MINUTE);
    await page.waitForFunction(
      () =>
        new Promise((resolve) => {
          const request = indexedDB.open('orvanne-history');
          request.onsuccess = () => {
            const db = request.result;
            const count = db.transaction('snapshots').objectStore('snapshots').count();
            count.onsuccess = () => {
              db.close();
              resolve(count.result === 0);
            };
          };
        }),
    );
    assert.deepEqual(await storedSnapshots(page), []);
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
