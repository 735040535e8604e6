// The settings dialog inside the real desktop program under Xvfb: the sync tab connecting to the
// local server, and the AI key kept in the real credential store (gnome-keyring) and shown again
// after a restart; the binary path of "Claude Code" offered.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { missingTools, openProgram, startDesktop, stopDesktop } from './support/desktop-session.js';

const missing = missingTools();
if (missing) console.log(`# desktop settings tests skipped: ${missing}`);

const ACCOUNT = { username: 'ana', password: 'mot de passe 1' };
const KEY = 'sk-réglages-Ω-42';
const CONNECTED = 'Connectée — synchronisation en temps réel';
const WAIT_MS = 20_000;

// Runs in the page: the dialog's controls found by what the user reads, typed into the way
// React hears a keystroke.
const PAGE_HELPERS = `
  const dialog = () => document.querySelector('.settings[role=dialog]');
  const panel = () => dialog()?.querySelector('.settings-body [role=tabpanel]:not([hidden])');
  const field = (caption) => [...panel().querySelectorAll('label.field')]
    .find((label) => label.querySelector('span').textContent.startsWith(caption))?.querySelector('input') ?? null;
  const button = (root, text) => [...root.querySelectorAll('button')].find((b) => b.textContent === text) ?? null;
  const fill = (input, text) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, text);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  };
`;

describe('the settings dialog in the desktop program', { skip: missing ?? false }, () => {
  let xvfb;
  let home;
  let driver;
  let app;
  let served;

  before(async () => {
    ({ served, xvfb, home, driver, app } = await startDesktop({ server: { account: ACCOUNT }, frame: true }));
  });

  after(() => stopDesktop({ app, driver, xvfb, home, served }));

  /** Runs `body` in the page with the helpers above; `body` may use `arguments[0]`. */
  const inPage = (body, arg = null) => app.execute(`${PAGE_HELPERS}\n${body}`, [arg]);

  async function openTab(tab) {
    if (!(await inPage('return dialog() !== null'))) {
      await inPage('document.querySelector(\'nav.left-rail button[aria-label="Réglages"]\').click()');
      await app.waitFor(() => inPage('return dialog() !== null'), 'the dialog');
    }
    await inPage('button(dialog().querySelector(".settings-tabs"), arguments[0]).click()', tab);
    // The secret fields wait for the keyring.
    await app.waitFor(() => inPage('return [...panel().querySelectorAll("button")].every((b) => !b.disabled || b.textContent !== "Appliquer")'), 'the secrets');
  }

  const closeDialog = () => inPage('dialog().querySelector(\'.settings-header button[aria-label="Fermer"]\').click()');

  test('offers "Synchronisation" and connects to the local server with "Appliquer"', async () => {
    await openTab('Synchronisation');
    assert.deepEqual(await inPage('return [...dialog().querySelectorAll("[role=tab]")].map((t) => t.textContent)'),
      ['Général', 'Apparence', 'Intelligence artificielle', 'Synchronisation']);
    await inPage('field("Activer la synchronisation").click()');
    await inPage(`fill(field("Adresse du serveur"), arguments[0].url);
      fill(field("Nom d'utilisateur"), arguments[0].username);
      fill(field("Mot de passe"), arguments[0].password);`, { url: served.url, ...ACCOUNT });
    await app.waitFor(() => inPage('return field("Mot de passe").value === arguments[0]', ACCOUNT.password), 'the form');
    await inPage('button(panel(), "Appliquer").click()');
    await app.waitFor(async () => (await inPage('return panel().querySelector(".sync-status-row").textContent')).includes(CONNECTED), 'the connection', WAIT_MS);
    assert.deepEqual(await app.invoke('get_secret', { name: 'sync-password' }), { ok: true, value: ACCOUNT.password });
    assert.equal(await app.execute('return localStorage.getItem("orvanne.sync").includes(arguments[0])', [ACCOUNT.password]), false);
    await closeDialog();
  });

  test('keeps the AI key in the keyring and shows it again after a restart; "Claude Code" has its binary path', async () => {
    await openTab('Intelligence artificielle');
    await inPage('field("Activer l\'assistant IA").click()');
    await app.waitFor(() => inPage('return field("Chemin du binaire") !== null'), 'the binary path');
    assert.equal(await inPage('return field("Chemin du binaire").placeholder'), 'claude');
    await inPage('button(panel(), "OpenAI").click()');
    await app.waitFor(() => inPage('return field("Clé API") !== null'), 'the key field');
    await inPage('fill(field("Clé API"), arguments[0])', KEY);
    await app.waitFor(async () => (await app.invoke('get_secret', { name: 'ai-api-key.openai' })).value === KEY, 'the key in the keyring');
    assert.equal(await app.execute('return localStorage.getItem("orvanne.ai").includes(arguments[0])', [KEY]), false);
    assert.equal(await inPage('return panel().querySelector(".settings-error")'), null, 'the keyring took the key');
    await closeDialog();

    await app.close();
    app = await openProgram(driver);
    await app.waitFor(async () => (await app.find('nav.left-rail')).length === 1, 'the frame');
    await openTab('Intelligence artificielle');
    await app.waitFor(() => inPage('return field("Clé API")?.value === arguments[0]', KEY), 'the key read back from the keyring');
    assert.equal(await inPage('return field("Clé API").disabled'), false);
    await closeDialog();
  });
});
