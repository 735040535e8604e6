import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { sidebarNote } from './support/frame.js';
import { foreignNoteUpdate, storeUpdate } from './support/foreign-notes.js';
import { tokenColour } from './support/look.js';
import { importNotes, openWithPalette } from './support/notes.js';

const LONG_WORD = `mot_sans_espace_${'z'.repeat(200)}`;

const RICH = [
  '# Titre principal',
  '',
  'Un [[Lien entrant]] et un #projet.',
  '',
  '| Nom | Valeur |',
  '| --- | --- |',
  '| alpha | 1 |',
  '',
  '```js',
  `const long = "${LONG_WORD}";`,
  '```',
  '',
  '- [ ] à faire',
  '- [x] faite',
  '',
  'Fin.',
].join('\n');

const PROJECT = `---\nstatut: brouillon\nliens:\n  - "[[Lien entrant]]"\n---\n${RICH}\n`;
const LINKER = '# Lien entrant\n\nVoir [[Projet]].\n\n| a | b |\n| --- | --- |\n| 1 | 2 |\n';

const initScript = ({ theme = 'light', view = 'notes' } = {}) =>
  `localStorage.setItem('orvanne.prefs', ${JSON.stringify(JSON.stringify({ theme }))}); localStorage.setItem('orvanne.view', ${JSON.stringify(view)});`;

/** Runs in the page: the look of the first header and body cell of the table inside `selector`. */
function tableLook(selector) {
  const table = document.querySelector(`${selector} table`);
  const look = (cell) => {
    const style = getComputedStyle(cell);
    return {
      border: `${style.borderTopWidth} ${style.borderTopStyle}`,
      padding: `${style.paddingTop} ${style.paddingRight}`,
      weight: style.fontWeight,
      background: style.backgroundColor,
    };
  };
  return {
    collapse: getComputedStyle(table).borderCollapse,
    head: look(table.querySelector('th')),
    body: look(table.querySelector('td')),
  };
}

/** Asserts the table inside `selector`: collapsed hairlines, roomy cells, a header row on the card ground. */
async function expectTableLook(page, selector) {
  const bg2 = await tokenColour(page, '--bg-2');
  const look = await page.evaluate(tableLook, selector);
  assert.equal(look.collapse, 'collapse', selector);
  assert.deepEqual(look.head, { border: '1px solid', padding: '6px 12px', weight: '650', background: bg2 }, selector);
  const { background, ...body } = look.body;
  assert.notEqual(background, bg2, selector);
  assert.deepEqual(body, { border: '1px solid', padding: '6px 12px', weight: '400' }, selector);
}

/** Runs in the page: where the icon's text can be seen, against its own box and its container's. */
function iconExtent([iconSelector, containerSelector]) {
  const icon = document.querySelector(iconSelector);
  const container = icon.closest(containerSelector);
  const box = icon.getBoundingClientRect();
  const range = document.createRange();
  range.selectNodeContents(icon);
  const text = range.getBoundingClientRect();
  const style = getComputedStyle(icon);
  const clips = (value) => value === 'hidden' || value === 'clip';
  const seen = {
    left: clips(style.overflowX) ? Math.max(text.left, box.left) : text.left,
    right: clips(style.overflowX) ? Math.min(text.right, box.right) : text.right,
  };
  const outer = container.getBoundingClientRect();
  return {
    insideBox: seen.left >= box.left - 0.5 && seen.right <= box.right + 0.5,
    boxInsideContainer: box.left >= outer.left - 0.5 && box.right <= outer.right + 0.5,
  };
}

describe('the look of a note', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser({ viewport: { width: 1280, height: 820 } });
  });
  after(() => browser?.close());

  async function openProject() {
    const app = await browser.openApp({ init: [initScript()] });
    const { page } = app;
    await sidebarNote(page, 'Bienvenue dans Orvanne Notes').waitFor();
    await importNotes(page, { 'Projet.md': PROJECT, 'Lien entrant.md': LINKER });
    await openWithPalette(page, 'Projet');
    await page.locator('.cm-lp-table table').waitFor();
    return app;
  }

  it('draws the editor\'s rendered table and code, the hover preview and the icon picker in the light theme', async () => {
    const app = await openProject();
    const { page } = app;

    await expectTableLook(page, '.cm-lp-table');
    const code = await page.evaluate(() => getComputedStyle(document.querySelector('.cm-lp-block pre code')).color);
    assert.equal(code, await tokenColour(page, '--code-text'));
    assert.notEqual(code, await tokenColour(page, '--accent'));

    // The hover preview draws the same Markdown and never catches the pointer.
    await page.locator('aside.right-panel .backlink', { hasText: 'Lien entrant' }).hover();
    const card = page.locator('.hover-card');
    await card.waitFor();
    await expectTableLook(page, '.hover-card');
    const caught = await card.evaluate((el) => {
      const box = el.getBoundingClientRect();
      const hit = document.elementFromPoint(box.left + box.width / 2, box.top + 20);
      return { pointerEvents: getComputedStyle(el).pointerEvents, hit: el.contains(hit), fontSize: getComputedStyle(el).fontSize, zIndex: getComputedStyle(el).zIndex };
    });
    assert.deepEqual(caught, { pointerEvents: 'none', hit: false, fontSize: '13px', zIndex: '50' });
    await page.mouse.move(5, 400);
    await card.waitFor({ state: 'detached' });

    // The picker's selected tab stands out from the other one.
    await page.locator('.note-header').hover();
    await page.locator('.note-icon-add').click();
    const tabs = await page.locator('.note-icon-picker .segmented').evaluate((switcher) => {
      const ground = (el) => {
        for (let node = el; node; node = node.parentElement) {
          const colour = getComputedStyle(node).backgroundColor;
          if (colour !== 'rgba(0, 0, 0, 0)') return colour;
        }
        return '';
      };
      const [selected, other] = [switcher.querySelector('button.active'), switcher.querySelector('button:not(.active)')];
      return { selected: ground(selected), other: ground(other), text: [selected.textContent, other.textContent] };
    });
    assert.deepEqual(tabs.text, ['Icônes', 'Émojis']);
    assert.notEqual(tabs.selected, tabs.other);

    // The suggestions of a list property are framed.
    await page.keyboard.press('Escape');
    await page.locator('.props-list input').first().fill('Lien');
    const suggest = page.locator('.props-suggest');
    await suggest.waitFor();
    assert.deepEqual(
      await suggest.evaluate((el) => [getComputedStyle(el).borderTopWidth, getComputedStyle(el).zIndex]),
      ['1px', '70'],
    );
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('draws rendered Markdown: tables, code that wraps, struck done tasks, copy feedback', async () => {
    const app = await browser.openApp({
      init: [initScript()],
      desktop: true,
      bridge: { commands: { take_opened_file: () => ({ name: 'riche.md', path: '/home/camille/riche.md', content: RICH }) } },
    });
    const { page } = app;
    await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(app.url).origin });
    const body = page.locator('.opened-file-body.markdown-body');
    await body.locator('pre code').waitFor();

    await expectTableLook(page, '.opened-file-body');
    const code = await body.evaluate((el) => {
      const pre = el.querySelector('pre');
      const style = getComputedStyle(el.querySelector('pre code'));
      return { colour: style.color, sideways: pre.scrollWidth - pre.clientWidth, overflowX: getComputedStyle(pre).overflowX, whiteSpace: style.whiteSpace };
    });
    assert.deepEqual(code, { colour: await tokenColour(page, '--code-text'), sideways: 0, overflowX: 'hidden', whiteSpace: 'pre-wrap' });

    const tasks = await body.evaluate((el) =>
      [...el.querySelectorAll('.task-list-item')].map((item) => ({
        item: getComputedStyle(item).textDecorationLine,
        box: getComputedStyle(item.querySelector('input')).textDecorationLine,
      })),
    );
    assert.deepEqual(tasks, [
      { item: 'none', box: 'none' },
      { item: 'line-through', box: 'none' },
    ]);

    const accent = await tokenColour(page, '--accent');
    const danger = await tokenColour(page, '--danger');
    const copy = body.locator('.code-copy');
    for (const { state, colour, breakClipboard } of [
      { state: 'is-done', colour: accent, breakClipboard: false },
      { state: 'is-failed', colour: danger, breakClipboard: true },
    ]) {
      if (breakClipboard) {
        await page.evaluate(() => {
          navigator.clipboard.writeText = () => Promise.reject(new Error('refusé'));
          document.execCommand = () => false;
        });
      }
      await copy.click();
      await page.waitForFunction(
        ([cls, expected]) => {
          const button = document.querySelector('.opened-file-body .code-copy');
          const style = getComputedStyle(button);
          return button.classList.contains(cls) && style.color === expected && style.borderTopColor === expected && style.opacity === '1';
        },
        [state, colour],
      );
      await page.waitForFunction(() => document.querySelector('.opened-file-body .code-copy').className === 'code-copy');
    }
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('keeps a long icon text from another device inside its box in the header, the tab and the sidebar', async () => {
    const id = '0f0e0d0c-0b0a-4909-8807-0605040302aa';
    const title = 'Icône bavarde';
    const app = await browser.openApp({ init: [initScript()] });
    const { page } = app;
    await sidebarNote(page, 'Bienvenue dans Orvanne Notes').waitFor();
    const icon = 'une icône qui est en fait une très longue phrase venue d’ailleurs';
    await page.evaluate(storeUpdate, foreignNoteUpdate({ id, title, icon, text: 'Du texte.' }));
    await page.evaluate((noteId) => localStorage.setItem('orvanne.tabs2', JSON.stringify({ tabs: [noteId], active: 0 })), id);
    await app.reload();
    await page.locator('.note-tab.active', { hasText: title }).waitFor();
    for (const [icon, container] of [
      ['.note-icon-big .note-icon-emoji', '.note-icon-row'],
      ['.note-tab.active .note-tab-icon', '.note-tab'],
      [`.sidebar .tree-item.note[title="${title}"] .note-icon-emoji`, '.tree-item'],
    ]) {
      await page.locator(icon).waitFor();
      assert.deepEqual(await page.evaluate(iconExtent, [icon, container]), { insideBox: true, boxInsideContainer: true }, icon);
    }
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('fits the note to a 375-pixel screen: the editor is no wider than the window and the text wraps', async () => {
    const phone = await launchBrowser({ viewport: { width: 375, height: 812 } });
    try {
      const app = await phone.openApp({ init: [initScript()] });
      const { page } = app;
      await page.locator('.note-tab', { hasText: 'Bienvenue dans Orvanne Notes' }).waitFor();
      await importNotes(page, { 'Projet.md': PROJECT });
      await openWithPalette(page, 'Projet');
      await page.locator('.cm-lp-block pre').waitFor();
      const fit = await page.evaluate(() => {
        const width = window.innerWidth;
        const rights = Object.fromEntries(
          ['.note-view', '.note-header', '.props-panel', '.editor-host .cm-editor', '.editor-host .cm-content', '.cm-lp-table table', '.cm-lp-block pre'].map((selector) => [
            selector,
            document.querySelector(selector).getBoundingClientRect().right <= width + 0.5,
          ]),
        );
        const scroller = document.querySelector('.editor-host .cm-scroller');
        return { ...rights, editorSideways: scroller.scrollWidth - scroller.clientWidth, page: document.scrollingElement.scrollWidth <= width };
      });
      assert.deepEqual(fit, {
        '.note-view': true,
        '.note-header': true,
        '.props-panel': true,
        '.editor-host .cm-editor': true,
        '.editor-host .cm-content': true,
        '.cm-lp-table table': true,
        '.cm-lp-block pre': true,
        editorSideways: 0,
        page: true,
      });
      assert.deepEqual(app.errors, []);
      await app.close();
    } finally {
      await phone.close();
    }
  });
});
