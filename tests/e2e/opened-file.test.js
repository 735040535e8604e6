import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';

const FIRST = { name: 'a.md', path: '/home/camille/notes/a.md', content: '---\ntitre: caché\n---\n# Bonjour\n\nDu **texte** et `code`.\n' };
const SECOND = { name: 'b.md', path: 'b.md', content: '' };

describe('the opened-file preview', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  it('shows the file pending at start without its front matter, and each later file in its place', async () => {
    let takes = 0;
    const app = await browser.openApp({
      desktop: true,
      bridge: { commands: { take_opened_file: () => (takes++ === 0 ? FIRST : null) } },
    });
    const { page, bridge } = app;
    const preview = page.getByRole('dialog', { name: 'Aperçu de a.md' });
    await preview.waitFor();
    assert.equal(await preview.locator('.opened-file-body h1').innerText(), 'Bonjour');
    assert.equal(await preview.locator('.opened-file-body').innerText().then((t) => t.includes('caché')), false);
    assert.equal(await preview.locator('.opened-file-badge').innerText(), 'LECTURE SEULE · NON ENREGISTRÉ');
    assert.equal(await preview.locator('.opened-file-path').getAttribute('title'), FIRST.path);
    assert.equal(takes, 1);

    await waitForListener(bridge);
    await bridge.emit('opened-file', SECOND);
    const second = page.getByRole('dialog', { name: 'Aperçu de b.md' });
    await second.waitFor();
    assert.equal(await second.locator('.opened-file-body').innerHTML(), '');
    assert.equal(await page.locator('.opened-file-viewer').count(), 1);

    await page.keyboard.press('Escape');
    await second.waitFor({ state: 'detached' });
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('.opened-file-viewer').count(), 0);

    // Hostile payloads show nothing.
    for (const payload of [null, 'texte', { name: 'x.md' }, { content: 42 }]) await bridge.emit('opened-file', payload);
    await bridge.emit('opened-file', { ...FIRST, name: 'c.md' });
    const third = page.getByRole('dialog', { name: 'Aperçu de c.md' });
    await third.waitFor();
    await third.getByRole('button', { name: "Fermer l'aperçu" }).click();
    await third.waitFor({ state: 'detached' });
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('wraps a file of one long word within its column and shows all of it', async () => {
    // One word, then a paragraph of words: the word far longer than a block laid out in one go.
    const word = 'W'.repeat(100_000);
    const file = { name: 'mot.md', path: '/tmp/mot.md', content: `${word}\n\nEt puis une phrase.\n` };
    const app = await browser.openApp({ desktop: true, bridge: { commands: { take_opened_file: () => file } } });
    const { page } = app;
    const body = page.locator('.opened-file-viewer .opened-file-body');
    await body.waitFor();
    await page.waitForFunction(() => !document.querySelector('.opened-file-body').hasAttribute('aria-busy'));
    const shown = await body.evaluate((element) => ({
      text: element.textContent,
      scrollWidth: element.scrollWidth,
      clientWidth: element.clientWidth,
      widest: Math.max(...[...element.querySelectorAll('p, p *')].map((child) => child.getBoundingClientRect().right)),
      right: element.getBoundingClientRect().right,
      longestText: Math.max(...[...element.querySelectorAll('*')].flatMap((child) => [...child.childNodes].filter((node) => node.nodeType === 3).map((node) => node.data.length))),
    }));
    assert.ok(shown.text.replace(/\s/g, '') === `${word}Etpuisunephrase.`, 'all of the file is shown');
    assert.ok(shown.scrollWidth <= shown.clientWidth, `the word wraps within the column (${shown.scrollWidth} > ${shown.clientWidth})`);
    assert.ok(shown.widest <= shown.right, 'no line runs past the column');
    // Laid out a block at a time: no text node holds more than 16 KiB.
    assert.ok(shown.longestText <= 16 * 1024, `longest text ${shown.longestText}`);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('shows a later launch’s file that arrives as the page starts, before or after it listens', async () => {
    // The program: a later launch's file goes to the listening page, or waits for its take.
    const program = { bridge: null, slot: null };
    const laterLaunch = async (file) => {
      if ((await program.bridge.emit('opened-file', file)) === 0) program.slot = file;
    };
    const EARLY = { name: 'tôt.md', path: 'tôt.md', content: '# Tôt\n' };
    const app = await browser.openApp({
      desktop: true,
      bridge: {
        commands: {
          // The launch arrives just as the page takes what waits.
          take_opened_file: async () => {
            while (!program.bridge) await new Promise((resolve) => setTimeout(resolve, 10));
            const taken = program.slot;
            program.slot = null;
            await laterLaunch(EARLY);
            return taken;
          },
        },
      },
    });
    program.bridge = app.bridge;
    await app.page.getByRole('dialog', { name: 'Aperçu de tôt.md' }).waitFor();
    assert.equal(await app.page.locator('.opened-file-body h1').innerText(), 'Tôt');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('in a plain web page never calls the desktop program and shows nothing', async () => {
    const app = await browser.openApp();
    assert.equal(await app.page.locator('.opened-file-viewer').count(), 0);
    assert.equal(await app.page.evaluate(() => '__ORVANNE_BRIDGE__' in window), false);
    await app.close();
  });
});

/** Waits until the page listens to "opened-file". */
async function waitForListener(bridge) {
  for (;;) {
    if ((bridge.listenedEvents()['opened-file'] ?? 0) > 0) return;
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
}
