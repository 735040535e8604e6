// The settings dialog in headless Chromium against the built page: its tabs, the connection test
// against local AI peers (one that answers, one that serves a web page), and the sync form
// connecting to the local server.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { startServer } from '../../scripts/server/server.js';
import { answer, streamOpenAi } from './support/ai-peers.js';
import { startAiPage, stopAiPage } from './support/ai-page.js';
import { DIST } from './support/browser.js';
import { installTestBridge } from './support/page-bridge.js';

const ACCOUNT = { username: 'ana', password: 'mot de passe 1' };
const CONNECTED = 'Connectée — synchronisation en temps réel';
const EMPTY_ANSWER = "Le serveur a répondu sans texte : vérifiez l'adresse de l'API et le modèle.";
const HTML_PAGE = '<!doctype html><html><head><title>Accueil</title></head><body><h1>Bienvenue</h1></body></html>\n';
const NOT_A_STREAM = 'Le serveur IA a répondu sans flux de réponse lisible — vérifiez l’adresse.';

/** The peer's answers to the connection test, with what the dialog then says. */
const ANSWERS = [
  ['a streamed answer', streamOpenAi(['O', 'K']), { kind: 'ok', text: 'Le modèle répond' }],
  ['a web page', (_request, res) => answer(res, 200, HTML_PAGE, 'text/html; charset=utf-8'), { kind: 'error', text: NOT_A_STREAM }],
  ['a stream without a word', streamOpenAi([]), { kind: 'error', text: EMPTY_ANSWER }],
];

let browser;
let peer;

before(async () => {
  ({ peer, browser } = await startAiPage());
});
after(() => stopAiPage({ peer, browser }));

async function openSettings(page) {
  await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Réglages', exact: true }).click();
  const dialog = page.getByRole('dialog', { name: 'Réglages' });
  await dialog.waitFor();
  return dialog;
}

const tabsOf = (dialog) =>
  dialog.getByRole('tab').evaluateAll((tabs) => tabs.map((tab) => (tab.getAttribute('aria-selected') === 'true' ? `[${tab.textContent}]` : tab.textContent)));

/** Switches the assistant on with an OpenAI-compatible provider at the peer. */
async function configureOpenAi(dialog) {
  await dialog.getByRole('tab', { name: 'Intelligence artificielle' }).click();
  await dialog.getByLabel("Activer l'assistant IA").check();
  await dialog.getByRole('button', { name: 'OpenAI', exact: true }).click();
  await dialog.getByLabel("Adresse de l'API").fill(`${peer.url}/v1`);
  await dialog.getByLabel('Clé API').fill('sk-essai');
  await dialog.getByLabel(/^Modèle ex\./).fill('gpt-essai');
}

/** Runs the connection test; resolves with what the result span says. */
async function testConnection(dialog) {
  const button = dialog.getByRole('button', { name: /^(Tester la connexion|Test en cours…)$/ });
  await button.click();
  const result = dialog.locator('.ai-test-ok, .ai-test-error');
  await result.waitFor();
  await dialog.getByRole('button', { name: 'Tester la connexion' }).waitFor();
  return { kind: (await result.getAttribute('class')).replace('ai-test-', ''), text: await result.textContent() };
}

/** The peer's last chat request, as JSON. */
const lastChat = () => JSON.parse(peer.posts().at(-1).body);

describe('the settings dialog in a plain web page', () => {
  let app;
  before(async () => {
    app = await browser.openApp();
  });
  after(() => app?.close());

  it('shows its four tabs with "Compte", stays open on Escape, and the account is connected', async () => {
    const dialog = await openSettings(app.page);
    assert.deepEqual(await tabsOf(dialog), ['Général', '[Apparence]', 'Intelligence artificielle', 'Compte']);
    await app.page.keyboard.press('Escape');
    assert.equal(await dialog.isVisible(), true, 'Escape does not close the dialog');
    await dialog.getByRole('tab', { name: 'Compte' }).click();
    assert.deepEqual(await tabsOf(dialog), ['Général', 'Apparence', 'Intelligence artificielle', '[Compte]']);
    await dialog.getByText(CONNECTED).waitFor();
    await dialog.getByRole('button', { name: 'Se déconnecter' }).waitFor();
    await dialog.getByRole('button', { name: 'Fermer' }).click();
    await dialog.waitFor({ state: 'detached' });
    assert.deepEqual(app.errors, []);
  });

  it('tests the connection through the server: an answer is success, a web page is not', async () => {
    const dialog = await openSettings(app.page);
    await configureOpenAi(dialog);
    assert.equal(await dialog.getByLabel(/^Chemin du binaire/).count(), 0, 'no binary path in a web page');

    for (const [name, handle, expected] of ANSWERS) {
      peer.handle = handle;
      assert.deepEqual(await testConnection(dialog), expected, name);
      assert.equal(lastChat().model, 'gpt-essai');
      assert.equal(peer.posts().at(-1).headers.authorization, 'Bearer sk-essai');
    }

    // A change clears the result.
    await dialog.getByLabel(/^Modèle ex\./).fill('gpt-autre');
    assert.equal(await dialog.locator('.ai-test-ok, .ai-test-error').count(), 0);
    await dialog.getByRole('button', { name: 'Fermer' }).click();
    assert.deepEqual(app.errors, []);
  });
});

describe('the settings dialog inside the desktop program', () => {
  let served;
  let page;
  let bridge;
  const keyring = new Map();
  let refuseKeys = false;
  const errors = [];

  before(async () => {
    served = await startServer({ root: DIST, port: 0, account: ACCOUNT });
    page = await browser.context.newPage();
    page.on('pageerror', (err) => errors.push(err));
    bridge = await installTestBridge(page, {
      commands: {
        get_secret: ({ name }) => keyring.get(name) ?? null,
        set_secret: ({ name, value }) => {
          if (refuseKeys && name.startsWith('ai-api-key')) throw 'Le trousseau est verrouillé.';
          keyring.set(name, value);
          return null;
        },
        delete_secret: ({ name }) => {
          keyring.delete(name);
          return null;
        },
      },
    });
    await page.goto(served.url);
    await page.locator('.app').waitFor();
  });
  after(async () => {
    await page?.close();
    await served?.close();
  });

  it('connects with the sync form once "Appliquer" is pressed, the password kept in the keyring only', async () => {
    const dialog = await openSettings(page);
    await dialog.getByRole('tab', { name: 'Synchronisation' }).click();
    assert.deepEqual(await tabsOf(dialog), ['Général', 'Apparence', 'Intelligence artificielle', '[Synchronisation]']);
    await dialog.getByText('Désactivée', { exact: true }).waitFor();
    assert.equal(await dialog.getByLabel('Adresse du serveur').isDisabled(), true, 'the boxes wait for the switch');

    await dialog.getByLabel('Activer la synchronisation').check();
    await dialog.getByLabel('Adresse du serveur').fill(served.url);
    await dialog.getByLabel("Nom d'utilisateur").fill(ACCOUNT.username);
    await dialog.getByLabel('Mot de passe').fill('pas le bon');
    await dialog.getByRole('button', { name: 'Appliquer' }).click();
    await dialog.getByText('Identifiants incorrects.', { exact: true }).waitFor();

    await dialog.getByLabel('Mot de passe').fill(ACCOUNT.password);
    await dialog.getByRole('button', { name: 'Appliquer' }).click();
    await dialog.getByText(CONNECTED, { exact: true }).waitFor();
    await page.locator('.sidebar .sync-dot.connected').waitFor();
    assert.equal(keyring.get('sync-password'), ACCOUNT.password);
    const stored = await page.evaluate(() => localStorage.getItem('orvanne.sync'));
    assert.deepEqual(JSON.parse(stored), { enabled: true, url: served.url, username: ACCOUNT.username });

    // Opened again, the form shows what was applied, the password read from the keyring.
    await dialog.getByRole('button', { name: 'Fermer' }).click();
    const again = await openSettings(page);
    await again.getByRole('tab', { name: 'Synchronisation' }).click();
    assert.equal(await again.getByLabel('Mot de passe').inputValue(), ACCOUNT.password);
    await again.getByRole('button', { name: 'Fermer' }).click();
    assert.equal(bridge.calls.some(({ cmd }) => cmd === 'delete_secret'), false, 'no secret was ever deleted');
  });

  it('tests the connection straight at the provider, and says when the keyring refuses the key', async () => {
    const dialog = await openSettings(page);
    await dialog.getByRole('tab', { name: 'Intelligence artificielle' }).click();
    await dialog.getByLabel("Activer l'assistant IA").check();
    await dialog.getByRole('button', { name: 'Claude Code', exact: true }).click();
    assert.equal(await dialog.getByLabel(/^Chemin du binaire/).getAttribute('placeholder'), 'claude');

    await configureOpenAi(dialog);
    assert.equal(keyring.get('ai-api-key.openai'), 'sk-essai');
    for (const [name, handle, expected] of ANSWERS) {
      peer.handle = handle;
      assert.deepEqual(await testConnection(dialog), expected, name);
      assert.equal(peer.posts().at(-1).path, '/v1/chat/completions');
    }

    refuseKeys = true;
    await dialog.getByLabel('Clé API').fill('sk-refusée');
    await dialog.getByText("La clé API n'a pas pu être enregistrée sur cet appareil : elle ne servira que jusqu'à la fermeture.").waitFor();
    refuseKeys = false;
    await dialog.getByLabel('Clé API').fill('sk-prise');
    await dialog.locator('.settings-error').waitFor({ state: 'detached' });
    assert.equal(keyring.get('ai-api-key.openai'), 'sk-prise');
    assert.deepEqual(errors, []);
  });
});
