import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { sidebarNote } from './support/frame.js';
import { exportedMarkdown, focusEditorEnd, openNewNote, pasteIntoEditor } from './support/note-editor.js';

describe('note editor', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  /** An app of `on` with a new note titled `title` open and the caret at its end. */
  async function editNewNote(title, on = browser) {
    const app = await on.openApp();
    await openNewNote(app.page, title);
    await focusEditorEnd(app.page);
    return { app, page: app.page };
  }

  it('wraps a selection and an empty selection with the formatting keys, and unwraps again', async () => {
    const { app, page } = await editNewNote('Formats');
    const cases = [
      ['Control+b', '**'],
      ['Control+i', '*'],
      ['Control+Shift+x', '~~'],
      ['Control+Shift+c', '`'],
    ];
    for (const [key] of cases) {
      await page.keyboard.type('mot');
      await page.keyboard.press('Shift+Home');
      await page.keyboard.press(key);
      await page.keyboard.press('Control+End');
      await page.keyboard.press('Enter');
      await page.keyboard.press(key);
      await page.keyboard.type('vide');
      await page.keyboard.press('Control+End');
      await page.keyboard.press('Enter');
    }
    await page.keyboard.type('défait');
    await page.keyboard.press('Shift+Home');
    await page.keyboard.press('Control+b');
    await page.keyboard.press('Control+b');
    await page.keyboard.press('Control+End');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Control+i');
    await page.keyboard.press('Control+i');
    await page.keyboard.type('caret');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Meta+b');
    await page.keyboard.type('méta');
    const lines = cases.flatMap(([, m]) => [`${m}mot${m}`, `${m}vide${m}`]);
    assert.equal(await exportedMarkdown(page), [...lines, 'défait', 'caret', '**méta**'].join('\n'));
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('keeps the hidden front matter whole against typing, Backspace and select-all', async () => {
    const { app, page } = await editNewNote('Propriétés');
    await page.keyboard.type('Corps');
    await page.keyboard.press('Control+Home');
    await page.keyboard.press('Enter');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.type('---\nstatut: brouillon\n---');
    assert.equal(await page.locator('.cm-line', { hasText: 'statut' }).count(), 0);
    await page.keyboard.type('> ');
    await page.keyboard.press('Home');
    for (let i = 0; i < 3; i++) await page.keyboard.press('Backspace');
    await page.keyboard.press('Control+Backspace');
    await page.keyboard.press('Control+Home');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.type('Début ');
    assert.equal(await exportedMarkdown(page), '---\nstatut: brouillon\n---\nDébut > Corps');

    await page.locator('.editor-host .cm-content').focus();
    await page.keyboard.press('Control+a');
    await page.keyboard.type('Neuf');
    await page.keyboard.press('Home');
    await page.keyboard.press('Backspace');
    assert.equal(await exportedMarkdown(page), '---\nstatut: brouillon\n---\nNeuf');
    assert.equal(await page.locator('.cm-line', { hasText: 'statut' }).count(), 0);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it(
    'takes typing below properties that end the note, on a line of its own',
    async () => {
      const { app, page } = await editNewNote('Fiche');
      await page.keyboard.type('---\nstatut: brouillon\n---');
      assert.equal(await page.locator('.cm-line', { hasText: 'statut' }).count(), 0);
      await page.keyboard.type('Corps');
      await page.keyboard.press('Backspace');
      assert.equal(await exportedMarkdown(page), '---\nstatut: brouillon\n---\nCorp');
      await app.reload();
      await page.locator('.editor-host .cm-content').waitFor();
      assert.equal(await exportedMarkdown(page), '---\nstatut: brouillon\n---\nCorp');
      assert.deepEqual(app.errors, []);
      await app.close();
    },
  );

  it('shows a note icon chosen in the picker in the sidebar, the tab and the note header', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await openNewNote(page, 'Voyage');
    await page.locator('.note-header').hover();
    await page.getByRole('button', { name: 'Ajouter une icône' }).click();
    const picker = page.getByRole('dialog', { name: 'Choisir une icône' });
    await picker.getByRole('tab', { name: 'Émojis' }).click();
    await picker.getByRole('button', { name: '🚀', exact: true }).click();
    assert.equal(await picker.count(), 0);
    await page.locator('.note-icon-big .note-icon-emoji', { hasText: '🚀' }).waitFor();
    await page.locator('.note-tab.active .note-tab-icon', { hasText: '🚀' }).waitFor();
    await sidebarNote(page, 'Voyage').locator('.note-icon', { hasText: '🚀' }).waitFor();

    await page.getByRole('button', { name: 'Changer l’icône de la note' }).click();
    await picker.getByRole('tab', { name: 'Icônes' }).click();
    await picker.getByRole('textbox', { name: 'Rechercher une icône' }).fill('avion');
    await picker.getByRole('button', { name: 'Plane', exact: true }).click();
    await page.locator('.note-icon-big svg.note-icon').waitFor();
    await page.locator('.note-tab.active svg.note-tab-icon').waitFor();
    await sidebarNote(page, 'Voyage').locator('svg.note-icon').waitFor();
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('opens the note of a clicked wikilink, creating it when no note has that title', async () => {
    const { app, page } = await editNewNote('Sommaire');
    await page.keyboard.type("Voir [[guide d'orvanne notes |le guide]] et [[Idée neuve]]\nfin");
    await page.locator('.cm-lp-wikilink', { hasText: 'Idée neuve' }).click();
    await page.locator('.note-tab.active', { hasText: 'Idée neuve' }).waitFor();
    assert.equal(await page.getByRole('textbox', { name: 'Titre de la note' }).inputValue(), 'Idée neuve');
    await sidebarNote(page, 'Idée neuve').waitFor();

    await sidebarNote(page, 'Sommaire').click();
    await page.locator('.cm-lp-wikilink', { hasText: 'le guide' }).click();
    await page.locator('.note-tab.active', { hasText: "Guide d'Orvanne Notes" }).waitFor();
    assert.equal(await sidebarNote(page, "Guide d'Orvanne Notes").count(), 1);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('keeps the text across a reload once it is saved', async (t) => {
    // The page clock belongs to the browser context: this test gets a browser of its own.
    const own = await launchBrowser();
    t.after(() => own.close());
    const { app, page } = await editNewNote('Durable', own);
    const saved = await page.locator('.saved-indicator').textContent();
    await page.clock.install();
    await page.clock.fastForward(60_000);
    await page.keyboard.type('Première ligne\nDeuxième ligne');
    await page.clock.fastForward(1200);
    await page.waitForFunction((before) => document.querySelector('.saved-indicator').textContent !== before, saved);
    await app.reload();
    await page.locator('.editor-host .cm-content').waitFor();
    assert.equal(await page.getByRole('textbox', { name: 'Titre de la note' }).inputValue(), 'Durable');
    assert.equal(await exportedMarkdown(page), 'Première ligne\nDeuxième ligne');
    await app.close();
  });

  it('keeps the last keystrokes of a page reloaded at once', async () => {
    const { app, page } = await editNewNote('Sans délai');
    await page.keyboard.type('frappe ultime');
    await app.reload();
    await page.locator('.editor-host .cm-content').waitFor();
    assert.equal(await exportedMarkdown(page), 'frappe ultime');
    await app.close();
  });

  it('moves the saved time 1.2 s after typing stops', async (t) => {
    // The page clock belongs to the browser context: this test gets a browser of its own.
    const own = await launchBrowser();
    t.after(() => own.close());
    const app = await own.openApp();
    const { page } = app;
    await page.clock.install({ time: new Date(2026, 2, 2, 14, 5, 0) });
    await app.reload();
    await openNewNote(page, 'Horloge');
    const saved = page.locator('.saved-indicator');
    assert.equal(await saved.textContent(), 'Enregistré · 14:05');
    await page.clock.pauseAt(new Date(2026, 2, 2, 14, 7, 0));
    await focusEditorEnd(page);
    await page.keyboard.type('abc');
    await page.clock.runFor(1000);
    await page.keyboard.type('d');
    await page.clock.runFor(1199);
    assert.equal(await saved.textContent(), 'Enregistré · 14:05');
    await page.clock.runFor(1);
    await page.waitForFunction(() => document.querySelector('.saved-indicator').textContent === 'Enregistré · 14:07');
    await app.close();
  });

  it('shows the bold words, wikilinks and tags of a very long line marked wherever it is scrolled to', async () => {
    const { app, page } = await editNewNote('Ligne longue');
    await pasteIntoEditor(page, 'Un **gras** et du texte simple vers [[Cible]] avec #sujet. '.repeat(2500));
    // Every "gras" on screen is drawn bold, and the plain words are not; every wikilink and tag on screen is marked.
    const allShownMarked = () => {
      const scroller = document.querySelector('.editor-host .cm-scroller');
      const box = scroller.getBoundingClientRect();
      const walker = document.createTreeWalker(document.querySelector('.editor-host .cm-content'), NodeFilter.SHOW_TEXT);
      const weights = { gras: [], plain: [] };
      const marked = { link: [], tag: [] };
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const range = document.createRange();
        range.selectNodeContents(node);
        const rect = range.getBoundingClientRect();
        if (rect.bottom <= box.top || rect.top >= box.bottom) continue;
        const weight = Number(getComputedStyle(node.parentElement).fontWeight);
        if (node.textContent === 'gras') weights.gras.push(weight);
        else if (node.textContent.includes('texte simple')) weights.plain.push(weight);
        if (node.textContent.includes('Cible')) marked.link.push(node.parentElement.closest('.cm-lp-wikilink') !== null);
        if (node.textContent.includes('#sujet')) marked.tag.push(node.parentElement.closest('.cm-lp-tag') !== null);
      }
      return (
        weights.gras.length > 10 &&
        weights.gras.every((w) => w >= 700) &&
        weights.plain.every((w) => w < 700) &&
        marked.link.length > 10 &&
        marked.tag.length > 10 &&
        [...marked.link, ...marked.tag].every(Boolean)
      );
    };
    // Far jumps, then a screen at a time, as a wheel scrolls.
    const scrollTo = ([fraction, screens]) =>
      page.evaluate(
        ([f, n]) => {
          const scroller = document.querySelector('.editor-host .cm-scroller');
          if (f === null) scroller.scrollTop += n * scroller.clientHeight;
          else scroller.scrollTop = f * (scroller.scrollHeight - scroller.clientHeight);
        },
        [fraction, screens],
      );
    const steps = [[0.3], [0.7], [0.5], [null, 1], [null, 1], [null, 1], [null, 1], [null, -1], [null, -1], [null, -1], [null, -1], [null, -1], [1], [0]];
    for (const step of steps) {
      await scrollTo(step);
      // Drawn once the editor has caught up with the scroll.
      await page.waitForFunction(allShownMarked, null, { timeout: 10_000 });
    }
    await app.close();
  });
});
