// The assistant service's chat panel in Chromium, against the scripted service of the page's
// server: a plain web page with its session, and the desktop program (played by the test bridge)
// with and without its sync login.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createScriptedVexlo, DEFAULT_VEXLO_SCRIPT } from '../../scripts/server/vexlo.js';
import { startServer } from '../../scripts/server/server.js';
import { DIST, launchBrowser } from './support/browser.js';
import { exportedMarkdown, focusEditorEnd, openNewNote } from './support/note-editor.js';
import { installTestBridge } from './support/page-bridge.js';

const POLL_MS = 1500;
const CONVERSATION_KEY = 'orvanne.vexlo.conversation';
const ACCOUNT = { username: 'ana', password: 'mot de passe 1' };

let browser;
const opened = new Set();

before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  for (const app of opened) await app.close();
  await browser?.close();
});

/**
 * The app on a server of its own (fresh storage) with a scripted service. With `desktop` the test
 * bridge plays the program, its keyring holding `password` for the sync settings of `sync`.
 */
async function openVexloApp({ script, desktop = false, sync = false, account = null, init = [], on = browser } = {}) {
  const vexlo = createScriptedVexlo(script);
  const served = await startServer({ root: DIST, port: 0, vexlo, account });
  const page = await on.context.newPage();
  const errors = [];
  page.on('pageerror', (err) => errors.push(err));
  if (desktop) {
    await installTestBridge(page, { commands: { get_secret: ({ name }) => (name === 'sync-password' ? ACCOUNT.password : null) } });
  }
  if (sync) {
    const settings = JSON.stringify({ enabled: true, url: served.url, username: ACCOUNT.username });
    await page.addInitScript((text) => localStorage.setItem('orvanne.sync', text), settings);
  }
  for (const script of init) await page.addInitScript(script);
  await page.goto(served.url);
  await page.locator('.app').waitFor();
  const app = {
    page,
    vexlo,
    errors,
    async close() {
      opened.delete(app);
      await page.close();
      await served.close();
    },
  };
  opened.add(app);
  return app;
}

const panelOf = (page) => page.getByRole('dialog', { name: 'Orvanne Vexlo' });

async function openPanel(page) {
  await page.getByRole('button', { name: 'Ouvrir Vexlo' }).click();
  const panel = panelOf(page);
  await panel.waitFor();
  return panel;
}

async function ask(panel, question) {
  await panel.getByPlaceholder('Votre question à Vexlo…').fill(question);
  await panel.getByRole('button', { name: 'Envoyer' }).click();
}

const waiting = (panel, text) => panel.locator('.vexlo-progress .ai-waiting', { hasText: text }).waitFor();

/** The default steps, each moving on at the next read: the page's clock alone paces the polling. */
const READ_PACED = {
  steps: DEFAULT_VEXLO_SCRIPT.steps.map((step) => ({ ...step, afterMs: 0 })),
  answer: { ...DEFAULT_VEXLO_SCRIPT.answer, afterMs: 0 },
};

/** An init script: `window.__conversationReads` counts the page's reads of a conversation as it sends them. */
function countConversationReads() {
  window.__conversationReads = 0;
  const send = window.fetch;
  window.fetch = function fetch(input, options) {
    if ((options?.method ?? 'GET') === 'GET' && /\/chat\/conversations\/[^/?]+$/.test(String(input))) window.__conversationReads += 1;
    return send.call(this, input, options);
  };
}
const readsSent = (page) => page.evaluate(() => window.__conversationReads);

describe('the Vexlo panel in a web page', () => {
  it('follows a question through its progress, polls every 1.5 s until the answer, inserts it and saves the conversation', async () => {
    // The page clock belongs to the browser context: this test gets a browser of its own.
    const own = await launchBrowser();
    await own.context.clock.install({ time: new Date(2026, 2, 10, 9, 0) });
    let app;
    try {
      app = await openVexloApp({ on: own, script: READ_PACED, init: [countConversationReads] });
      const { page, vexlo } = app;
      await openNewNote(page, 'Infra');
      await focusEditorEnd(page);
      await page.keyboard.type('Début');

      let panel = await openPanel(page);
      await panel.getByText(/^Posez une question sur l'infrastructure/).waitFor();
      assert.equal(await panel.getByPlaceholder('Votre question à Vexlo…').evaluate((el) => el === document.activeElement), true);
      // From here the page's time moves only when the test says.
      await page.clock.pauseAt(new Date(2026, 2, 10, 9, 30));
      // The next read is sent one poll period after the answer to the one before, not sooner.
      const nextPoll = async () => {
        const sent = await readsSent(page);
        await page.clock.runFor(POLL_MS - 1);
        assert.equal(await readsSent(page), sent, 'no read before the poll period is over');
        await page.clock.runFor(1);
        assert.equal(await readsSent(page), sent + 1, 'a read once it is over');
      };
      await ask(panel, 'Le NAS est-il plein ?');
      await waiting(panel, /^Choix du moteur…$/);
      assert.equal(await readsSent(page), 1, 'a first read at once');
      assert.equal(await panel.getByPlaceholder('Vexlo répond…').isDisabled(), true);
      await nextPoll();
      await waiting(panel, /^Claude Code réfléchit · consulte nas\.df, proxmox\.status, notes\.search…$/);
      await nextPoll();
      const answer = panel.locator('.vexlo-msg-assistant');
      await answer.filter({ hasText: 'Réponse à « Le NAS est-il plein ? ».' }).waitFor();
      assert.deepEqual(await panel.locator('.vexlo-msg-user').allTextContents(), ['Le NAS est-il plein ?']);
      assert.deepEqual(await answer.locator('.vexlo-meta > span').allTextContents(), ['Claude Code', '2.5 s']);
      assert.equal(await panel.locator('.vexlo-progress').count(), 0);

      const [id] = vexlo.log.filter((r) => r.kind === 'read').map((r) => r.id);
      assert.equal(await page.evaluate((key) => localStorage.getItem(key), CONVERSATION_KEY), id);
      assert.equal(vexlo.reads(id).length, 3, 'one read per step: choosing, consulting, answered');
      // A read due would be sent within these two poll periods of the page's clock.
      await page.clock.runFor(2 * POLL_MS);
      assert.equal(await readsSent(page), 3, 'the polling stopped with the answer');
      await page.clock.resume();

      await answer.getByRole('button', { name: 'Insérer dans la note' }).click();
      await panel.locator('.settings-note', { hasText: /^Réponse insérée dans la note\.$/ }).waitFor();
      await panel.getByRole('button', { name: 'Fermer' }).click();
      await panel.waitFor({ state: 'detached' });
      assert.equal(await exportedMarkdown(page), 'Début\nRéponse à « Le NAS est-il plein ? ».\n');

      // Opened again, the panel resumes the conversation at once and can store it as notes.
      panel = await openPanel(page);
      await answer.waitFor();
      await panel.getByRole('button', { name: 'Enregistrer dans Notes' }).click();
      await panel.locator('.settings-note', { hasText: /^Conversation enregistrée dans « Vexlo »\.$/ }).waitFor();

      const changes = vexlo.log.filter((r) => r.method === 'POST');
      assert.deepEqual(changes.map((r) => r.kind), ['start', 'save']);
      for (const request of vexlo.log) {
        assert.equal(request.authorization, null);
        assert.match(request.cookie ?? '', /orvanne_session=/);
      }
      for (const request of changes) assert.ok(request.csrf, `${request.kind} carries the CSRF token`);
      assert.deepEqual(app.errors, []);
    } finally {
      await app?.close();
      await own.close();
    }
  });

  it('says when the server cannot be reached or fails without a body, and stays usable', async () => {
    const app = await openVexloApp({ script: { steps: [DEFAULT_VEXLO_SCRIPT.steps[0]], answer: { ...DEFAULT_VEXLO_SCRIPT.answer, afterMs: 60_000 } } });
    const { page, vexlo } = app;
    const panel = await openPanel(page);
    const errorLine = panel.getByRole('alert');

    vexlo.unreachable = true;
    await ask(panel, 'Le NAS est-il plein ?');
    await errorLine.filter({ hasText: /^Serveur Orvanne injoignable\.$/ }).waitFor();
    assert.equal(await panel.getByPlaceholder('Votre question à Vexlo…').inputValue(), 'Le NAS est-il plein ?');
    vexlo.unreachable = false;

    // The first read shows the progress; the next poll fails with a 500 without body.
    await panel.getByRole('button', { name: 'Envoyer' }).click();
    await waiting(panel, /^Choix du moteur…$/);
    vexlo.answerNext('read', { status: 500 });
    await errorLine.filter({ hasText: /^Erreur 500$/ }).waitFor();
    const field = panel.getByPlaceholder('Votre question à Vexlo…');
    assert.equal(await field.isDisabled(), false, 'no progress is left locking the field');
    assert.equal(await panel.locator('.vexlo-progress').count(), 0);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('forgets a stored conversation that the server does not know and shows the empty thread', async () => {
    const app = await openVexloApp({ init: [`localStorage.setItem('${CONVERSATION_KEY}', 'disparue')`] });
    const { page, vexlo } = app;
    const panel = await openPanel(page);
    await panel.getByText(/^Posez une question sur l'infrastructure/).waitFor();
    await page.waitForFunction((key) => localStorage.getItem(key) === null, CONVERSATION_KEY);
    assert.deepEqual(vexlo.log.filter((r) => r.kind === 'read').map((r) => r.path), ['/api/v1/vexlo/chat/conversations/disparue']);
    assert.equal(await panel.getByRole('alert').count(), 0);
    assert.equal(await panel.getByRole('button', { name: 'Nouvelle conversation' }).isDisabled(), true);
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});

describe('the Vexlo panel inside the desktop program', () => {
  it('without sync shows only the note about synchronisation and sends nothing', async () => {
    const app = await openVexloApp({ desktop: true, init: [`localStorage.setItem('${CONVERSATION_KEY}', 'c1')`] });
    const panel = await openPanel(app.page);
    const note = panel.locator('.settings-note');
    assert.equal(
      await note.textContent(),
      "Vexlo passe par votre serveur Orvanne : activez la synchronisation dans les réglages pour pouvoir lui parler depuis l'application installée.",
    );
    assert.equal(await note.locator('strong').textContent(), 'synchronisation');
    assert.equal(await panel.locator('form, .vexlo-thread').count(), 0);
    assert.deepEqual(app.vexlo.log, []);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('with sync talks to the server with the login’s token and no cookie', async () => {
    const app = await openVexloApp({ desktop: true, sync: true, account: ACCOUNT });
    const { page, vexlo } = app;
    await page.locator('.sidebar .sync-dot.connected').waitFor();
    const panel = await openPanel(page);
    await ask(panel, 'Pourquoi le serveur rame ?');
    await panel.locator('.vexlo-msg-assistant', { hasText: 'Réponse à « Pourquoi le serveur rame ? ».' }).waitFor();
    assert.ok(vexlo.log.length >= 3);
    for (const request of vexlo.log) {
      assert.match(request.authorization ?? '', /^Bearer \S+$/, request.kind);
      assert.equal(request.cookie, null, request.kind);
    }
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
