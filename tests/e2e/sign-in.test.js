import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startServer } from '../../scripts/server/server.js';
import { DIST, launchBrowser } from './support/browser.js';
import { startAuthPeer } from './support/auth-peer.js';

const ACCOUNT = { username: 'ana', password: 'mot de passe 1' };
const FOOT = 'Suite Orvanne Homelab · vos notes, chiffrées chez vous.';

// One after another: the pages share a cookie jar, and cookies do not tell the servers' ports apart.
describe('web sign-in gate', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  async function open(url) {
    const page = await browser.context.newPage();
    const errors = [];
    page.on('pageerror', (err) => errors.push(err));
    await page.goto(url);
    return { page, errors };
  }

  async function withServer(options, body) {
    const served = await startServer({ root: DIST, port: 0, ...options });
    try {
      await body(served);
    } finally {
      await served.close();
    }
  }

  const submit = (page) => page.getByRole('button', { name: 'Se connecter' });
  async function fill(page, username, password) {
    await page.getByLabel("Nom d'utilisateur").fill(username);
    await page.getByLabel('Mot de passe').fill(password);
  }

  it('shows the form with focus in the user name, refuses a wrong password with the server\'s text, then signs in and syncs', async () => {
    await withServer({ account: ACCOUNT }, async (served) => {
      const { page, errors } = await open(served.url);
      await page.locator('.login-form').waitFor();
      assert.equal(await page.locator('.login-foot').textContent(), FOOT);
      assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('autocomplete')), 'username');
      assert.equal(await submit(page).isDisabled(), true, 'both boxes are empty');
      await page.getByLabel("Nom d'utilisateur").fill(ACCOUNT.username);
      await page.getByLabel('Mot de passe').press('Enter');
      assert.equal(await submit(page).isDisabled(), true, 'the password is empty');

      await page.getByLabel('Mot de passe').fill('faux');
      await submit(page).click();
      assert.equal(await page.getByRole('alert').textContent(), 'Identifiants incorrects.');

      await page.getByLabel('Mot de passe').fill(ACCOUNT.password);
      await submit(page).click();
      await page.locator('.app').waitFor();
      assert.equal(await page.locator('.login-form').count(), 0);
      await page.locator('.sidebar .sync-dot.connected[title="Synchronisé"]').waitFor();
      assert.deepEqual(errors, []);
      await page.close();
    });
  });

  it('sends one request for a double submission', async () => {
    await withServer({ account: ACCOUNT }, async (served) => {
      const { page } = await open(served.url);
      const logins = [];
      page.on('request', (request) => {
        if (new URL(request.url()).pathname === '/auth/login') logins.push(request);
      });
      await fill(page, ACCOUNT.username, ACCOUNT.password);
      await page.locator('.login-form').evaluate((form) => {
        form.requestSubmit();
        form.requestSubmit();
      });
      await page.locator('.app').waitFor();
      assert.equal(logins.length, 1);
      await page.close();
    });
  });

  it('shows the locked notice and no form when the server refuses sign-ins', async () => {
    await withServer({ account: ACCOUNT, loginEnabled: false }, async (served) => {
      const { page } = await open(served.url);
      await page.locator('.login-locked').waitFor();
      assert.equal(await page.locator('.login-locked strong').textContent(), 'Accès verrouillé');
      assert.equal(await page.locator('.login-locked p').textContent(), 'Les connexions sont désactivées pour le moment. Revenez plus tard.');
      assert.equal(await page.locator('.login-form').count(), 0);
      await page.close();
    });
  });

  const refusals = [
    ['a 401 without body', { status: 401 }, 'Échec (401)'],
    ['a 403 with its reason', { status: 403, body: { error: 'Compte suspendu' } }, 'Compte suspendu'],
    ['an object as the reason', { status: 500, body: { error: { message: 'x' } } }, 'Échec (500)'],
    ['an answer that is no JSON', { status: 502, body: '<html>Bad gateway</html>' }, 'Échec (502)'],
  ];
  for (const [name, answer, expected] of refusals) {
    it(`shows "${expected}" for ${name}`, async () => {
      const peer = await startAuthPeer({ '/auth/me': { status: 200, body: { authenticated: false, loginEnabled: true } }, '/auth/login': answer });
      try {
        const { page, errors } = await open(peer.url);
        await fill(page, 'ana', 'x');
        await submit(page).click();
        assert.equal(await page.getByRole('alert').textContent(), expected);
        assert.equal(await submit(page).isDisabled(), false, 'the form can be used again');
        assert.deepEqual(errors, []);
        await page.close();
      } finally {
        await peer.close();
      }
    });
  }

  it('says the session is not recognised when the server accepts the sign-in but then knows no session', async () => {
    const peer = await startAuthPeer({
      '/auth/me': { status: 200, body: { authenticated: false, loginEnabled: true } },
      '/auth/login': { status: 200, body: { user: 'ana', csrf: 'c' } },
    });
    try {
      const { page } = await open(peer.url);
      await fill(page, 'ana', 'x');
      await submit(page).click();
      await page.getByRole('alert').filter({ hasText: 'session' }).waitFor();
      assert.match(await page.getByRole('alert').textContent(), /ne reconnaît pas la session/);
      assert.equal(await page.locator('.login-locked').count(), 0);
      await page.close();
    } finally {
      await peer.close();
    }
  });

  it('signs out with the CSRF header, forgets the tab\'s secrets and this browser\'s notes, and reloads on the form', async () => {
    await withServer({ account: ACCOUNT }, async (served) => {
      const { page } = await open(served.url);
      await fill(page, ACCOUNT.username, ACCOUNT.password);
      await submit(page).click();
      await page.locator('.app').waitFor();
      await page.evaluate(() => sessionStorage.setItem('orvanne.secret.sync-password', 'secret'));
      const csrf = await page.evaluate(async () => (await (await fetch('/auth/me')).json()).csrf);

      const logout = page.waitForRequest((request) => new URL(request.url()).pathname === '/auth/logout');
      await page.getByRole('button', { name: 'Se déconnecter' }).click();
      assert.equal((await logout).headers()['x-csrf-token'], csrf);
      await page.locator('.login-form').waitFor();

      assert.equal(await page.evaluate(() => sessionStorage.getItem('orvanne.secret.sync-password')), null);
      const stored = await page.evaluate(
        () =>
          new Promise((resolve, reject) => {
            const request = indexedDB.open('orvanne-notes-workspace');
            request.onerror = () => reject(request.error);
            request.onsuccess = () => {
              const db = request.result;
              if (!db.objectStoreNames.contains('updates')) return resolve(0);
              const count = db.transaction('updates').objectStore('updates').count();
              count.onsuccess = () => resolve(count.result);
            };
          }),
      );
      assert.equal(stored, 0, 'the previous account\'s notes are gone from this browser');
      assert.equal(await page.evaluate(async () => (await (await fetch('/auth/me')).json()).authenticated), false);
      await page.close();
    });
  });
});
