import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';

/** Calls the page's bridge object; resolves with { ok, value } or { ok: false, error }. */
function invoke(page, cmd, args = {}) {
  return page.evaluate(
    ([c, a]) =>
      window.__ORVANNE_BRIDGE__.invoke(c, a).then(
        (value) => ({ ok: true, value }),
        (error) => ({ ok: false, error }),
      ),
    [cmd, args],
  );
}

const inDocuments = (path, extra = {}) => ({ path, options: { baseDir: 'Document', ...extra } });

describe('desktop bridge played by the tests', () => {
  let browser;
  let app;
  before(async () => {
    browser = await launchBrowser();
    app = await browser.openApp({ desktop: true, bridge: { commands: { get_os_username: () => 'camille' } } });
  });
  after(() => browser?.close());

  it('shows the frame at once inside the desktop shell, with no sign-in', async () => {
    await app.page.getByRole('navigation', { name: 'Navigation principale' }).waitFor();
    assert.equal(await app.page.locator('.login-page').count(), 0);
    assert.equal(await app.page.title(), 'Orvanne Notes');
    assert.equal(await app.page.evaluate(() => document.documentElement.lang), 'fr');
  });

  it('answers program commands and rejects unknown and ungranted ones with the exact texts', async () => {
    assert.deepEqual(await invoke(app.page, 'get_os_username'), { ok: true, value: 'camille' });
    assert.deepEqual(await invoke(app.page, 'nope_command'), { ok: false, error: 'Command nope_command not found' });
    for (const cmd of ['plugin:fs|read_file', 'plugin:fs|rename', 'plugin:dialog|message']) {
      assert.deepEqual(await invoke(app.page, cmd, inDocuments('OrvanneNotes/a.md')), { ok: false, error: `Command ${cmd} not allowed by ACL` });
    }
    app.bridge.handle('save_pdf', () => {
      throw 'Enregistrement annulé';
    });
    assert.deepEqual(await invoke(app.page, 'save_pdf', { fileName: 'a.pdf' }), { ok: false, error: 'Enregistrement annulé' });
  });

  it('confines the file system to OrvanneNotes, component by component', async () => {
    const { page, bridge } = app;
    for (const path of ['Secret.txt', 'OrvanneNotesX/a.md', 'OrvanneNotes/../Secret.txt', '/etc/passwd', 'Autre/OrvanneNotes/a.md']) {
      assert.deepEqual(await invoke(page, 'plugin:fs|write_text_file', { ...inDocuments(path), data: 'x' }), { ok: false, error: `forbidden path: ${path}` });
    }
    assert.equal((await invoke(page, 'plugin:fs|mkdir', inDocuments('OrvanneNotes/Projets/Été', { recursive: true }))).ok, true);
    assert.equal((await invoke(page, 'plugin:fs|write_text_file', { ...inDocuments('OrvanneNotes/Projets/Été/Plan.md'), data: '# Plan\n' })).ok, true);
    assert.equal((await invoke(page, 'plugin:fs|write_file', { ...inDocuments('OrvanneNotes/img.png'), data: Buffer.from([137, 80, 78, 71]).toString('base64') })).ok, true);
    assert.deepEqual(bridge.fs.textFiles('OrvanneNotes/Projets'), { 'OrvanneNotes/Projets/Été/Plan.md': '# Plan\n' });
    assert.deepEqual([...bridge.fs.readFile('OrvanneNotes/img.png')], [137, 80, 78, 71]);

    const listing = await invoke(page, 'plugin:fs|read_dir', inDocuments('OrvanneNotes/Projets'));
    assert.deepEqual(listing.value, [{ name: 'Été', isDirectory: true, isFile: false, isSymlink: false }]);
    const stat = await invoke(page, 'plugin:fs|stat', inDocuments('OrvanneNotes/Projets/Été/Plan.md'));
    assert.equal(stat.value.size, 7);
    assert.deepEqual(await invoke(page, 'plugin:fs|read_text_file', inDocuments('OrvanneNotes/absent.md')), { ok: false, error: 'No such file or directory (os error 2)' });
    assert.deepEqual(await invoke(page, 'plugin:fs|remove', inDocuments('OrvanneNotes/Projets')), { ok: false, error: 'Directory not empty (os error 39)' });
    assert.equal((await invoke(page, 'plugin:fs|remove', inDocuments('OrvanneNotes/Projets', { recursive: true }))).ok, true);
    assert.deepEqual(await invoke(page, 'plugin:fs|exists', inDocuments('OrvanneNotes/Projets/Été/Plan.md')), { ok: true, value: false });
  });

  it('delivers events to listeners and channel messages in order, and keeps its state across a reload', async () => {
    const { page, bridge } = app;
    const ownListeners = bridge.listenedEvents()['opened-file'] ?? 0;
    await page.evaluate(() => {
      const b = window.__ORVANNE_BRIDGE__;
      window.received = [];
      const handler = b.callback((message) => window.received.push(message));
      return b.invoke('plugin:event|listen', { event: 'opened-file', target: { kind: 'Any' }, handler });
    });
    assert.equal(await bridge.emit('opened-file', { name: 'a.md', path: '/tmp/a.md', content: '# A' }), ownListeners + 1);
    const [event] = await page.evaluate(() => window.received);
    assert.equal(event.event, 'opened-file');
    assert.deepEqual(event.payload, { name: 'a.md', path: '/tmp/a.md', content: '# A' });

    await page.evaluate(() => {
      const b = window.__ORVANNE_BRIDGE__;
      window.watched = [];
      const channel = b.callback((packet) => window.watched.push(packet));
      return b.invoke('plugin:fs|mkdir', { path: 'OrvanneNotes/Veille', options: { baseDir: 'Document', recursive: true } }).then(() =>
        b.invoke('plugin:fs|watch', { paths: ['OrvanneNotes/Veille'], options: { baseDir: 'Document', recursive: true, delayMs: 0 }, onEvent: { __channel__: channel } }),
      );
    });
    bridge.fs.writeTextFile('OrvanneNotes/Veille/externe.md', 'écrit ailleurs');
    bridge.fs.remove('OrvanneNotes/Veille/externe.md');
    await page.waitForFunction(() => window.watched.length >= 2);
    assert.deepEqual((await page.evaluate(() => window.watched)).slice(0, 2), [
      { index: 0, message: { type: 'create', paths: ['OrvanneNotes/Veille/externe.md'] } },
      { index: 1, message: { type: 'remove', paths: ['OrvanneNotes/Veille/externe.md'] } },
    ]);

    const watchesBefore = bridge.fs.watchCount;
    bridge.fs.writeTextFile('OrvanneNotes/Veille/reste.md', 'toujours là');
    await app.reload();
    assert.deepEqual(await invoke(page, 'plugin:fs|read_text_file', inDocuments('OrvanneNotes/Veille/reste.md')), { ok: true, value: 'toujours là' });
    assert.ok((bridge.listenedEvents()['opened-file'] ?? 0) <= ownListeners, 'listeners of the old page are gone');
    assert.ok(bridge.fs.watchCount < watchesBefore, 'watches of the old page are gone');
  });
});
