import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { selectView, sidebarNote } from './support/frame.js';
import { computedStyle as style, tokenColour } from './support/look.js';

const WELCOME = 'Bienvenue dans Orvanne Notes';

const prefsScript = (theme) => `localStorage.setItem('orvanne.prefs', ${JSON.stringify(JSON.stringify({ theme }))})`;

/** The layer on top at the centre of a locator's box: the menu, a modal backdrop or neither. */
function topmostAtCentre(locator) {
  return locator.evaluate((el) => {
    const box = el.getBoundingClientRect();
    const top = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
    return top?.closest('.menu, .modal-backdrop')?.className ?? null;
  });
}

async function openNotes(browser, theme) {
  const app = await browser.openApp({ init: [prefsScript(theme)] });
  await selectView(app.page, 'Notes');
  await sidebarNote(app.page, WELCOME).waitFor();
  return app;
}

/** A new tab, showing the empty card with its primary and ghost buttons. */
async function emptyTab(page) {
  await page.keyboard.press('Control+t');
  await page.locator('.note-tab.active.empty').waitFor();
  await page.locator('.empty-card').waitFor();
}

async function hoveredPrimary(page) {
  const button = page.locator('.empty-card .primary-btn');
  await button.hover();
  const seen = await style(button, 'backgroundColor', 'color');
  return {
    seen,
    expected: { backgroundColor: await tokenColour(page, '--accent-hover'), color: await tokenColour(page, '--on-accent-fill') },
    fill: await tokenColour(page, '--accent-fill'),
  };
}

// One page goes through the cases in order; each leaves the frame as it found it, the last hides the sidebar.
describe('the look of the frame', () => {
  let browser;
  let app;
  let page;
  before(async () => {
    browser = await launchBrowser({ viewport: { width: 1280, height: 820 } });
    app = await openNotes(browser, 'light');
    page = app.page;
  });
  after(async () => {
    assert.deepEqual(app?.errors ?? [], []);
    await browser?.close();
  });

  it('sizes the rail, the shared buttons and the tab strip to their fixed values', async () => {
    await emptyTab(page);
    // A small ghost button as any screen writes it.
    await page.evaluate(() => {
      const button = document.createElement('button');
      button.className = 'ghost-btn sm probe';
      button.textContent = 'Petit';
      document.body.append(button);
    });
    const box = async (selector) => page.locator(selector).first().boundingBox();
    const cases = [
      ['rail width', async () => (await box('.left-rail')).width, 54],
      ['rail button', async () => (await box('.rail-btn')).width, 38],
      ['icon button', async () => (await box('.sidebar-header .icon-btn')).height, 28],
      ['primary button height', async () => (await box('.empty-card .primary-btn')).height, 36],
      ['ghost button height', async () => (await box('.empty-card .ghost-btn')).height, 36],
      ['small ghost button height', async () => (await box('.ghost-btn.sm.probe')).height, 36],
      ['small ghost button text', async () => (await style(page.locator('.ghost-btn.sm.probe'), 'fontSize')).fontSize, '12.5px'],
      ['tab strip scrolls sideways', async () => (await style(page.locator('.note-tabs'), 'overflowX')).overflowX, 'auto'],
      ['tab strip scroll bar', async () => (await style(page.locator('.note-tabs'), 'scrollbarWidth')).scrollbarWidth, 'thin'],
      ['tabs keep their width', async () => (await style(page.locator('.note-tab').first(), 'flexShrink')).flexShrink, '0'],
      ['tab width cap', async () => (await style(page.locator('.note-tab').first(), 'maxWidth')).maxWidth, '190px'],
    ];
    for (const [name, measure, expected] of cases) assert.equal(await measure(), expected, name);
    await page.locator('.ghost-btn.sm.probe').evaluate((button) => button.remove());
  });

  it('keeps the text of a hovered primary button on the accent fill, in both themes', async () => {
    const light = await hoveredPrimary(page);
    const darkApp = await openNotes(browser, 'dark');
    await emptyTab(darkApp.page);
    const dark = await hoveredPrimary(darkApp.page);
    await darkApp.close();
    for (const [theme, { seen, expected, fill }] of [['light', light], ['dark', dark]]) {
      assert.deepEqual(seen, expected, theme);
      assert.notEqual(seen.backgroundColor, fill, theme);
    }
  });

  it('draws the prompt field in the shared field look, with the accent border and the halo added when focused', async () => {
    await page.locator('.sidebar-header').getByRole('button', { name: 'Nouveau dossier' }).click();
    const field = page.locator('.dialog-card input');
    await field.waitFor();
    await page.locator('.dialog-card h3').click();
    const resting = await style(field, 'height', 'borderTopColor', 'borderRadius', 'boxShadow');
    await field.focus();
    const focused = await style(field, 'borderTopColor', 'boxShadow', 'outlineStyle');
    await page.keyboard.press('Escape');
    await field.waitFor({ state: 'detached' });

    assert.equal(resting.height, '46px');
    assert.equal(resting.borderRadius, '16px');
    assert.equal(focused.borderTopColor, await tokenColour(page, '--accent'));
    assert.notEqual(resting.borderTopColor, focused.borderTopColor);
    // The halo comes after the field's own shadow, which stays.
    assert.ok(focused.boxShadow.startsWith(resting.boxShadow), `${focused.boxShadow} keeps ${resting.boxShadow}`);
    assert.match(focused.boxShadow, /0px 0px 0px 3px$/);
    assert.equal(focused.outlineStyle, 'none');
  });

  it('draws the selection ring over the active background of a row that is both', async () => {
    const row = sidebarNote(page, WELCOME);
    await row.click();
    await page.locator('.note-tab.active', { hasText: WELCOME }).waitFor();
    await row.click({ modifiers: ['Control'] });
    await page.locator('.sidebar .tree-item.note.active.selected').waitFor();
    const seen = await style(row, 'backgroundColor', 'boxShadow', 'fontWeight');
    await page.locator('.selection-bar').getByRole('button', { name: 'Désélectionner' }).click();
    await page.locator('.selection-bar').waitFor({ state: 'detached' });

    assert.equal(seen.backgroundColor, await tokenColour(page, '--accent-soft'));
    assert.match(seen.boxShadow, /inset/);
    assert.match(seen.boxShadow, /1\.5px/);
    assert.equal(seen.fontWeight, '550');
  });

  it('shows a context menu above an open modal', async () => {
    await page.keyboard.press('Control+k');
    const backdrop = page.locator('.modal-backdrop');
    await backdrop.waitFor();
    // The backdrop covers the row, so the menu is asked for as a script would.
    await sidebarNote(page, WELCOME).evaluate((row) => {
      const box = row.getBoundingClientRect();
      const init = { bubbles: true, cancelable: true, button: 2, clientX: box.left + 20, clientY: box.top + box.height / 2 };
      row.dispatchEvent(new MouseEvent('contextmenu', init));
    });
    const menu = page.locator('.menu');
    await menu.waitFor();
    const layers = [await style(backdrop, 'zIndex'), await style(menu, 'zIndex')];
    const topmost = await topmostAtCentre(menu);
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    await backdrop.waitFor({ state: 'detached' });

    assert.deepEqual(layers, [{ zIndex: '100' }, { zIndex: '200' }]);
    assert.equal(topmost, 'menu');
  });

  it('starts the first tab 46px into the column while the sidebar is hidden, clear of the reveal button', async () => {
    await page.keyboard.press('Control+Backslash');
    const reveal = page.locator('.sidebar-reveal');
    await reveal.waitFor();
    const [column, tab, button] = await Promise.all([
      page.locator('.main').boundingBox(),
      page.locator('.note-tab').first().boundingBox(),
      reveal.boundingBox(),
    ]);
    assert.equal(tab.x - column.x, 46);
    assert.deepEqual([button.x - column.x, button.y - column.y], [12, 14]);
    assert.ok(button.x + button.width <= tab.x, `reveal button ends at ${button.x + button.width}, tab starts at ${tab.x}`);
  });
});
