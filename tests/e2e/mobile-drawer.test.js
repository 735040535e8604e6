import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { selectView, sidebarNote } from './support/frame.js';

const PHONE = { width: 375, height: 740 };

/** Waits for the drawer's slide (a CSS transition) to end. */
const slideEnded = (page) =>
  page.waitForFunction(() => [...document.querySelectorAll('.app > .left-rail, .app > .sidebar')].every((el) => el.getAnimations().length === 0));

/** Whether an element's box lies within the window horizontally (the drawer is slid in). */
function onScreen(locator) {
  return locator.evaluate((el) => {
    const box = el.getBoundingClientRect();
    return box.right > 0 && box.left >= 0 && box.left < window.innerWidth;
  });
}

const menuButton = (page) => page.locator('.mobile-topbar').getByRole('button', { name: 'Menu' });

/** A fresh app on a phone, with a view chosen through the drawer (the rail is off screen while it is closed). */
async function appInView(browser, label) {
  const app = await browser.openApp();
  await menuButton(app.page).click();
  await selectView(app.page, label);
  return { app, page: app.page, menu: menuButton(app.page) };
}

describe('narrow screen: top bar and drawer', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser({ viewport: PHONE });
  });
  after(() => browser?.close());

  it('opens the drawer with the rail and the sidebar in the notes view, and closes it on the backdrop', async () => {
    const { app, page, menu } = await appInView(browser, 'Notes');
    const rail = page.locator('.left-rail');
    const sidebar = page.locator('.app > .sidebar');
    assert.equal(await menu.getAttribute('aria-expanded'), 'false');
    assert.equal(await page.locator('.left-rail-brand').count(), 0);

    await slideEnded(page);
    const main = await page.locator('main.main').boundingBox();
    assert.equal(main.x, 0, 'the notes column starts at the left edge');
    assert.equal(await onScreen(rail), false);
    assert.equal(await onScreen(sidebar), false);

    await menu.click();
    assert.equal(await menu.getAttribute('aria-expanded'), 'true');
    assert.match(await page.locator('.app').getAttribute('class'), /\bdrawer-open\b/);
    await slideEnded(page);
    assert.equal(await onScreen(rail), true);
    const sidebarBox = await sidebar.boundingBox();
    assert.ok(sidebarBox.x >= 54 && sidebarBox.x + sidebarBox.width <= PHONE.width, 'the sidebar sits right of the rail, inside the window');

    await page.locator('.drawer-backdrop').click({ position: { x: PHONE.width - 10, y: 400 } });
    assert.equal(await page.locator('.drawer-backdrop').count(), 0);
    assert.equal(await menu.getAttribute('aria-expanded'), 'false');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('closes the drawer when a note is opened from the sidebar in it', async () => {
    const { app, page, menu } = await appInView(browser, 'Notes');
    await menu.click();
    await sidebarNote(page, 'Guide d\'Orvanne Notes').click();
    await page.locator('.note-tab.active', { hasText: "Guide d'Orvanne Notes" }).waitFor();
    assert.doesNotMatch(await page.locator('.app').getAttribute('class'), /drawer-open/);
    assert.equal(await page.locator('.drawer-backdrop').count(), 0);
    await app.close();
  });

  it('holds the rail alone, with its logo mark, outside the notes view; opening the settings closes it', async () => {
    const { app, page, menu } = await appInView(browser, 'Tableaux Kanban');
    assert.equal(await page.locator('.drawer-backdrop').count(), 0);
    await menu.click();
    assert.equal(await page.locator('.app > .sidebar').count(), 0);
    assert.equal(await page.locator('.left-rail .left-rail-brand').getAttribute('title'), 'Orvanne Notes');
    await page.getByRole('button', { name: 'Réglages', exact: true }).click();
    assert.equal(await page.locator('.drawer-backdrop').count(), 0);
    assert.doesNotMatch(await page.locator('.app').getAttribute('class'), /drawer-open/);
    await app.close();
  });

  it('switches layout live when the window widens past 768 px', async () => {
    const { app, page, menu } = await appInView(browser, 'Tableaux Kanban');
    assert.equal(await page.locator('.app > .sidebar').count(), 0);
    await page.setViewportSize({ width: 1100, height: 740 });
    await page.locator('.app > .sidebar').waitFor();
    assert.equal(await page.locator('.mobile-topbar').isVisible(), false);
    await page.setViewportSize(PHONE);
    await page.locator('.app > .sidebar').waitFor({ state: 'detached' });
    await app.close();
  });
});
