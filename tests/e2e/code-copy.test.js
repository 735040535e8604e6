import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { focusEditorEnd, openNewNote } from './support/note-editor.js';

describe('code blocks', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  it("copies a rendered code block's text with its copy button", async () => {
    const app = await browser.openApp();
    const { page } = app;
    await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(app.url).origin });
    await openNewNote(page, 'Code');
    await focusEditorEnd(page);
    await page.keyboard.type('```js\nconst a = "b";\n```\n\nFin');
    const button = page.locator('.cm-lp-block .code-copy');
    await button.click();
    await page.locator('.cm-lp-block .code-copy[title="Copié"]').waitFor();
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'const a = "b";\n');
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
