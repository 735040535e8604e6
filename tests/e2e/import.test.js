import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { sidebarNote } from './support/frame.js';

/** Drops files (name -> text) on the page; resolves with whether the drag-over and the drop were taken. */
function dropFiles(page, files) {
  return page.evaluate((entries) => {
    const data = new DataTransfer();
    for (const [name, text, type] of entries) data.items.add(new File([text], name, { type }));
    const over = new DragEvent('dragover', { dataTransfer: data, bubbles: true, cancelable: true });
    const drop = new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true });
    document.querySelector('.main, main, body').dispatchEvent(over);
    document.querySelector('.main, main, body').dispatchEvent(drop);
    return { over: over.defaultPrevented, drop: drop.defaultPrevented };
  }, files);
}

const PNG = '\x89PNG\r\n\x1a\n';

describe('import of dropped and chosen files', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  it('imports two dropped Markdown files and leaves the image out', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await sidebarNote(page, 'Bienvenue dans Orvanne Notes').waitFor();
    const taken = await dropFiles(page, [
      ['Plan.md', '# Plan\n', 'text/markdown'],
      ['Idées.MD', '- une idée\n', ''],
      ['photo.png', PNG, 'image/png'],
    ]);
    assert.deepEqual(taken, { over: true, drop: true });
    const dialog = page.getByRole('alertdialog', { name: 'Import terminé' });
    await dialog.waitFor();
    assert.match(await dialog.innerText(), /^2 notes importées\.$/m);
    await dialog.getByRole('button', { name: 'OK' }).click();
    await sidebarNote(page, 'Plan').waitFor();
    await sidebarNote(page, 'Idées').waitFor();
    assert.equal(await sidebarNote(page, 'photo.png').count(), 0);
    await app.close();
  });

  it('says nothing when only images are dropped, and leaves drags of text alone', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await sidebarNote(page, 'Bienvenue dans Orvanne Notes').waitFor();
    const before = await page.locator('.sidebar .tree-item.note').count();
    assert.deepEqual(await dropFiles(page, [['a.png', PNG, 'image/png'], ['b.jpg', 'x', 'image/jpeg']]), { over: true, drop: true });
    const textDrag = await page.evaluate(() => {
      const data = new DataTransfer();
      data.setData('text/plain', 'bonjour');
      const over = new DragEvent('dragover', { dataTransfer: data, bubbles: true, cancelable: true });
      document.body.dispatchEvent(over);
      return over.defaultPrevented;
    });
    assert.equal(textDrag, false);
    // A note dropped after them is the mark: once its import is told, the drops before it have had their say.
    assert.deepEqual(await dropFiles(page, [['Après.md', '# Après\n', 'text/markdown']]), { over: true, drop: true });
    const dialog = page.getByRole('alertdialog', { name: 'Import terminé' });
    await dialog.waitFor();
    assert.equal(await page.getByRole('alertdialog').count(), 1);
    assert.match(await dialog.innerText(), /^1 note importée\.$/m);
    await dialog.getByRole('button', { name: 'OK' }).click();
    await sidebarNote(page, 'Après').waitFor();
    assert.equal(await page.locator('.sidebar .tree-item.note').count(), before + 1);
    await app.close();
  });

  it('imports files chosen in the hidden file input, also the same file chosen twice', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await sidebarNote(page, 'Bienvenue dans Orvanne Notes').waitFor();
    const input = page.locator('input[type="file"]');
    assert.equal(await input.getAttribute('accept'), '.md,.markdown,.txt');
    const file = { name: 'Journal.txt', mimeType: 'text/plain', buffer: Buffer.from('Aujourd’hui\n') };
    for (let round = 0; round < 2; round += 1) {
      await input.setInputFiles([file]);
      const dialog = page.getByRole('alertdialog', { name: 'Import terminé' });
      await dialog.waitFor();
      assert.match(await dialog.innerText(), /^1 note importée\.$/m);
      await dialog.getByRole('button', { name: 'OK' }).click();
      assert.equal(await input.inputValue(), '');
    }
    await page.locator('.sidebar .tree-item.note[title="Journal.txt"]').nth(1).waitFor();
    await app.close();
  });
});
