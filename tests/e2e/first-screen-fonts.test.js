import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';

// The font files the page fetched, with what asked for each (the preload link or the stylesheet).
const FONTS_FETCHED = `performance.getEntriesByType('resource').filter((e) => /\\.woff2?$/.test(e.name))
  .map((e) => ({ file: e.name.split('/').pop(), by: e.initiatorType }))`;

describe('first screen fonts', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  for (const desktop of [false, true]) {
    it(`the ${desktop ? 'desktop' : 'web'} page preloads exactly the web fonts its first screen shows, before its first layout`, async () => {
      const app = await browser.openApp({ desktop });
      const { page } = app;
      await page.evaluate(() => document.fonts.ready);
      const fetched = await page.evaluate(FONTS_FETCHED);
      const preloaded = await page.locator('link[rel="preload"][as="font"]').evaluateAll((links) => links.map((l) => l.href.split('/').pop()));
      assert.ok(preloaded.length > 0, 'fonts preloaded');
      assert.deepEqual(fetched.map((f) => f.file).sort(), [...preloaded].sort(), 'the fonts fetched are the ones preloaded');
      assert.deepEqual(fetched.filter((f) => f.by !== 'link'), [], 'no font waited for the stylesheet');
      await app.close();
    });
  }
});
