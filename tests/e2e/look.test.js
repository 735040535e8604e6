// The look across screens: widths and breakpoints, the drawer, the editor's gutters, the order of
// layers, the motion and transparency preferences, density and themes. Computed styles and boxes only.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { selectView, sidebarNote } from './support/frame.js';
import { openWithPalette } from './support/notes.js';
import { tokenColour } from './support/look.js';

const GUIDE = "Guide d'Orvanne Notes";
const OPENED_FILE = { name: 'lecture.md', path: '/home/camille/lecture.md', content: '# Lecture\n\nDu texte.\n' };

const RGB = { '#8a6700': 'rgb(138, 103, 0)', '#f2c230': 'rgb(242, 194, 48)', '#0a0c11': 'rgb(10, 12, 17)' };

/** Waits until no element of the page is moving (the drawer's slide, a dialog's entrance). */
const stillness = (page) => page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== 'running' || a.effect?.getTiming().iterations === Infinity));

/** The box of the first element of a selector, or null when it is not rendered. */
function box(page, selector) {
  return page.evaluate((css) => {
    const el = document.querySelector(css);
    if (!el || getComputedStyle(el).display === 'none') return null;
    const { x, width } = el.getBoundingClientRect();
    return { x: Math.round(x), width: Math.round(width), position: getComputedStyle(el).position };
  }, selector);
}

/** The class chain of the element drawn at a point (the element and its ancestors). */
function drawnAt(page, x, y) {
  return page.evaluate(([px, py]) => {
    const chain = [];
    for (let el = document.elementFromPoint(px, py); el; el = el.parentElement) chain.push(el.className?.baseVal ?? el.className);
    return chain.join(' ');
  }, [x, y]);
}

const menuButton = (page) => page.locator('.mobile-topbar .mobile-hamburger');

async function openDrawer(page) {
  await menuButton(page).click();
  await page.locator('.app.drawer-open').waitFor();
  await stillness(page);
}

describe('the look across screens', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser({ viewport: { width: 1280, height: 820 } });
  });
  after(() => browser?.close());

  /** A fresh app at a width with the guide note open (its context panel shown on wide screens). */
  async function appWithGuide(width = 1280, height = 820) {
    const app = await browser.openApp();
    await app.page.setViewportSize({ width, height });
    await openWithPalette(app.page, GUIDE);
    await app.page.locator('.cm-content').waitFor();
    return app;
  }

  it('keeps the rail 54px, drops the context panel at 900px and moves rail and sidebar out of the flow at 768px', async () => {
    const app = await appWithGuide();
    const { page } = app;
    const cases = [
      { width: 1280, panel: true, topbar: false, inFlow: true },
      { width: 901, panel: true, topbar: false, inFlow: true },
      { width: 900, panel: false, topbar: false, inFlow: true },
      { width: 769, panel: false, topbar: false, inFlow: true },
      { width: 768, panel: false, topbar: true, inFlow: false },
      { width: 390, panel: false, topbar: true, inFlow: false },
    ];
    for (const c of cases) {
      await page.setViewportSize({ width: c.width, height: 820 });
      await page.waitForFunction((narrow) => (getComputedStyle(document.querySelector('.mobile-topbar')).display !== 'none') === narrow, c.topbar);
      await stillness(page);
      const [rail, sidebar, main, panel] = await Promise.all(['.left-rail', '.app > .sidebar', 'main.main', '.right-panel'].map((css) => box(page, css)));
      const at = `at ${c.width}px`;
      assert.equal(rail.width, 54, at);
      assert.equal(panel !== null, c.panel, `context panel ${at}`);
      if (c.inFlow) {
        assert.deepEqual([rail.x, rail.position, sidebar.x, sidebar.position], [0, 'static', 54, 'relative'], at);
        assert.equal(main.x, 54 + sidebar.width, at);
      } else {
        assert.deepEqual([rail.position, sidebar.position], ['fixed', 'fixed'], at);
        assert.ok(rail.x + rail.width <= 0 && sidebar.x + sidebar.width <= 0, `the closed drawer is out of view ${at}`);
        assert.equal(main.x, 0, `the notes column starts at the left edge ${at}`);
      }
    }
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('opens the drawer with the sidebar right of the rail, at most the window minus 96px, its handle kept down to 761px', async () => {
    const app = await appWithGuide(768);
    const { page } = app;
    await openDrawer(page);
    const cases = [
      { width: 768, sidebarWidth: 300, handle: true },
      { width: 765, sidebarWidth: 300, handle: true },
      { width: 760, sidebarWidth: 300, handle: false },
      { width: 390, sidebarWidth: 390 - 96, handle: false },
      { width: 320, sidebarWidth: 320 - 96, handle: false },
    ];
    for (const c of cases) {
      await page.setViewportSize({ width: c.width, height: 820 });
      const sidebar = await box(page, '.app > .sidebar');
      assert.deepEqual([sidebar.x, sidebar.width], [54, c.sidebarWidth], `at ${c.width}px`);
      assert.equal((await box(page, '.sidebar .resize-handle-sidebar')) !== null, c.handle, `resize handle at ${c.width}px`);
    }
    await page.setViewportSize({ width: 390, height: 820 });
    const topbar = await page.locator('.mobile-topbar').boundingBox();
    const layers = {
      drawer: await drawnAt(page, 54 + 100, 400),
      overTopbar: await drawnAt(page, 380, topbar.height / 2),
    };
    assert.match(layers.drawer, /\bsidebar\b/, 'the drawer lies over its backdrop');
    assert.match(layers.overTopbar, /^drawer-backdrop\b/, 'the backdrop lies over the top bar');
    await app.close();
  });

  it('keeps a mouse-driven narrow editor at 1.5rem left and 1rem right, a touch one at 1rem each side without block handle', async () => {
    const cases = [
      { input: 'wide mouse', width: 1280, touch: false, padding: ['24px', '24px'], handle: true },
      { input: 'narrow mouse', width: 600, touch: false, padding: ['24px', '16px'], handle: true },
      { input: 'narrow touch', width: 600, touch: true, padding: ['16px', '16px'], handle: false },
    ];
    for (const c of cases) {
      const app = await appWithGuide(c.width);
      const { page } = app;
      const cdp = await page.context().newCDPSession(page);
      // Only switched on: switching it off leaves Chromium without hover.
      if (c.touch) await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
      await page.waitForFunction((touch) => matchMedia('(hover: none)').matches === touch, c.touch);
      const look = await page.evaluate(() => {
        const line = getComputedStyle(document.querySelector('.cm-line'));
        const handle = document.querySelector('.cm-block-handle');
        return { padding: [line.paddingLeft, line.paddingRight], handle: Boolean(handle) && getComputedStyle(handle).display !== 'none' };
      });
      assert.deepEqual(look, { padding: c.padding, handle: c.handle }, c.input);
      await cdp.detach();
      await app.close();
    }
  });

  it('fits the note text to a 390px phone, wrapping its long lines', async () => {
    const app = await appWithGuide(390, 844);
    const { page } = app;
    const fit = await page.evaluate(() => {
      const content = document.querySelector('.cm-content');
      const lines = [...document.querySelectorAll('.cm-line')];
      const lineHeight = parseFloat(getComputedStyle(content).lineHeight);
      return {
        pageScroll: document.documentElement.scrollWidth,
        contentRight: Math.round(content.getBoundingClientRect().right),
        widestLine: Math.max(...lines.map((l) => Math.round(l.getBoundingClientRect().right))),
        wrapped: lines.some((l) => l.getBoundingClientRect().height > 1.5 * lineHeight),
      };
    });
    assert.ok(fit.pageScroll <= 390 && fit.contentRight <= 390 && fit.widestLine <= 390, JSON.stringify(fit));
    assert.equal(fit.wrapped, true, 'a long line wraps');
    await app.close();
  });

  it('shows a modal over the opened-file preview and the preview over the drawer and the top bar', async () => {
    const app = await browser.openApp({ desktop: true });
    const { page, bridge } = app;
    // The narrow frame renders the sidebar in the notes view only.
    await openWithPalette(page, GUIDE);
    await page.setViewportSize({ width: 390, height: 844 });
    await sidebarNote(page, GUIDE).waitFor({ state: 'attached' });
    await openDrawer(page);
    while ((bridge.listenedEvents()['opened-file'] ?? 0) === 0) await new Promise((resolve) => setTimeout(resolve, 10));
    await bridge.emit('opened-file', OPENED_FILE);
    await page.locator('.opened-file-viewer').waitFor();
    assert.match(await drawnAt(page, 54 + 100, 400), /\bopened-file-viewer\b/, 'over the drawer');
    assert.match(await drawnAt(page, 200, 20), /\bopened-file-viewer\b/, 'over the top bar');

    await page.keyboard.press('Control+k');
    await page.locator('.palette').waitFor();
    await stillness(page);
    const palette = await page.locator('.palette').boundingBox();
    assert.match(await drawnAt(page, palette.x + palette.width / 2, palette.y + 20), /\bpalette\b/, 'the palette over the preview');
    assert.match(await drawnAt(page, 10, 830), /^modal-backdrop\b/, 'its backdrop over the preview');
    await app.close();
  });

  it('draws the context menu over a modal layer', async () => {
    const app = await appWithGuide();
    const { page } = app;
    await sidebarNote(page, GUIDE).click({ button: 'right' });
    await page.locator('.menu').waitFor();
    const menu = await page.locator('.menu').boundingBox();
    // A modal layer opened while the menu is up, as a dialog started from the menu does.
    await page.evaluate(() => {
      const backdrop = document.createElement('div');
      backdrop.className = 'modal-backdrop look-probe';
      document.body.append(backdrop);
    });
    assert.match(await drawnAt(page, menu.x + menu.width / 2, menu.y + menu.height / 2), /\bmenu\b/);
    await app.close();
  });

  it('stops the palette and the sync dot moving under reduced motion', async () => {
    for (const reducedMotion of ['no-preference', 'reduce']) {
      const app = await appWithGuide();
      const { page } = app;
      await page.emulateMedia({ reducedMotion });
      await page.keyboard.press('Control+k');
      await page.locator('.palette').waitFor();
      const moving = await page.evaluate(() => {
        const dot = document.querySelector('.sidebar .sync-dot');
        dot.classList.add('connecting');
        return {
          palette: getComputedStyle(document.querySelector('.palette')).animationName,
          dot: getComputedStyle(dot).animationName,
          backdrop: getComputedStyle(document.querySelector('.modal-backdrop')).animationName,
        };
      });
      const expected = reducedMotion === 'reduce' ? { palette: 'none', dot: 'none', backdrop: 'none' } : { palette: 'slide-up', dot: 'pulse', backdrop: 'fade-in' };
      assert.deepEqual(moving, expected, reducedMotion);
      await app.close();
    }
  });

  it('draws the context menu on the page ground under reduced transparency', async () => {
    for (const [transparency, token] of [['no-preference', '--surface-3'], ['reduce', '--bg']]) {
      const app = await appWithGuide();
      const { page } = app;
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'prefers-reduced-transparency', value: transparency }] });
      await sidebarNote(page, GUIDE).click({ button: 'right' });
      const ground = await page.locator('.menu').evaluate((el) => getComputedStyle(el).backgroundColor);
      assert.equal(ground, await tokenColour(page, token), transparency);
      assert.notEqual(await tokenColour(page, '--bg'), await tokenColour(page, '--surface-3'));
      await cdp.detach();
      await app.close();
    }
  });

  it('changes only the sidebar row padding and the editor line height with the compact density', async () => {
    const app = await appWithGuide();
    const { page } = app;
    const read = (density) =>
      page.evaluate((value) => {
        document.documentElement.dataset.density = value;
        const root = getComputedStyle(document.documentElement);
        const tokens = {};
        for (const name of root) if (name.startsWith('--')) tokens[name] = root.getPropertyValue(name).trim();
        const row = getComputedStyle(document.querySelector('.sidebar .tree-item'));
        const content = getComputedStyle(document.querySelector('.cm-content'));
        return { tokens, row: [row.paddingTop, row.paddingBottom], lineHeight: parseFloat(content.lineHeight) / parseFloat(content.fontSize) };
      }, density);
    const comfortable = await read('comfortable');
    const compact = await read('compact');
    assert.deepEqual([comfortable.row, compact.row], [['5px', '5px'], ['2px', '2px']]);
    assert.deepEqual([comfortable.lineHeight, compact.lineHeight].map((n) => Math.round(n * 100) / 100), [1.65, 1.5]);
    const changed = Object.keys(compact.tokens).filter((name) => compact.tokens[name] !== comfortable.tokens[name]);
    assert.deepEqual(changed.sort(), ['--editor-line-height', '--item-py']);
    await app.close();
  });

  it('uses the notes accent of each theme and the same yellow primary button in both', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await selectView(page, 'Notes');
    await page.locator('.note-tabs-add').click();
    const button = page.locator('.empty-card .primary-btn');
    await button.waitFor();
    for (const [theme, accent] of [['light', '#8a6700'], ['dark', '#f2c230']]) {
      await page.evaluate((value) => { document.documentElement.dataset.theme = value; }, theme);
      const look = await button.evaluate((el) => ({ ground: getComputedStyle(el).backgroundColor, text: getComputedStyle(el).color, scheme: getComputedStyle(document.documentElement).colorScheme }));
      assert.deepEqual(
        { accent: await tokenColour(page, '--accent'), ...look },
        { accent: RGB[accent], ground: RGB['#f2c230'], text: RGB['#0a0c11'], scheme: theme },
        theme,
      );
    }
    await app.close();
  });

  it('draws the word mark with the variable logo face at its wide width', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await page.setViewportSize({ width: 390, height: 844 });
    const word = page.locator('.mobile-topbar .logo-word');
    await word.waitFor();
    const measured = await word.evaluate(async (el) => {
      await document.fonts.ready;
      const { fontStretch, fontWeight } = getComputedStyle(el);
      const wide = el.getBoundingClientRect().width;
      el.style.fontStretch = '100%';
      const normal = el.getBoundingClientRect().width;
      el.style.fontStretch = '';
      return { stretch: fontStretch, weight: fontWeight, widthAxis: [...document.fonts].some((f) => f.family === 'Archivo Variable' && f.stretch === '62% 125%' && f.status === 'loaded'), wider: wide > normal * 1.15 };
    });
    assert.deepEqual(measured, { stretch: '125%', weight: '900', widthAxis: true, wider: true });
    await app.close();
  });

  it('gives no element a backdrop filter, whatever a rule asks', async () => {
    const app = await appWithGuide();
    const { page } = app;
    await page.keyboard.press('Control+k');
    await page.locator('.palette').waitFor();
    const filtered = await page.evaluate(() => {
      const style = document.createElement('style');
      style.textContent = '.palette, .modal-backdrop, .sidebar, .sidebar::before { backdrop-filter: blur(12px); -webkit-backdrop-filter: blur(12px); }';
      document.head.append(style);
      const blurred = [];
      for (const el of document.querySelectorAll('*')) {
        for (const pseudo of [null, '::before', '::after']) {
          const filter = getComputedStyle(el, pseudo).backdropFilter;
          if (filter && filter !== 'none') blurred.push(`${el.className}${pseudo ?? ''}: ${filter}`);
        }
      }
      return blurred;
    });
    assert.deepEqual(filtered, []);
    await app.close();
  });
});
