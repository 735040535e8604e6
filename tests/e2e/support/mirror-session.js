// The desktop program with its Markdown folder, for the mirror's end-to-end tests: one X server,
// driver, HOME and program per run, typing through WebDriver, and the folder read from Node.
import { existsSync, lstatSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { makeHome, openProgram, startDriver, startXvfb } from './desktop-session.js';

/** WebDriver's key codes for the keys the tests press. */
export const KEY = { CONTROL: '\uE009', ENTER: '\uE007', NULL: '\uE000' };
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
/** How long a test waits for the mirror: room for a pass on a machine busy with other tests. */
export const PASS_TIMEOUT_MS = 15_000;
const MODIFIERS = new Set([KEY.CONTROL]);

/** Key actions that type `text` as WebDriver's send keys does: a modifier stays down until KEY.NULL. */
function keyActions(text) {
  const actions = [];
  const held = [];
  for (const key of text) {
    if (key === KEY.NULL) {
      while (held.length > 0) actions.push({ type: 'keyUp', value: held.pop() });
    } else if (MODIFIERS.has(key)) {
      actions.push({ type: 'keyDown', value: key });
      held.push(key);
    } else {
      actions.push({ type: 'keyDown', value: key }, { type: 'keyUp', value: key });
    }
  }
  while (held.length > 0) actions.push({ type: 'keyUp', value: held.pop() });
  return actions;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function request(url, method, body) {
  const res = await fetch(url, { method, headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) });
  const answer = await res.json();
  if (!res.ok) throw new Error(`${method} ${url}: ${answer.value?.error} ${answer.value?.message}`);
  return answer.value;
}

/** Opens the program and learns the WebDriver session it made, for the calls the session object lacks. */
async function openWithSessionId(driver) {
  const realFetch = globalThis.fetch;
  let sessionId = null;
  globalThis.fetch = async (url, init) => {
    const res = await realFetch(url, init);
    if (sessionId === null && init?.method === 'POST' && String(url) === `${driver.base}/session`) {
      sessionId = (await res.clone().json()).value?.sessionId ?? null;
    }
    return res;
  };
  let app;
  try {
    app = await openProgram(driver);
  } finally {
    globalThis.fetch = realFetch;
  }
  if (!sessionId) throw new Error('the WebDriver session id was not seen');
  return { app, base: `${driver.base}/session/${sessionId}` };
}

/**
 * Starts Xvfb, a fresh HOME, WebKitWebDriver and the program; answers { app, root, stop }: `app` is
 * the session of desktop-session.js plus `type(element, text)` (WebDriver's element send keys),
 * `press(text)` (keys to whatever has the focus) and `contextClick(element)` (the right button);
 * `root` is <documents>/OrvanneNotes, where `documents` is <HOME>/Documents unless another
 * existing folder (an absolute path outside /tmp, such as a small file system of its own) is given.
 */
export async function startMirrorProgram({ documents } = {}) {
  const started = [];
  const stop = async () => {
    for (const end of started.reverse()) await end();
  };
  try {
    const xvfb = await startXvfb();
    started.push(() => xvfb.stop());
    const home = makeHome();
    started.push(() => home.remove());
    if (documents) writeFileSync(join(home.env.XDG_CONFIG_HOME, 'user-dirs.dirs'), `XDG_DOCUMENTS_DIR="${documents}"\n`);
    const driver = await startDriver({ ...home.env, DISPLAY: xvfb.display });
    started.push(() => driver.stop());
    const { app, base } = await openWithSessionId(driver);
    started.push(() => app.close());
    app.type = (element, text) => request(`${base}/element/${element}/value`, 'POST', { text });
    app.press = (text) => request(`${base}/actions`, 'POST', { actions: [{ type: 'key', id: 'keyboard', actions: keyActions(text) }] });
    // Pointer actions do not scroll their target into view, as a click does: a row low in a long sidebar is scrolled to first.
    app.contextClick = async (element) => {
      await app.execute('arguments[0].scrollIntoView({ block: "center" })', [{ [ELEMENT]: element }]);
      return request(`${base}/actions`, 'POST', {
        actions: [{
          type: 'pointer',
          id: 'mouse',
          parameters: { pointerType: 'mouse' },
          actions: [
            { type: 'pointerMove', origin: { [ELEMENT]: element }, x: 0, y: 0 },
            { type: 'pointerDown', button: 2 },
            { type: 'pointerUp', button: 2 },
          ],
        }],
      });
    };
    return { app, root: join(documents ?? home.documents, 'OrvanneNotes'), stop };
  } catch (err) {
    await stop();
    throw err;
  }
}

/** Runs `body({ app, root })` against a program of its own, stopping everything afterwards. */
export async function withMirrorProgram(body, options) {
  const run = await startMirrorProgram(options);
  try {
    return await body(run);
  } finally {
    await run.stop();
  }
}

/** Every entry below `root` as relative path -> { dir, mtimeMs, size }, links not followed. */
export function folderSnapshot(root) {
  const out = {};
  const visit = (dir, prefix) => {
    for (const name of readdirSync(dir).sort()) {
      const path = join(dir, name);
      const info = lstatSync(path);
      const rel = prefix ? `${prefix}/${name}` : name;
      out[rel] = { dir: info.isDirectory(), mtimeMs: info.mtimeMs, size: info.size };
      if (info.isDirectory()) visit(path, rel);
    }
  };
  if (existsSync(root)) visit(root, '');
  return out;
}

/** The Markdown files below `root` as sorted relative paths. */
export function markdownFiles(root) {
  return Object.entries(folderSnapshot(root))
    .filter(([path, entry]) => !entry.dir && path.toLowerCase().endsWith('.md'))
    .map(([path]) => path)
    .sort();
}

/** The file's text once it exists and `accept(text)` holds; fails after `timeoutMs`. */
export async function fileText(path, accept = () => true, timeoutMs = PASS_TIMEOUT_MS) {
  const end = Date.now() + timeoutMs;
  let last = null;
  for (;;) {
    last = existsSync(path) ? readFileSync(path, 'utf8') : null;
    if (last !== null && accept(last)) return last;
    if (Date.now() > end) throw new Error(`timed out waiting for ${path}; it holds ${JSON.stringify(last)}`);
    await sleep(50);
  }
}

/** Clicks the sidebar's "Nouvelle note" and waits for the editor of the new note. */
export async function newNoteFromSidebar(app) {
  const [button] = await app.find('.sidebar button[aria-label="Nouvelle note"]');
  if (!button) throw new Error('the sidebar has no "Nouvelle note" button');
  const before = await app.execute('return document.querySelectorAll(".sidebar .tree-item.note:not(.archived)").length');
  await app.click(button);
  await app.waitFor(
    async () => (await app.execute('return document.querySelectorAll(".sidebar .tree-item.note:not(.archived)").length')) === before + 1,
    'the new note in the sidebar',
  );
  // The new note's editor is the one that shows the placeholder of an empty text.
  await app.waitFor(async () => (await app.execute(`return document.querySelector('.note-title')?.value === 'Nouvelle note'
    && document.querySelector('.cm-content .cm-placeholder') !== null`)), 'the new note open');
  const [editor] = await app.find('.cm-content');
  return editor;
}

/** The lines of the open note as the editor shows them. */
export function editorLines(app) {
  return app.execute('return [...document.querySelectorAll(".cm-content .cm-line")].map((line) => line.textContent)');
}

/** The titles of the live notes shown in the sidebar's tree, of the archived ones, and the folders' names. */
export function sidebarTitles(app) {
  return app.execute(`return {
    folders: [...document.querySelectorAll('.sidebar .tree-item.folder')].map((f) => f.title),
    live: [...document.querySelectorAll('.sidebar .tree-item.note:not(.archived)')].map((n) => n.title),
    archived: [...document.querySelectorAll('.sidebar .tree-item.note.archived')].map((n) => n.title),
    archiveSection: [...document.querySelectorAll('.sidebar .section-title.collapsible')].map((b) => b.textContent.trim()).find((t) => t.startsWith('Archivées')) ?? null,
  }`);
}

const DIR_RECORDS_KEY = 'orvanne.mirror.syncedDirs';

/**
 * Asks for passes with `trigger` until one that started after this call has ended. Every pass that
 * completes stores its records again, so the stored directory records are taken away and waited
 * for, twice: the first pass seen may have begun before the call, the second cannot have.
 */
async function afterPass(app, trigger) {
  for (let round = 0; round < 2; round += 1) {
    await app.execute('localStorage.removeItem(arguments[0])', [DIR_RECORDS_KEY]);
    await trigger();
    await app.waitFor(async () => (await app.execute('return localStorage.getItem(arguments[0]) !== null', [DIR_RECORDS_KEY])), 'a completed mirror pass', PASS_TIMEOUT_MS);
  }
}

/** Waits for a mirror pass that saw everything done so far, asked for as the window regaining focus does. */
export function passCompleted(app) {
  return afterPass(app, () => app.execute('window.dispatchEvent(new Event("focus"))'));
}

/** Runs the palette command "Synchroniser le dossier Markdown (Documents/OrvanneNotes)" from the keyboard, and waits for its pass. */
export function syncFromPalette(app) {
  return afterPass(app, async () => {
    await app.press(`${KEY.CONTROL}k${KEY.NULL}`);
    const [input] = await app.waitFor(async () => {
      const found = await app.find('.palette input');
      return found.length > 0 && found;
    }, 'the command palette');
    await app.type(input, 'Synchroniser le dossier Markdown');
    const chosen = await app.execute('return document.querySelector(".palette .palette-row.selected")?.textContent ?? null');
    if (!chosen?.includes('Synchroniser le dossier Markdown')) throw new Error(`the palette offers ${chosen} first`);
    await app.press(KEY.ENTER);
    await app.waitFor(async () => (await app.find('.palette')).length === 0, 'the palette closed');
  });
}

/** The first element matching `css` whose text holds `text`, as a WebDriver element id; null for none. */
export async function findByText(app, css, text) {
  const found = await app.execute('return [...document.querySelectorAll(arguments[0])].find((e) => e.textContent.includes(arguments[1])) ?? null', [css, text]);
  return found?.[ELEMENT] ?? null;
}
