// How the settings, sign-in, opened-file preview and assistant layers are drawn in Chromium:
// computed styles and boxes of the values that matter most.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startServer } from '../../scripts/server/server.js';
import { aiSettingsScript } from './support/ai-peers.js';
import { DIST, launchBrowser } from './support/browser.js';
import { selectView } from './support/frame.js';
import { computedStyle as style, tokenColour } from './support/look.js';
import { openNewNote } from './support/note-editor.js';

const LONG_PATH = '/home/camille/Documents/projets/orvanne/archives/2026/reunions/comite-de-pilotage/sous-dossier/compte-rendu-du-comite.md';
const ACCOUNT = { username: 'ana', password: 'mot de passe 1' };
// Set to a peer that is never asked: only the bubble and the panel's fields are drawn.
const ASSISTANT = { enabled: true, bubble: true, provider: 'local', baseUrl: 'http://127.0.0.1:9/v1', model: 'llama-test' };

async function openSettings(page) {
  await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Réglages', exact: true }).click();
  const dialog = page.getByRole('dialog', { name: 'Réglages' });
  await dialog.waitFor();
  return dialog;
}

/** Some computed properties of a locator's before pseudo-element. */
const beforeStyle = (locator, ...props) =>
  locator.evaluate((el, names) => Object.fromEntries(names.map((name) => [name, getComputedStyle(el, '::before')[name]])), props);

/** The transform of a locator once it has settled on `expected` (its transition ended). */
const settledTransform = (page, selector, expected) =>
  page.waitForFunction(([sel, want]) => getComputedStyle(document.querySelector(sel)).transform === want, [selector, expected]);

describe('the look of the dialogs', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser({ viewport: { width: 1280, height: 820 } });
  });
  after(() => browser?.close());

  it('draws every settings check box as a 64 × 28 switch and leaves other check boxes native', async () => {
    const app = await browser.openApp({ init: [aiSettingsScript(ASSISTANT)] });
    const { page } = app;
    const dialog = await openSettings(page);
    await dialog.getByRole('tab', { name: 'Intelligence artificielle' }).click();
    const on = dialog.getByLabel("Activer l'assistant IA");
    const accentFill = await tokenColour(page, '--accent-fill');
    const controlOff = await tokenColour(page, '--control-off');

    const box = await on.boundingBox();
    assert.deepEqual([box.width, box.height], [64, 28]);
    assert.deepEqual(await style(on, 'appearance', 'borderRadius', 'backgroundColor'), { appearance: 'none', borderRadius: '14px', backgroundColor: accentFill });
    assert.deepEqual(await beforeStyle(on, 'width', 'height', 'left', 'top', 'borderRadius', 'backgroundColor'), {
      width: '38px',
      height: '24px',
      left: '24px',
      top: '2px',
      borderRadius: '12px',
      backgroundColor: 'rgb(255, 255, 255)',
    });
    await on.uncheck();
    await page.waitForFunction(
      (off) => {
        const box = document.querySelector('.settings input[type=checkbox]');
        return getComputedStyle(box).backgroundColor === off && getComputedStyle(box, '::before').left === '2px';
      },
      controlOff,
    );

    // The range sliders share the thumb.
    await dialog.getByRole('tab', { name: 'Apparence' }).click();
    const slider = dialog.locator('input[type=range]').first();
    assert.deepEqual(await style(slider, 'appearance', 'height', 'backgroundColor'), { appearance: 'none', height: '28px', backgroundColor: 'rgba(0, 0, 0, 0)' });
    await dialog.getByRole('button', { name: 'Fermer' }).click();

    await selectView(page, 'Vue graphe');
    const native = page.locator('.graph-orphans input[type=checkbox]');
    assert.equal((await style(native, 'appearance')).appearance, 'auto');
    assert.ok((await native.boundingBox()).width < 20, 'a native box');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('gives the settings dialog, its tabs, notes and fields their sizes, and the focus its halo', async () => {
    const app = await browser.openApp();
    const { page } = app;
    const dialog = await openSettings(page);
    // Measured once its entrance has slid to its place.
    await dialog.evaluate((el) => Promise.all(el.getAnimations().map((animation) => animation.finished)));
    await dialog.getByRole('tab', { name: 'Général' }).click();
    const field = dialog.getByLabel('Nom affiché');
    const cases = [
      ['dialog width', async () => (await dialog.boundingBox()).width, 520],
      ['dialog top', async () => (await dialog.boundingBox()).y, 82],
      ['dialog corners', async () => (await style(dialog, 'borderRadius')).borderRadius, '24px'],
      ['title size', async () => (await style(dialog.locator('.settings-header h2'), 'fontSize')).fontSize, '17px'],
      ['tab padding', async () => (await style(dialog.getByRole('tab').first(), 'padding')).padding, '7px 12px'],
      [
        'active tab line drawn whole, over the strip line',
        () =>
          dialog.locator('.settings-tabs').evaluate((strip) => {
            const tab = strip.querySelector('[aria-selected=true]').getBoundingClientRect();
            const inner = strip.getBoundingClientRect().top + strip.clientTop + strip.clientHeight;
            return [getComputedStyle(strip.querySelector('[aria-selected=true]')).borderBottomWidth, tab.bottom <= inner, tab.bottom === strip.getBoundingClientRect().bottom];
          }),
        ['2px', true, true],
      ],
      ['active tab weight', async () => (await style(dialog.getByRole('tab', { selected: true }), 'fontWeight')).fontWeight, '600'],
      ['note corners', async () => (await style(dialog.locator('.settings-note').first(), 'borderRadius')).borderRadius, '16px'],
      ['note text', async () => (await style(dialog.locator('.settings-note').first(), 'fontSize')).fontSize, '12.5px'],
      ['field height', async () => (await field.boundingBox()).height, 46],
      ['field corners', async () => (await style(field, 'borderRadius')).borderRadius, '16px'],
      ['field padding', async () => (await style(field, 'paddingLeft')).paddingLeft, '16px'],
    ];
    for (const [name, measure, expected] of cases) assert.deepEqual(await measure(), expected, name);

    await field.focus();
    const accent = await tokenColour(page, '--accent');
    const focused = await style(field, 'borderTopColor', 'boxShadow', 'outlineStyle');
    assert.equal(focused.borderTopColor, accent);
    assert.match(focused.boxShadow, /^\S+\([^)]*\) 0px 0px 0px 3px$/, 'the halo in place of the shadow');
    assert.equal(focused.outlineStyle, 'none');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('draws the sign-in field with the shared look and a focus ring over its shadow', async () => {
    const served = await startServer({ root: DIST, port: 0, account: ACCOUNT });
    const page = await browser.context.newPage();
    try {
      await page.goto(served.url);
      const name = page.getByLabel("Nom d'utilisateur");
      await name.waitFor();
      assert.equal((await page.locator('.login-card').boundingBox()).width, 400);
      assert.equal((await name.boundingBox()).height, 46);
      const accent = await tokenColour(page, '--accent');
      // The field has the focus from the start.
      const focused = await style(name, 'outlineStyle', 'outlineWidth', 'outlineOffset', 'outlineColor', 'boxShadow', 'borderRadius');
      assert.deepEqual(
        { ...focused, boxShadow: focused.boxShadow.split(/, (?=rgb|color|oklch)/).length },
        { outlineStyle: 'solid', outlineWidth: '2px', outlineOffset: '1px', outlineColor: accent, boxShadow: 3, borderRadius: '16px' },
      );
    } finally {
      await page.close();
      await served.close();
    }
  });

  it('cuts a long opened-file path at its start, keeping its end in view', async () => {
    let takes = 0;
    const file = { name: 'compte-rendu-du-comite.md', path: LONG_PATH, content: '# Compte rendu\n' };
    const app = await browser.openApp({ desktop: true, bridge: { commands: { take_opened_file: () => (takes++ === 0 ? file : null) } } });
    const path = app.page.locator('.opened-file-path');
    await path.waitFor();
    const cut = await path.evaluate((el) => {
      const text = el.firstChild;
      const box = el.getBoundingClientRect();
      const charRect = (index) => {
        const range = document.createRange();
        range.setStart(text, index);
        range.setEnd(text, index + 1);
        return range.getBoundingClientRect();
      };
      const first = charRect(0);
      const last = charRect(text.length - 1);
      return {
        overflows: el.scrollWidth > el.clientWidth,
        direction: getComputedStyle(el).direction,
        ellipsis: getComputedStyle(el).textOverflow,
        firstHidden: first.left < box.left,
        lastShown: last.left >= box.left && last.right <= box.right + 0.5,
      };
    });
    assert.deepEqual(cut, { overflows: true, direction: 'rtl', ellipsis: 'ellipsis', firstHidden: true, lastShown: true });
    assert.equal((await style(app.page.locator('.opened-file-viewer'), 'zIndex')).zIndex, '60');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('keeps the assistant button still on hover, shrinks it pressed and grows it while dragged', async () => {
    const app = await browser.openApp({ init: [aiSettingsScript(ASSISTANT)] });
    const { page } = app;
    await openNewNote(page, 'Bulle');
    const bubble = page.locator('.ai-bubble');
    await bubble.waitFor();
    const box = await bubble.boundingBox();
    assert.deepEqual([box.width, box.height], [46, 46]);
    const look = () => style(bubble, 'transform', 'boxShadow', 'backgroundColor', 'color', 'borderColor', 'cursor');
    const resting = await look();
    assert.equal(resting.transform, 'none');
    assert.equal(resting.cursor, 'grab');

    const centre = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    await page.mouse.move(centre.x, centre.y);
    assert.equal(await bubble.evaluate((el) => el.matches(':hover')), true);
    assert.deepEqual(await look(), resting, 'hover changes nothing');

    await page.mouse.down();
    await settledTransform(page, '.ai-bubble', 'matrix(0.97, 0, 0, 0.97, 0, 0)');
    await page.mouse.move(centre.x - 40, centre.y - 40, { steps: 4 });
    await page.locator('.ai-bubble.is-dragging').waitFor();
    assert.deepEqual(await style(bubble, 'transform', 'cursor'), { transform: 'matrix(1.06, 0, 0, 1.06, 0, 0)', cursor: 'grabbing' });
    await page.mouse.up();
    await settledTransform(page, '.ai-bubble', 'none');
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
