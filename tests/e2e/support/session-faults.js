// Seeded fault runs of the session against the real local server: the server as its own process
// with one account, signed-in pages, marked words that must survive, and the figures each run
// reports.
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { DIST } from './browser.js';
import { freePort } from './desktop-session.js';

const MAIN = fileURLToPath(new URL('../../../scripts/server/main.js', import.meta.url));
export const FAULT_ACCOUNT = Object.freeze({ username: 'fault-run', password: 'mot de passe du run' });

/** The run's seed: FAULT_SEED when set (to try others), else `fixed`, so that every run is the same. */
export function runSeed(fixed) {
  const given = Number.parseInt(process.env.FAULT_SEED ?? '', 10);
  return Number.isInteger(given) ? given >>> 0 : fixed;
}

/** A small seeded generator (mulberry32): next() gives a number in [0, 1). */
export function seededRandom(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 2 ** 32;
  };
  return {
    next,
    /** An integer in [low, high]. */
    between: (low, high) => low + Math.floor(next() * (high - low + 1)),
    /** A word of lowercase letters and digits that no text of the app holds: `prefix` then 7 signs. */
    marker(prefix) {
      const signs = 'abcdefghijkmnpqrstuvwxyz23456789';
      let word = prefix;
      for (let i = 0; i < 7; i += 1) word += signs[Math.floor(next() * signs.length)];
      return word;
    },
  };
}

/**
 * Runs scripts/server/main.js on loopback at `port` (a free one by default) with the account in
 * ORVANNE_USER and ORVANNE_PASSWORD; resolves once it serves. `kill()` ends it at once (SIGKILL).
 */
export async function startServerProcess({ port, account = FAULT_ACCOUNT } = {}) {
  const chosen = port ?? (await freePort());
  const child = spawn(process.execPath, [MAIN, DIST, '--host', '127.0.0.1', '--port', String(chosen)], {
    env: { PATH: process.env.PATH, ORVANNE_USER: account.username, ORVANNE_PASSWORD: account.password },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  await new Promise((resolve, reject) => {
    const seen = (chunk) => {
      output += chunk;
      if (output.includes('est servi sur')) resolve();
    };
    child.stdout.on('data', seen);
    child.stderr.on('data', (chunk) => (output += chunk));
    child.once('exit', (code) => reject(new Error(`server exited (${code}): ${output}`)));
  });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  return {
    port: chosen,
    url: `http://127.0.0.1:${chosen}`,
    kill() {
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
      return exited;
    },
  };
}

/** Polls `check()` (sync or async) until it is true or `timeoutMs` passes; resolves whether it held. */
export async function holdsWithin(check, timeoutMs, intervalMs = 100) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    if (await check()) return true;
    if (Date.now() >= end) return false;
    await new Promise((resolve) => setTimeout(resolve, intervalMs));
  }
}

/** The open editor's text as the user reads it, other devices' carets left out (runs in the page). */
export function shownEditorText() {
  const lines = [...document.querySelectorAll('.editor-host .cm-content .cm-line')].map((line) => {
    const copy = line.cloneNode(true);
    for (const caret of copy.querySelectorAll('.cm-ySelectionCaret, .cm-ySelectionInfo')) caret.remove();
    return copy.textContent;
  });
  return lines.join('\n');
}

/** Records every title the sidebar's sync dot takes, in `window.syncDotTitles` (an init script). */
export function recordSyncDotTitles() {
  window.syncDotTitles = [];
  const seen = () => {
    const title = document.querySelector('.sidebar .sync-dot')?.title;
    if (title && window.syncDotTitles.at(-1) !== title) window.syncDotTitles.push(title);
  };
  new MutationObserver(seen).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['title'] });
}

/** Signs in through the sign-in page (or the sign-in shown over the workspace) of `page`. */
export async function signInOnPage(page, account = FAULT_ACCOUNT, scope = page.locator('.login-page')) {
  await scope.getByLabel("Nom d'utilisateur").fill(account.username);
  await scope.getByLabel('Mot de passe').fill(account.password);
  await scope.getByRole('button', { name: 'Se connecter' }).click();
}

/** The figures of one run, printed for the report: edits made, edits lost, time to converge. */
export function reportRun(name, { seed, made, lost, convergedMs }) {
  const converged = convergedMs === null ? 'never (within the bound)' : `${convergedMs} ms`;
  console.log(`# fault run "${name}" seed ${seed}: edits made ${made}, edits lost ${lost.length}${lost.length ? ` (${lost.join(' ')})` : ''}, time to converge ${converged}`);
}
