import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { sidebarNote } from './support/frame.js';
import { importNotes, openWithPalette } from './support/notes.js';

const panel = (page) => page.locator('aside.right-panel');

const LONG_NOTE = [
  '---',
  'statut: brouillon',
  '---',
  '# Début',
  '',
  ...Array.from({ length: 80 }, (_, i) => `Paragraphe numéro ${i + 1} pour remplir la note.\n`),
  '## Fin du document',
  '',
  ...Array.from({ length: 40 }, (_, i) => `Suite numéro ${i + 1}.\n`),
].join('\n');

describe('context panel', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  async function appWithNotes(files) {
    const app = await browser.openApp();
    await sidebarNote(app.page, 'Bienvenue dans Orvanne Notes').waitFor();
    await importNotes(app.page, files);
    return app;
  }

  it('jumps to a heading of the outline: cursor at its line, scrolled to the top, editor focused', async () => {
    const app = await appWithNotes({ 'Longue.md': LONG_NOTE });
    const { page } = app;
    await openWithPalette(page, 'Longue');
    const editor = page.locator('.cm-editor');
    await editor.waitFor();

    const item = panel(page).locator('nav.outline .outline-item', { hasText: 'Fin du document' });
    assert.equal(await item.getAttribute('style'), 'padding-left: 20px;');
    await item.click();

    // Scrolled to the top of the editor, its text 12 px below the edge (the line's own box starts
    // higher: a heading line has space above its text).
    await page.waitForFunction(() => {
      const line = [...document.querySelectorAll('.cm-line')].find((l) => l.textContent.includes('Fin du document'));
      if (!line) return false;
      const text = document.createRange();
      text.selectNodeContents(line);
      const offset = text.getBoundingClientRect().top - document.querySelector('.cm-scroller').getBoundingClientRect().top;
      return offset >= 0 && offset <= 40;
    });
    const where = await page.evaluate(() => {
      const selection = document.getSelection();
      const node = selection.anchorNode;
      const element = node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement;
      const line = element.closest('.cm-line');
      return {
        focused: document.activeElement.closest('.cm-editor') != null,
        collapsed: selection.isCollapsed,
        lineText: line?.textContent,
        atLineStart: (() => {
          const range = document.createRange();
          range.setStart(line, 0);
          range.setEnd(node, selection.anchorOffset);
          return range.toString();
        })(),
      };
    });
    assert.equal(where.focused, true);
    assert.equal(where.collapsed, true);
    assert.match(where.lineText, /Fin du document/);
    assert.equal(where.atLineStart, '');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('shows backlinks with a rendered preview on hover, opens the linking note, and filters by a tag', async () => {
    const app = await appWithNotes({
      'Cible.md': '# Cible\n\nUn texte #projet\n',
      'Source.md': '---\nstatut: brouillon\n---\n## Corps de la source\n\nVoir [[Cible]] pour la suite.\n',
    });
    const { page } = app;
    await openWithPalette(page, 'Cible');
    await panel(page).locator('.section-title', { hasText: 'Liens entrants (1)' }).waitFor();
    const link = panel(page).locator('.backlink');
    assert.equal(await link.locator('.backlink-title').innerText(), 'Source');
    assert.match(await link.locator('.backlink-snippet').innerText(), /Voir \[\[Cible\]\] pour la suite\./);

    await link.hover();
    const card = page.locator('body > .hover-card.markdown-body');
    await card.waitFor();
    assert.equal(await card.locator('h2').innerText(), 'Corps de la source');
    assert.doesNotMatch(await card.innerText(), /statut/);
    const [cardBox, panelBox] = [await card.boundingBox(), await panel(page).boundingBox()];
    assert.ok(cardBox.x + cardBox.width <= panelBox.x, 'the card sits left of the panel');
    await page.mouse.move(400, 400);
    await card.waitFor({ state: 'detached' });

    await link.click();
    await page.locator('.note-tab.active', { hasText: 'Source' }).waitFor();
    await panel(page).locator('.empty-hint', { hasText: 'Utilisez [[Source]] ailleurs pour créer un lien.' }).waitFor();

    await openWithPalette(page, 'Cible');
    await panel(page).locator('.tag-row .tag-chip', { hasText: '#projet' }).click();
    assert.equal(await page.locator('.sidebar .search-box input').inputValue(), '#projet');
    await app.close();
  });

  it('follows the text: a new heading and word count show after typing', async () => {
    const app = await appWithNotes({ 'Brouillon.md': 'un deux\n' });
    const { page } = app;
    await openWithPalette(page, 'Brouillon');
    const words = panel(page).locator('.meta-list dd').nth(2);
    assert.equal(await words.innerText(), '2');
    assert.equal(await panel(page).locator('.outline').count(), 0);
    await page.locator('.cm-content').click();
    await page.keyboard.press('Control+End');
    await page.keyboard.type('\n## Ajout');
    await panel(page).locator('.outline-item', { hasText: 'Ajout' }).waitFor();
    assert.equal(await words.innerText(), '4');
    await app.close();
  });
});
