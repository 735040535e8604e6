import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { exportedMarkdown, focusEditorEnd, openNewNote, tableCellCentre as cellCentre } from './support/note-editor.js';
import { importNotes, openWithPalette } from './support/notes.js';

const IMAGE_LINE_RE = /!\[([^\]]*)\]\(assets\/([0-9a-f]{8}-[0-9a-f]{3}\.(?:png|jpg|gif))\)/g;

/** Builds image files in the page and pastes or drops them on the editor; files: [name, width, height]. */
function sendImages(page, how, files) {
  return page.locator('.editor-host .cm-content').evaluate(
    async (content, [kind, entries]) => {
      const data = new DataTransfer();
      for (const [name, width, height] of entries) {
        const canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        const context = canvas.getContext('2d');
        context.fillStyle = '#3366cc';
        context.fillRect(0, 0, width, height);
        const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
        data.items.add(new File([blob], name, { type: 'image/png' }));
      }
      if (kind === 'paste') {
        content.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
      } else {
        data.items.add(new File(['du texte'], 'notes.txt', { type: 'text/plain' }));
        const line = content.querySelector('.cm-line').getBoundingClientRect();
        const at = { clientX: line.left + 2, clientY: line.top + line.height / 2 };
        for (const type of ['dragenter', 'dragover', 'drop']) {
          content.dispatchEvent(new DragEvent(type, { dataTransfer: data, bubbles: true, cancelable: true, ...at }));
        }
      }
    },
    [how, files],
  );
}

/** The natural sizes of the images the live preview draws, in document order. */
function drawnImageSizes(page, count) {
  return page.waitForFunction((n) => {
    const images = [...document.querySelectorAll('.editor-host .cm-lp-image img')];
    if (images.length !== n || images.some((img) => !img.complete || img.naturalWidth === 0)) return null;
    return images.map((img) => [img.naturalWidth, img.naturalHeight, img.src.slice(0, 22)]);
  }, count).then((handle) => handle.jsonValue());
}

const TABLE_NOTE = [
  'avant',
  '',
  '| Nom | Ville | Note |',
  '|---|---|---|',
  '| Ana | Lyon | a\\|b |',
  '| Bob | Nice | 2 |',
  '| Cid | Metz | 3 |',
  '',
  'après',
].join('\n');

/** The clipboard's first item as { plain, html }. */
function readClipboard(page) {
  return page.evaluate(async () => {
    const [item] = await navigator.clipboard.read();
    const read = async (type) => (item.types.includes(type) ? (await item.getType(type)).text() : null);
    return { plain: await read('text/plain'), html: await read('text/html') };
  });
}

describe('rendered tables in the editor', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  async function openTableNote() {
    const app = await browser.openApp();
    await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(app.url).origin });
    await importNotes(app.page, { 'Tableau.md': TABLE_NOTE });
    await openWithPalette(app.page, 'Tableau');
    await focusEditorEnd(app.page);
    await app.page.locator('.editor-host .cm-lp-table .cm-lp-table-tools').waitFor({ state: 'attached' });
    return app;
  }

  it('cells dragged over are copied with the copy key as Markdown and as an HTML table', async () => {
    const app = await openTableNote();
    const { page } = app;
    const from = await cellCentre(page, 1, 1);
    const to = await cellCentre(page, 3, 2);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, { steps: 5 });
    await page.mouse.up();
    assert.equal(await page.locator('.editor-host .is-cell-selected').count(), 6);
    await page.keyboard.press('Control+c');
    const copied = await readClipboard(page);
    assert.equal(copied.plain, '| Ville | Note |\n| --- | --- |\n| Lyon | a\\|b |\n| Nice | 2 |\n| Metz | 3 |');
    assert.equal(
      copied.html,
      '<table><thead><tr><th>Ville</th><th>Note</th></tr></thead><tbody><tr><td>Lyon</td><td>a|b</td></tr>' +
        '<tr><td>Nice</td><td>2</td></tr><tr><td>Metz</td><td>3</td></tr></tbody></table>',
    );
    // The selection stays through the copy; Escape ends it.
    assert.equal(await page.locator('.editor-host .is-cell-selected').count(), 6);
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('.editor-host .is-cell-selected').count(), 0);
    assert.equal(await page.evaluate(() => document.documentElement.classList.contains('cell-select-mode')), false);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('focus leaving the editor ends the cell selection, and the copy key copies the field again', async () => {
    const app = await openTableNote();
    const { page } = app;
    const cell = await cellCentre(page, 0, 0);
    await page.mouse.click(cell.x, cell.y);
    assert.equal(await page.locator('.editor-host .is-cell-selected').count(), 1);
    const title = page.getByRole('textbox', { name: 'Titre de la note' });
    await title.focus();
    assert.equal(await page.locator('.editor-host .is-cell-selected').count(), 0);
    await title.selectText();
    await page.keyboard.press('Control+c');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'Tableau');
    await app.close();
  });

  it('"Copier" copies the whole table; "Modifier" and a double click show its Markdown', async () => {
    const app = await openTableNote();
    const { page } = app;
    const block = page.locator('.editor-host .cm-lp-table');
    await block.hover();
    const copy = block.getByRole('button', { name: 'Copier' });
    await copy.click();
    await block.locator('.cm-lp-table-btn.is-done', { hasText: 'Copié' }).waitFor();
    const copied = await readClipboard(page);
    assert.equal(copied.plain, TABLE_NOTE.split('\n').slice(2, 7).join('\n'));
    assert.match(copied.html, /^<table>[\s\S]*<td>a\|b<\/td>[\s\S]*<\/table>$/);
    await block.getByRole('button', { name: 'Modifier' }).click();
    await page.locator('.editor-host .cm-line', { hasText: '| Nom | Ville | Note |' }).waitFor();
    assert.equal(await page.locator('.editor-host .cm-lp-table').count(), 0);

    await focusEditorEnd(page);
    const cell = await cellCentre(page, 2, 0);
    await page.mouse.dblclick(cell.x, cell.y);
    await page.locator('.editor-host .cm-line', { hasText: '| Bob | Nice | 2 |' }).waitFor();
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});

/** The screen centre of the editor line holding a text. */
function lineCentre(page, text) {
  return page
    .locator('.editor-host .cm-line', { hasText: text })
    .first()
    .evaluate((line) => {
      const rect = line.getBoundingClientRect();
      return { x: rect.left + 40, y: rect.top + rect.height / 2, top: rect.top };
    });
}

/** Hovers a line and answers the centre of a handle button once the handle stands there. */
async function handleButtonAt(page, text, button) {
  const at = await lineCentre(page, text);
  await page.mouse.move(at.x, at.y);
  await page.mouse.move(at.x + 5, at.y);
  const handle = page.locator('.editor-host .cm-block-handle.is-visible');
  await handle.waitFor();
  const box = await handle.locator(button).boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

/** In the page: the top of the editor line whose text is `text`, and the gap in pixels between its middle and the shown handle's. */
function lineAndHandle(text) {
  const line = [...document.querySelectorAll('.editor-host .cm-line')].find((l) => l.textContent === text);
  const handle = document.querySelector('.editor-host .cm-block-handle.is-visible');
  if (!line) return { top: NaN, gap: Infinity };
  const a = line.getBoundingClientRect();
  const b = handle?.getBoundingClientRect();
  return { top: a.top, gap: b ? Math.round(b.top + b.height / 2 - (a.top + a.height / 2)) : Infinity };
}

describe('the block handle', () => {
  let browser;
  before(async () => {
    // Wide enough for the add button beside the text (a narrow margin shows only the grip).
    browser = await launchBrowser({ viewport: { width: 1800, height: 900 } });
  });
  after(() => browser?.close());

  it('a block dragged by its grip moves to the place of the drop line', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await importNotes(page, { 'Blocs.md': 'un\n\ndeux\n\ntrois' });
    await openWithPalette(page, 'Blocs');
    const grip = await handleButtonAt(page, 'trois', '.cm-bh-grip');
    const top = await lineCentre(page, 'un');
    await page.mouse.move(grip.x, grip.y);
    await page.mouse.down();
    await page.mouse.move(grip.x, grip.y - 10, { steps: 2 });
    await page.mouse.move(grip.x, top.top + 2, { steps: 6 });
    assert.equal(await page.locator('.editor-host .cm-block-drop.is-visible').count(), 1);
    assert.equal(await page.evaluate(() => document.documentElement.classList.contains('block-dragging')), true);
    await page.mouse.up();
    await page.locator('.editor-host .cm-line').first().filter({ hasText: 'trois' }).waitFor();
    assert.equal(await exportedMarkdown(page), 'trois\n\nun\n\ndeux');
    assert.equal(await page.evaluate(() => document.documentElement.classList.contains('block-dragging')), false);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('"+" on a numbered item adds the next number below and renumbers the items after it', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await importNotes(page, { 'Liste.md': '1) un\n2) deux\n3) trois' });
    await openWithPalette(page, 'Liste');
    const add = await handleButtonAt(page, 'deux', '.cm-bh-add');
    await page.mouse.click(add.x, add.y);
    await page.keyboard.type('nouveau');
    assert.equal(await exportedMarkdown(page), '1) un\n2) deux\n3) nouveau\n4) trois');
    assert.equal(await page.locator('.cm-tooltip-autocomplete').count(), 0);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('scrolling a long note keeps the handle beside its block, with no error', async () => {
    const app = await browser.openApp();
    const { page } = app;
    const lines = Array.from({ length: 120 }, (_, i) => `ligne ${i + 1}`);
    await importNotes(page, { 'Longue.md': lines.join('\n\n') });
    await openWithPalette(page, 'Longue');
    await handleButtonAt(page, 'ligne 12', '.cm-bh-grip');
    const measure = `(${lineAndHandle})('ligne 12')`;
    const start = await page.evaluate(measure);
    assert.ok(Math.abs(start.gap) <= 2);
    // Three turns of the wheel under the still pointer, each awaited until the note has moved.
    for (const step of [120, 120, 60]) {
      const { top } = await page.evaluate(measure);
      await page.mouse.wheel(0, step);
      await page.waitForFunction(`${measure}.top < ${top - 10}`);
    }
    assert.ok((await page.evaluate(measure)).top < start.top - 200);
    const placed = await page.waitForFunction(`Math.abs(${measure}.gap) <= 2`, null, { timeout: 5000 }).then(() => true, () => false);
    assert.ok(placed, `handle off its block by ${(await page.evaluate(measure)).gap} px after scrolling`);
    assert.deepEqual(app.errors.map(String), []);
    assert.deepEqual(app.consoleMessages.filter((m) => m.type === 'error').map((m) => m.text), []);
    await app.close();
  });

  it('"+" on the last paragraph opens the slash menu on a new block; a click on the grip selects the block', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await importNotes(page, { 'Fin.md': 'premier\n\ndernier' });
    await openWithPalette(page, 'Fin');
    const add = await handleButtonAt(page, 'dernier', '.cm-bh-add');
    await page.mouse.click(add.x, add.y);
    await page.locator('.cm-tooltip-autocomplete completion-section', { hasText: 'Blocs de base' }).waitFor();
    await page.keyboard.press('Escape');
    assert.equal(await exportedMarkdown(page), 'premier\n\ndernier\n\n/');
    const grip = await handleButtonAt(page, 'premier', '.cm-bh-grip');
    await page.mouse.click(grip.x, grip.y);
    assert.equal(await page.evaluate(() => getSelection().toString()), 'premier');
    await app.close();
  });
});

describe('images in the editor', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  it('a pasted screenshot is reduced to 1600 px; a dropped image beside a text file is stored as it is', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await openNewNote(page, 'Images');
    await focusEditorEnd(page);
    await page.keyboard.type('début');
    await sendImages(page, 'paste', [['grand écran.png', 3200, 1000]]);
    await page.waitForFunction(() => document.querySelectorAll('.editor-host .cm-lp-image img').length === 1);
    await sendImages(page, 'drop', [['petit [plan].png', 120, 80]]);
    assert.deepEqual(await drawnImageSizes(page, 2), [
      [120, 80, 'data:image/png;base64,'],
      [1600, 500, 'data:image/png;base64,'],
    ]);
    const text = await exportedMarkdown(page);
    const lines = [...text.matchAll(IMAGE_LINE_RE)].map((m) => m[1]);
    assert.deepEqual(lines, ['petit  plan', 'grand écran']);
    assert.match(text, /^!\[petit {2}plan\]\(assets\/[^)]+\)\ndébut\n!\[grand écran\]\(assets\/[^)]+\)\n$/);
    // The text file went neither into the note nor into an import.
    assert.equal(await page.getByRole('alertdialog', { name: 'Import terminé' }).count(), 0);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('a pasted SVG is drawn at the size its own root gives, 512 px for a side it does not give', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await openNewNote(page, 'Icônes');
    await focusEditorEnd(page);
    const svgs = [
      ['sans taille.svg', 'viewBox="0 0 24 24"'],
      ['pouces.svg', 'width="2in" height="1in"'],
      ['largeur.svg', 'width="300" viewBox="0 0 30 10"'],
    ];
    await page.locator('.editor-host .cm-content').evaluate((content, files) => {
      const data = new DataTransfer();
      for (const [name, attributes] of files) {
        const text = `<svg xmlns="http://www.w3.org/2000/svg" ${attributes}><circle cx="12" cy="12" r="10" fill="#36c"/></svg>`;
        data.items.add(new File([text], name, { type: 'image/svg+xml' }));
      }
      content.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }, svgs);
    assert.deepEqual(await drawnImageSizes(page, 3), [
      [512, 512, 'data:image/png;base64,'],
      [192, 96, 'data:image/png;base64,'],
      [300, 100, 'data:image/png;base64,'],
    ]);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('the image button inserts the chosen images; an oversized one gets its message', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await openNewNote(page, 'Bouton');
    await focusEditorEnd(page);
    await page.keyboard.type('texte');
    const png = await page.evaluate(async () => {
      const canvas = document.createElement('canvas');
      canvas.width = 40;
      canvas.height = 30;
      canvas.getContext('2d').fillRect(0, 0, 40, 30);
      return canvas.toDataURL('image/png').split(',')[1];
    });
    const [chooser] = await Promise.all([
      page.waitForEvent('filechooser'),
      page.getByRole('button', { name: 'Insérer une image' }).click(),
    ]);
    assert.equal(chooser.isMultiple(), true);
    await chooser.setFiles([
      { name: 'animation.gif', mimeType: 'image/gif', buffer: Buffer.alloc(4 * 1024 * 1024, 7) },
      { name: 'carré.png', mimeType: 'image/png', buffer: Buffer.from(png, 'base64') },
    ]);
    const alert = page.getByRole('alertdialog', { name: 'Image non insérée' });
    assert.match(await alert.innerText(), /Image trop lourde même après compression \(max ~3 Mo\)\. Réduisez-la avant de l’insérer\./);
    await alert.getByRole('button', { name: 'OK' }).click();
    assert.deepEqual(await drawnImageSizes(page, 1), [[40, 30, 'data:image/png;base64,']]);
    assert.match(await exportedMarkdown(page), /^texte\n!\[carré\]\(assets\/[^)]+\.png\)\n$/);
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
