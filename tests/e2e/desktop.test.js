// The desktop program itself: its window, the web app in it, its bridge, its file-system scope
// and its storage across a restart, driven through WebKit's automation under Xvfb.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readdirSync, readFileSync, statSync, symlinkSync, writeFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { missingTools, openProgram, SINGLE_INSTANCE_SOCKET, startDesktop, stopDesktop } from './support/desktop-session.js';

const missing = missingTools();
if (missing) console.log(`# desktop tests skipped: ${missing}`);

describe('desktop program', { skip: missing ?? false }, () => {
  let xvfb;
  let home;
  let driver;
  let app;

  before(async () => {
    ({ xvfb, home, driver, app } = await startDesktop({ env: { USER: 'camille', USERNAME: 'other', LOGNAME: 'third' } }));
  });

  after(() => stopDesktop({ app, driver, xvfb, home }));

  test('opens the window "main" titled "Orvanne Notes" at 1280 by 820, never below 720 by 480', async () => {
    const rect = await app.rect();
    assert.equal(rect.width, 1280);
    assert.equal(rect.height, 820);
    assert.equal(rect.x, (1920 - 1280) / 2, 'centred horizontally');
    assert.equal(rect.y, (1080 - 820) / 2, 'centred vertically');
    assert.deepEqual(await app.invoke('plugin:window|title'), { ok: true, value: 'Orvanne Notes' });
    assert.equal((await app.windowHandles()).length, 1);

    await app.setRect({ width: 300, height: 200 });
    const small = await app.rect();
    assert.ok(small.width >= 720 && small.height >= 480, `shrunk to ${small.width}×${small.height}`);
    await app.setRect({ width: 1280, height: 820 });
  });

  test('shows the web app from its own secure scheme, with the frame and no sign-in', async () => {
    assert.equal(await app.url(), 'orvanne://localhost/index.html');
    assert.equal(await app.title(), 'Orvanne Notes');
    const page = await app.execute(`return {
      secure: window.isSecureContext,
      uuid: typeof crypto.randomUUID === 'function',
      storage: typeof localStorage.setItem === 'function' && typeof indexedDB.open === 'function',
      bridge: Object.keys(window.__ORVANNE_BRIDGE__).sort(),
    }`);
    assert.deepEqual(page, { secure: true, uuid: true, storage: true, bridge: ['callback', 'forget', 'invoke'] });
    await app.waitFor(async () => (await app.find('nav.left-rail')).length === 1, 'the frame');
    assert.equal((await app.find('.auth-gate, form.login, [class*="sign-in"]')).length, 0, 'no sign-in gate');
  });

  test('answers the program\'s own commands and rejects unknown ones', async () => {
    assert.deepEqual(await app.invoke('get_os_username'), { ok: true, value: 'camille' });
    assert.deepEqual(await app.invoke('take_opened_file'), { ok: true, value: null });
    assert.deepEqual(await app.invoke('Get_os_username'), { ok: false, error: 'Command Get_os_username not found' });
    assert.deepEqual(await app.invoke('plugin:fs|read_file', { path: 'OrvanneNotes/a.md', options: { baseDir: 'Document' } }),
      { ok: false, error: 'Command plugin:fs|read_file not allowed by ACL' });
    assert.deepEqual(await app.invoke('plugin:dialog|message', { message: 'x' }),
      { ok: false, error: 'Command plugin:dialog|message not allowed by ACL' });
  });

  test('confines the file system to Documents/OrvanneNotes', async () => {
    const doc = { baseDir: 'Document' };
    assert.equal((await app.invoke('plugin:fs|mkdir', { path: 'OrvanneNotes/assets', options: { ...doc, recursive: true } })).ok, true);
    assert.equal((await app.invoke('plugin:fs|write_text_file', { path: 'OrvanneNotes/Idée.md', data: '# Idée\n', options: doc })).ok, true);
    assert.deepEqual(await app.invoke('plugin:fs|read_text_file', { path: 'OrvanneNotes/Idée.md', options: doc }), { ok: true, value: '# Idée\n' });
    assert.equal((await app.invoke('plugin:fs|write_file', { path: 'OrvanneNotes/assets/a.png', data: 'iVBORw0KGgo=', options: doc })).ok, true);

    writeFileSync(join(home.home, 'private.txt'), 'secret');
    symlinkSync(join(home.home, 'private.txt'), join(home.documents, 'OrvanneNotes', 'link.md'));
    mkdirSync(join(home.documents, 'OrvanneNotesOld'));
    for (const path of ['secret.txt', 'OrvanneNotesOld/x.md', 'OrvanneNotes/../secret.txt', 'OrvanneNotes/link.md', '/etc/hostname']) {
      const answer = await app.invoke('plugin:fs|write_text_file', { path, data: 'x', options: doc });
      assert.equal(answer.ok, false, path);
      assert.match(answer.error, /^forbidden path: /, path);
    }
    assert.equal(existsSync(join(home.documents, 'secret.txt')), false);
    assert.equal(existsSync(join(home.documents, 'OrvanneNotesOld/x.md')), false);
  });

  test('keeps the page on its own pages: no navigation away, no new window, no bridge in frames', async () => {
    let hits = 0;
    const server = createServer((req, res) => { hits += 1; res.end('<p>ailleurs</p>'); });
    await new Promise((r) => server.listen(0, '127.0.0.1', r));
    const outside = `http://127.0.0.1:${server.address().port}/`;
    try {
      // The bridge's answer comes after the window decided on what was asked just before it; a
      // page that left would never see it.
      const after = await app.executeAsync(`const [outside, done] = arguments;
        window.__stayed = true;
        window.open(outside);
        window.open("orvanne://localhost/index.html");
        location.href = outside;
        window.__ORVANNE_BRIDGE__.invoke('get_os_username')
          .then(() => done({ url: location.href, stayed: window.__stayed === true }), (error) => done({ error: String(error) }));`, [outside]);
      assert.deepEqual(after, { url: 'orvanne://localhost/index.html', stayed: true });
      assert.equal(await app.url(), 'orvanne://localhost/index.html');
      assert.equal((await app.windowHandles()).length, 1);
      assert.equal(hits, 0, 'nothing was fetched from elsewhere');

      const frame = await app.executeAsync(`const done = arguments[0];
        const f = document.createElement('iframe');
        f.srcdoc = '<p>cadre</p>';
        f.onload = () => {
          const w = f.contentWindow;
          const result = { bridge: typeof w.__ORVANNE_BRIDGE__ };
          const handler = w.webkit?.messageHandlers?.orvanne;
          if (!handler) { f.remove(); return done({ ...result, handler: false }); }
          handler.postMessage(JSON.stringify({ cmd: 'get_os_username', args: {} }))
            .then((reply) => { f.remove(); done({ ...result, reply: JSON.parse(reply) }); });
        };
        document.body.append(f);`);
      assert.equal(frame.bridge, 'undefined');
      if (frame.reply) assert.deepEqual(frame.reply, { ok: false, error: 'Command get_os_username not allowed by ACL' });
    } finally {
      server.close();
    }
  });

  test('stays on its own page whatever address the page sets, about:blank included, and keeps its bridge', async () => {
    await app.execute('window.__kept = true');
    // The bridge's answer comes after the window decided on the navigation asked just before it;
    // a page that left would never see it.
    for (const address of ['about:blank', 'about:blank#ailleurs', 'about:srcdoc#x', 'data:text/html,<p>ailleurs</p>', 'file:///etc/hostname']) {
      const after = await app.executeAsync(`const [address, done] = arguments;
        location.href = address;
        window.__ORVANNE_BRIDGE__.invoke('get_os_username')
          .then(() => done({ url: location.href, kept: window.__kept === true }), (error) => done({ error: String(error) }));`, [address]);
      assert.deepEqual(after, { url: 'orvanne://localhost/index.html', kept: true }, address);
    }

    // A frame's inline document is let through for frames; the window that takes it goes back to its page.
    await app.execute('location.href = "about:srcdoc"');
    const reloaded = async () => {
      try {
        return (await app.url()) === 'orvanne://localhost/index.html' &&
          (await app.execute('return document.readyState === "complete" && window.__kept !== true'));
      } catch {
        return false;
      }
    };
    await app.waitFor(reloaded, 'the program\'s page again');
    assert.deepEqual(await app.invoke('get_os_username'), { ok: true, value: 'camille' });
    await app.waitFor(async () => (await app.find('nav.left-rail')).length === 1, 'the frame');
  });

  test('a second launch hands its Markdown file to the page as "opened-file" and ends at once, without a display', async () => {
    const received = await app.executeAsync(`const done = arguments[0];
      const bridge = window.__ORVANNE_BRIDGE__;
      window.__openedFiles = [];
      const handler = bridge.callback((event) => window.__openedFiles.push(event));
      bridge.invoke('plugin:event|listen', { event: 'opened-file', target: { kind: 'Any' }, handler })
        .then(() => done(true), (error) => done(String(error)));`);
    assert.equal(received, true);
    const file = join(home.home, 'Reçu "à lire".md');
    const content = '# Ouvert\n\nLigne "citée", \\ barre, tab\tfin\n';
    writeFileSync(file, content);

    const withoutDisplay = { HOME: home.home, XDG_RUNTIME_DIR: home.runtime };
    assert.ok(existsSync(join(home.runtime, SINGLE_INSTANCE_SOCKET)), 'the socket lies in the runtime folder');

    // A launch naming a pipe (which nobody writes to) hands over at once and stops nothing.
    const pipe = join(home.home, 'tube.md');
    assert.equal(spawnSync('mkfifo', [pipe]).status, 0);
    const piped = await driver.launch([pipe], withoutDisplay);
    assert.deepEqual({ code: piped.code, signal: piped.signal }, { code: 0, signal: null }, piped.stderr);

    const second = await driver.launch(['--ignored', join(home.home, 'absent.txt'), file], withoutDisplay);
    assert.deepEqual({ code: second.code, signal: second.signal }, { code: 0, signal: null }, second.stderr);

    const events = () => app.execute('return window.__openedFiles');
    await app.waitFor(async () => (await events()).length === 1, 'the "opened-file" event');
    const [event] = await events();
    assert.equal(event.event, 'opened-file');
    assert.deepEqual(event.payload, { name: 'Reçu "à lire".md', path: file, content });
    // The keys as the page has them (WebDriver's own transport does not keep their order).
    assert.deepEqual(await app.execute('return Object.keys(window.__openedFiles[0].payload)'), ['name', 'path', 'content']);

    // A launch with nothing to open only brings the window forward: the launch after it, taken
    // in turn, brings the next event.
    assert.equal((await driver.launch([], withoutDisplay)).code, 0);
    const next = join(home.home, 'Ensuite.md');
    writeFileSync(next, '# Ensuite\n');
    assert.equal((await driver.launch([next], withoutDisplay)).code, 0);
    await app.waitFor(async () => (await events()).length >= 2, 'the next "opened-file" event');
    assert.deepEqual((await events()).map((e) => e.payload.name), ['Reçu "à lire".md', 'Ensuite.md']);
    assert.equal((await app.windowHandles()).length, 1);
    assert.deepEqual(await app.invoke('take_opened_file'), { ok: true, value: null }, 'a later launch does not wait in PendingOpen');
  });

  test('a secret set from the page is read back after a restart, and kept in the keyring only', async () => {
    const key = 'sk-e2e-clé-Ω-7f3a9c';
    assert.deepEqual(await app.invoke('get_secret', { name: 'ai-api-key' }), { ok: true, value: null });
    assert.deepEqual(await app.invoke('set_secret', { name: 'ai-api-key', value: key }), { ok: true, value: null });
    assert.deepEqual(await app.invoke('set_secret', { name: 'sync-password', value: 'mot de passe' }), { ok: true, value: null });

    // The restart names a Markdown file on the program's own command line: the page takes it once
    // and shows it in its preview.
    const note = join(home.home, 'Au lancement.md');
    writeFileSync(note, '# Au lancement\n');
    await app.close();
    app = await openProgram(driver, [note]);
    assert.deepEqual(await app.invoke('get_secret', { name: 'ai-api-key' }), { ok: true, value: key });
    const preview = 'return document.querySelector(\'.opened-file-viewer\')?.getAttribute(\'aria-label\') ?? null';
    await app.waitFor(async () => (await app.execute(preview)) === 'Aperçu de Au lancement.md', 'the preview of the launch file');
    assert.equal(await app.execute('return document.querySelector(\'.opened-file-path\').title'), note);
    assert.deepEqual(await app.invoke('take_opened_file'), { ok: true, value: null });
    const [closePreview] = await app.find('.opened-file-viewer button[aria-label="Fermer l\'aperçu"]');
    await app.click(closePreview);
    await app.waitFor(async () => (await app.execute(preview)) === null, 'the preview to close');

    assert.deepEqual(await app.invoke('delete_secret', { name: 'sync-password' }), { ok: true, value: null });
    assert.deepEqual(await app.invoke('get_secret', { name: 'sync-password' }), { ok: true, value: null });
    assert.deepEqual(await app.invoke('get_secret', { name: 'ai-api-key' }), { ok: true, value: key }, 'the other secret stays');

    // Nothing under HOME (web storage, Markdown folder, keyring file) holds the key in the clear.
    const files = (dir) => readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) return files(path);
      return entry.isFile() ? [path] : [];
    });
    const forms = [Buffer.from(key), Buffer.from(key, 'utf16le')];
    const holders = files(home.home).filter((path) => statSync(path).size < 64 * 1024 * 1024 &&
      forms.some((form) => readFileSync(path).includes(form)));
    assert.deepEqual(holders, []);
  });

  test('a note created in the app survives a restart of the program', async () => {
    const titles = () => app.execute('return [...document.querySelectorAll(".tree-item.note")].map((n) => n.title)');
    const created = async () => (await titles()).filter((t) => t === 'Nouvelle note').length;
    const updates = () => app.executeAsync(`const done = arguments[0];
      const open = indexedDB.open('orvanne-notes-workspace');
      open.onerror = () => done(-1);
      open.onsuccess = () => {
        const db = open.result;
        const count = db.transaction('updates').objectStore('updates').count();
        count.onsuccess = () => { db.close(); done(count.result); };
      };`);
    await app.waitFor(async () => (await titles()).length > 0, 'the seeded notes');
    const before = await created();
    const [button] = await app.find('button[aria-label="Nouvelle note"]');
    assert.ok(button, 'the sidebar offers "Nouvelle note"');
    await app.click(button);
    await app.waitFor(async () => (await created()) === before + 1, 'the new note in the sidebar');
    await app.execute('localStorage.setItem("orvanne.e2e-probe", "gardé")');
    // Past the Markdown mirror's 800 ms pass, so that the restart finds the note's file written too.
    await app.waitFor(() => existsSync(join(home.documents, 'OrvanneNotes', 'Nouvelle note.md')), 'the mirrored file');
    const stored = await updates();
    assert.ok(stored > 0, 'the workspace database holds the changes');

    await app.close();
    app = await openProgram(driver);
    assert.ok((await updates()) >= stored, 'the workspace database kept its changes');
    assert.equal(await app.execute('return localStorage.getItem("orvanne.e2e-probe")'), 'gardé');
    await app.waitFor(async () => (await created()) === before + 1, 'the note in the sidebar after the restart');
  });
});

describe('desktop program start', { skip: missing ?? false }, () => {
  let run = {};

  before(async () => {
    run = await startDesktop({ env: { ORVANNE_TRACE_START: '1' }, frame: true });
  });

  after(() => stopDesktop(run));

  test('serves each file of the page once: a module the page preloads is not fetched again when imported', async () => {
    const asked = () => run.driver.log().split('\n').filter((line) => line.startsWith('orvanne-start ') && line.includes(' asset-asked '))
      .map((line) => line.split(' ')[3]);
    // The note view is among the modules preloaded once the frame is shown.
    await run.app.waitFor(() => asked().some((path) => path.startsWith('/assets/NoteView-')), 'the views preloaded', 60_000);
    const paths = asked();
    const twice = paths.filter((path, at) => paths.indexOf(path) !== at);
    assert.ok(paths.includes('/index.html') && paths.length > 5, `the files asked: ${paths.join(' ')}`);
    assert.deepEqual(twice, [], 'files asked more than once');
  });
});
