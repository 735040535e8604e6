// The opened-file preview in the real desktop program: a file on its own command line, and one
// named by a second launch from another folder.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { missingTools, openProgram, startDesktop, stopDesktop } from './support/desktop-session.js';

const missing = missingTools();
if (missing) console.log(`# desktop tests skipped: ${missing}`);

/** The preview as the page shows it: { label, heading, text } or null. */
const PREVIEW = `const viewer = document.querySelector('.opened-file-viewer');
  return viewer && {
    label: viewer.getAttribute('aria-label'),
    heading: viewer.querySelector('.opened-file-body h1')?.textContent ?? null,
    text: viewer.querySelector('.opened-file-body').textContent,
  };`;

describe('opened-file preview in the desktop program', { skip: missing ?? false }, () => {
  let xvfb;
  let home;
  let driver;
  let app;

  before(async () => {
    ({ xvfb, home, driver } = await startDesktop({ open: false }));
  });

  after(() => stopDesktop({ app, driver, xvfb, home }));

  test('a file on the command line shows as "Aperçu de a.md"; a second launch\'s relative name from its own folder replaces it', async () => {
    const file = join(home.home, 'a.md');
    writeFileSync(file, '---\ntitre: propriété\n---\n# Bonjour\n\nTexte rendu.\n');
    app = await openProgram(driver, [file]);
    await app.waitFor(async () => (await app.execute(PREVIEW))?.heading === 'Bonjour', 'the preview of a.md');
    const shown = await app.execute(PREVIEW);
    assert.equal(shown.label, 'Aperçu de a.md');
    assert.match(shown.text, /Texte rendu\./);
    assert.doesNotMatch(shown.text, /propriété/);

    const elsewhere = join(home.home, 'ailleurs');
    mkdirSync(elsewhere);
    writeFileSync(join(elsewhere, 'a.md'), '# Celui d’ailleurs\n');
    const second = await driver.launch(['a.md'], { HOME: home.home, XDG_RUNTIME_DIR: home.runtime }, { cwd: elsewhere });
    assert.equal(second.code, 0, second.stderr);
    await app.waitFor(async () => (await app.execute(PREVIEW))?.heading === 'Celui d’ailleurs', 'the file of the second launch');

    const [close] = await app.find('.opened-file-viewer button[aria-label="Fermer l\'aperçu"]');
    await app.click(close);
    await app.waitFor(async () => (await app.execute(PREVIEW)) === null, 'the preview to close');
  });

  test('a file of one long word named by a later launch shows whole, wrapped within its column', async () => {
    app ??= await openProgram(driver);
    const length = 512 * 1024;
    const file = join(home.home, 'mot.md');
    writeFileSync(file, 'W'.repeat(length));
    const launched = await driver.launch([file], { HOME: home.home, XDG_RUNTIME_DIR: home.runtime });
    assert.equal(launched.code, 0, launched.stderr);
    const SHOWN = `const body = document.querySelector('.opened-file-viewer[aria-label="Aperçu de mot.md"] .opened-file-body');
      const texts = () => { const walker = document.createTreeWalker(body, NodeFilter.SHOW_TEXT); let longest = 0; for (let node = walker.nextNode(); node; node = walker.nextNode()) longest = Math.max(longest, node.data.length); return longest; };
      return body && !body.hasAttribute('aria-busy') && { text: body.textContent.replace(/\\s/g, '').length, longestText: texts(), scrollWidth: body.scrollWidth, clientWidth: body.clientWidth };`;
    const shown = await app.waitFor(() => app.execute(SHOWN), 'the preview of mot.md', 120_000);
    assert.equal(shown.text, length);
    assert.ok(shown.scrollWidth <= shown.clientWidth, `the word wraps within the column (${shown.scrollWidth} > ${shown.clientWidth})`);
    // Laid out a block at a time: no text node holds more than 16 KiB.
    assert.ok(shown.longestText <= 16 * 1024, `longest text ${shown.longestText}`);
  });
});
