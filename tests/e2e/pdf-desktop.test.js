// The PDF export inside the real desktop program under Xvfb: the page hands the file to the native
// save dialog, which is answered with xdotool as a user would type; the file is written where
// chosen, and cancelling shows nothing.
import assert from 'node:assert/strict';
import { execFile, spawnSync } from 'node:child_process';
import { setTimeout as delay } from 'node:timers/promises';
import { promisify } from 'node:util';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { missingTools, startDesktop, stopDesktop } from './support/desktop-session.js';

const noXdotool = spawnSync('xdotool', ['-v']).status === 0 ? null : 'xdotool is missing';
const missing = missingTools() ?? noXdotool;
if (missing) console.log(`# desktop PDF tests skipped: ${missing}`);

const run = promisify(execFile);

/** Runs xdotool on the test's display; resolves with its output. */
async function xdotool(display, args) {
  const { stdout } = await run('xdotool', args, { env: { ...process.env, DISPLAY: display } });
  return stdout.trim();
}

const visibleWindows = async (display) => (await xdotool(display, ['search', '--onlyvisible', '--name', '']).catch(() => '')).split('\n').filter(Boolean);

/** The save dialog: the visible window that was not there before (its title is the toolkit's own). */
async function waitForDialog(display, before, timeoutMs = 20_000) {
  const until = Date.now() + timeoutMs;
  while (Date.now() < until) {
    const added = (await visibleWindows(display)).filter((id) => !before.includes(id));
    if (added.length > 0) return added.at(-1);
    await delay(200);
  }
  throw new Error('no save dialog');
}

/**
 * What ties the save dialog to another window: among the windows shown since `before`, the named
 * one (the dialog's toplevel), the window it is transient for and whether it is modal.
 */
async function dialogTies(display, before) {
  const env = { ...process.env, DISPLAY: display };
  for (const id of (await visibleWindows(display)).filter((shown) => !before.includes(shown))) {
    const { stdout } = await run('xprop', ['-id', id, 'WM_NAME', 'WM_TRANSIENT_FOR', '_NET_WM_STATE'], { env });
    if (!/WM_NAME\(\w+\) =/.test(stdout)) continue;
    const parent = /WM_TRANSIENT_FOR\(WINDOW\): window id # (0x[0-9a-f]+)/.exec(stdout)?.[1];
    return { parent: parent ? String(Number(parent)) : null, modal: /_NET_WM_STATE_MODAL/.test(stdout) };
  }
  return null;
}

describe('the PDF export in the desktop program', { skip: missing ?? false }, () => {
  let xvfb;
  let home;
  let driver;
  let app;

  before(async () => {
    ({ xvfb, home, driver, app } = await startDesktop({ frame: true }));
  });

  after(() => stopDesktop({ app, driver, xvfb, home }));

  /** Starts the save of a small PDF through the native command, as the export does; resolves with its answer. */
  const startSave = (name, bytes) => app.invoke('save_pdf', { defaultName: name, data: bytes });

  test('writes the bytes where the dialog was answered, and answers false on cancel', async () => {
    const bytes = [...Buffer.from('%PDF-1.4\n% Orvanne é\n%%EOF\n')];
    const target = join(home.env.HOME, 'Choisi.pdf');
    const shown = await visibleWindows(xvfb.display);
    const saving = startSave('Plan- Q1-Q2.pdf', bytes);
    const dialog = await waitForDialog(xvfb.display, shown);
    // The dialog belongs to the main window: it stays above it and is modal to it.
    const ties = await dialogTies(xvfb.display, shown);
    assert.equal(ties?.modal, true);
    assert.ok(shown.includes(ties.parent), `${ties.parent} among ${shown}`);
    assert.equal(await xdotool(xvfb.display, ['getwindowname', ties.parent]), 'Orvanne Notes');
    await xdotool(xvfb.display, ['windowfocus', '--sync', dialog]);
    await xdotool(xvfb.display, ['key', '--clearmodifiers', 'ctrl+a']);
    await xdotool(xvfb.display, ['type', '--delay', '5', target]);
    await xdotool(xvfb.display, ['key', 'Return']);
    assert.deepEqual(await saving, { ok: true, value: true });
    assert.ok(existsSync(target));
    assert.deepEqual([...readFileSync(target)], bytes);

    const cancelled = startSave('Autre.pdf', bytes);
    const second = await waitForDialog(xvfb.display, shown);
    await xdotool(xvfb.display, ['windowfocus', '--sync', second]);
    await xdotool(xvfb.display, ['key', 'Escape']);
    assert.deepEqual(await cancelled, { ok: true, value: false });
    assert.equal(existsSync(join(home.env.HOME, 'Autre.pdf')), false);
  });

  test("saves a note exported from the note menu's \"Exporter en PDF\" as an A4 PDF", async () => {
    const [row] = await app.find('.tree-item.note');
    await app.click(row);
    await app.waitFor(async () => (await app.find('[aria-label="Plus d\'actions"]')).length === 1, 'the note header');
    const [more] = await app.find('[aria-label="Plus d\'actions"]');
    const shown = await visibleWindows(xvfb.display);
    await app.click(more);
    const item = await app.execute(`return [...document.querySelectorAll('.menu-item')].find((b) => b.textContent.includes('Exporter en PDF')) ?? null`);
    assert.ok(item, 'the menu offers the PDF export');
    await app.execute(`[...document.querySelectorAll('.menu-item')].find((b) => b.textContent.includes('Exporter en PDF')).click()`);
    const dialog = await waitForDialog(xvfb.display, shown, 60_000);
    const target = join(home.env.HOME, 'Note.pdf');
    await xdotool(xvfb.display, ['windowfocus', '--sync', dialog]);
    await xdotool(xvfb.display, ['key', '--clearmodifiers', 'ctrl+a']);
    await xdotool(xvfb.display, ['type', '--delay', '5', target]);
    await xdotool(xvfb.display, ['key', 'Return']);
    await app.waitFor(() => existsSync(target) && readFileSync(target).subarray(0, 5).toString() === '%PDF-', 'the written PDF', 60_000);
    await app.waitFor(async () => (await app.execute('return document.querySelectorAll(".pdf-doc").length')) === 0, 'the export to end');
    assert.equal(await app.execute('return document.querySelectorAll("[role=alertdialog]").length'), 0);
    const { stdout } = await promisify(execFile)('pdfinfo', [target]);
    assert.match(stdout, /Page size:\s+595\.\d+ x 841\.\d+ pts \(A4\)/);
  });
});
