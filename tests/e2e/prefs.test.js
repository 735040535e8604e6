// Appearance preferences and pane widths in headless Chromium against the built page.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from './support/browser.js';

let browser;

before(async () => {
  browser = await launchBrowser();
  // The plain web page asks its server for the session first; this one is signed in.
  await browser.context.route('**/auth/me', (route) =>
    route.fulfill({ contentType: 'application/json', body: JSON.stringify({ authenticated: true, loginEnabled: true }) }),
  );
});

after(async () => {
  await browser?.close();
});

// Runs before the page's scripts: stores preferences and logs every change of the root's data-theme.
function seedPrefs(prefs) {
  return {
    content: `
      localStorage.setItem('orvanne.prefs', ${JSON.stringify(JSON.stringify(prefs))});
      window.__themeLog = [];
      new MutationObserver(() => {
        window.__themeLog.push({ theme: document.documentElement.getAttribute('data-theme'), at: performance.now() });
      }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-theme'] });
    `,
  };
}

const rootTokens = (page, names) =>
  page.evaluate((list) => {
    const style = getComputedStyle(document.documentElement);
    return Object.fromEntries(list.map((name) => [name, style.getPropertyValue(name).trim()]));
  }, names);

describe('appearance preferences', () => {
  it('paints the dark theme from the very first paint', async () => {
    const app = await browser.openApp({ init: [seedPrefs({ theme: 'dark' })] });
    try {
      const { log, firstPaint, wallpaper } = await app.page.evaluate(() => ({
        log: window.__themeLog,
        firstPaint: performance.getEntriesByType('paint').find((entry) => entry.name === 'first-paint')?.startTime,
        wallpaper: getComputedStyle(document.body, '::before').backgroundColor,
      }));
      assert.equal(log[0]?.theme, 'dark', 'the first theme written on the root is dark');
      assert.ok(firstPaint != null, 'the page has painted');
      assert.ok(log[0].at <= firstPaint, `dark was set at ${log[0].at} ms, first paint at ${firstPaint} ms`);
      assert.equal(wallpaper, 'rgb(10, 13, 19)');
      assert.deepEqual(await rootTokens(app.page, ['--accent', '--accent-fill', '--on-accent-fill', '--surface-3']), {
        '--accent': '#f2c230',
        '--accent-fill': '#f2c230',
        '--on-accent-fill': '#0a0c11',
        '--surface-3': '#10141d',
      });
      assert.equal(await app.page.evaluate(() => getComputedStyle(document.documentElement).colorScheme), 'dark');
      assert.deepEqual(app.errors, []);
    } finally {
      await app.close();
    }
  });

  it('draws the light theme, the compact density and the editor variables from stored values', async () => {
    const app = await browser.openApp({
      init: [seedPrefs({ theme: 'light', density: 'compact', fontSize: 19, editorWidth: 90, fontFamily: 'mono' })],
    });
    try {
      assert.deepEqual(
        await rootTokens(app.page, ['--accent', '--accent-fill', '--bg', '--item-py', '--editor-line-height', '--editor-font-size', '--editor-width']),
        {
          '--accent': '#8a6700',
          '--accent-fill': '#f2c230',
          '--bg': '#eef0f3',
          '--item-py': '2px',
          '--editor-line-height': '1.5',
          '--editor-font-size': '19px',
          '--editor-width': '90ch',
        },
      );
      const family = (await rootTokens(app.page, ['--editor-font-family']))['--editor-font-family'];
      assert.match(family, /^'JetBrains Mono'/);
    } finally {
      await app.close();
    }
  });

  it('falls back to the defaults for stored values it does not know', async () => {
    const app = await browser.openApp({
      init: [seedPrefs({ theme: 'sepia', density: 'tiny', fontSize: 'énorme', editorWidth: -1, fontFamily: 'constructor' })],
    });
    try {
      await app.page.emulateMedia({ colorScheme: 'light' });
      const state = await app.page.evaluate(() => ({
        theme: document.documentElement.dataset.theme,
        density: document.documentElement.dataset.density,
      }));
      assert.deepEqual(state, { theme: 'light', density: 'comfortable' });
      assert.deepEqual(await rootTokens(app.page, ['--editor-font-size', '--editor-width', '--item-py']), {
        '--editor-font-size': '16px',
        '--editor-width': '72ch',
        '--item-py': '5px',
      });
    } finally {
      await app.close();
    }
  });

  it('follows the system colour scheme live with the "system" theme', async () => {
    const app = await browser.openApp();
    try {
      const theme = () => app.page.evaluate(() => document.documentElement.dataset.theme);
      // Media-query change events are dispatched when the page renders, which a headless page on a
      // busy machine may put off: each look asks for a frame (a screenshot of one pixel) first, and
      // an emulated scheme that the page's own query does not report yet is asked for again.
      const follows = async (colorScheme) => {
        await app.page.emulateMedia({ colorScheme });
        const end = Date.now() + 30_000;
        let asked = Date.now();
        for (;;) {
          await app.page.screenshot({ clip: { x: 0, y: 0, width: 1, height: 1 } });
          const state = await app.page.evaluate(() => ({
            theme: document.documentElement.dataset.theme,
            dark: matchMedia('(prefers-color-scheme: dark)').matches,
          }));
          if (state.theme === colorScheme) return;
          if (Date.now() > end) throw new Error(`the theme stayed ${state.theme} with the ${colorScheme} scheme (query matches dark: ${state.dark})`);
          if (state.dark !== (colorScheme === 'dark') && Date.now() - asked > 2000) {
            await app.page.emulateMedia({ colorScheme });
            asked = Date.now();
          } else if (Date.now() - asked > 5000) {
            // The query matches but no change event came (a busy headless page may drop it): the
            // scheme changes again, away and back, for a new event.
            await app.page.emulateMedia({ colorScheme: colorScheme === 'dark' ? 'light' : 'dark' });
            await app.page.emulateMedia({ colorScheme });
            asked = Date.now();
          }
        }
      };
      await app.page.bringToFront();
      await follows('dark');
      await follows('light');
      assert.equal(await theme(), 'light');
    } finally {
      await app.close();
    }
  });

  it('ships its fonts with the build and fetches none from elsewhere', async () => {
    const foreign = [];
    const app = await browser.openApp();
    try {
      app.page.on('request', (request) => {
        if (!request.url().startsWith(app.url) && !request.url().startsWith('data:')) foreign.push(request.url());
      });
      const loaded = await app.page.evaluate(async () => {
        const fonts = ['400 16px "JetBrains Mono"', '500 16px "JetBrains Mono"', '600 16px "JetBrains Mono"', '900 expanded 16px "Archivo Variable"', '100 condensed 16px "Archivo Variable"'];
        const faces = await Promise.all(fonts.map((font) => document.fonts.load(font, 'Orvanne é')));
        return faces.map((loadedFaces) => loadedFaces.length > 0);
      });
      assert.deepEqual(loaded, [true, true, true, true, true]);
      assert.deepEqual(foreign, []);
    } finally {
      await app.close();
    }
  });
});

describe('resizable panes', () => {
  it('stores a dragged sidebar width and opens at it after a reload', async () => {
    const app = await browser.openApp();
    try {
      const handle = app.page.locator('.resize-handle-sidebar');
      await handle.waitFor();
      const before = await handle.boundingBox();
      const y = before.y + before.height / 2;
      await app.page.mouse.move(before.x + before.width / 2, y);
      await app.page.mouse.down();
      assert.equal(await app.page.evaluate(() => document.documentElement.classList.contains('is-resizing')), true);
      await app.page.mouse.move(before.x + before.width / 2 + 30, y, { steps: 3 });
      await app.page.mouse.move(before.x + before.width / 2 + 60, y, { steps: 3 });
      await app.page.mouse.up();

      assert.equal(await app.page.evaluate(() => document.documentElement.classList.contains('is-resizing')), false);
      assert.equal(await app.page.evaluate(() => localStorage.getItem('orvanne.sidebarWidth')), '340');
      const dragged = await handle.boundingBox();
      assert.ok(Math.abs(dragged.x - (before.x + 60)) <= 1, `handle moved from ${before.x} to ${dragged.x}`);

      await app.reload();
      await handle.waitFor();
      assert.equal((await rootTokens(app.page, ['--sidebar-width']))['--sidebar-width'], '340px');
      const reloaded = await handle.boundingBox();
      assert.ok(Math.abs(reloaded.x - dragged.x) <= 1, `after the reload the handle is at ${reloaded.x}, not ${dragged.x}`);

      await handle.dblclick();
      assert.equal(await app.page.evaluate(() => localStorage.getItem('orvanne.sidebarWidth')), null);
      assert.equal((await rootTokens(app.page, ['--sidebar-width']))['--sidebar-width'], '280px');
    } finally {
      await app.close();
    }
  });
});
