// @vitest-environment jsdom
import { act, createElement } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installDesktopBridge, removeDesktopBridge } from '../../workspace/mirror/desktop-bridge.fixture.js';
import { mountForTest } from '../../ui/test-mount.js';

let mounted;
beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
});
afterEach(() => {
  mounted?.unmount();
  mounted = null;
  removeDesktopBridge();
});

/**
 * A fresh page, inside the desktop program when `keyring` is given (its entries, `held` to answer
 * reads only when `release` is called, `refuse` to fail every write), with the dialog open.
 */
async function openDialog({ initialTab, keyring, held = false, refuse = false } = {}) {
  vi.resetModules();
  let release = () => {};
  let store = null;
  const writes = [];
  if (keyring) {
    store = new Map(Object.entries(keyring));
    const bridge = installDesktopBridge();
    const gate = held ? new Promise((resolve) => { release = resolve; }) : null;
    bridge.commands.get_secret = async ({ name }) => {
      await gate;
      return store.get(name) ?? null;
    };
    bridge.commands.set_secret = ({ name, value }) => {
      writes.push(`set ${name}`);
      if (refuse) throw 'The keyring is locked.';
      store.set(name, value);
    };
    bridge.commands.delete_secret = ({ name }) => {
      writes.push(`delete ${name}`);
      if (refuse) throw 'The keyring is locked.';
      store.delete(name);
    };
  }
  const { SettingsDialog } = await import('./SettingsDialog.jsx');
  const onClose = vi.fn();
  mounted = mountForTest(createElement(SettingsDialog, { initialTab, onClose }));
  const settle = () => act(async () => {
    release();
    const { startSecrets } = await import('../../workspace/sync/server-sync.js');
    await startSecrets();
  });
  if (!held) await settle();
  return { onClose, store, writes, release: settle };
}

const dialog = () => document.querySelector('.settings[role=dialog]');
const tabs = () => [...document.querySelectorAll('.settings-tabs [role=tab]')].map((t) => (t.classList.contains('active') ? `[${t.textContent}]` : t.textContent));
const shown = () => document.querySelector('.settings-body [role=tabpanel]:not([hidden])');
const byLabel = (caption) => [...shown().querySelectorAll('label.field')].find((l) => l.querySelector('span').textContent.startsWith(caption))?.querySelector('input');
const button = (text) => [...shown().querySelectorAll('button')].find((b) => b.textContent === text);
const click = (el) => act(() => el.click());

function type(input, text) {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
  act(() => {
    setter.call(input, text);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

describe('the settings dialog', () => {
  it.each([
    ['a plain web page', undefined, 'Compte'],
    ['the desktop program', {}, 'Synchronisation'],
  ])('in %s lists its four tabs and opens on "Apparence" by default', async (_name, keyring, last) => {
    await openDialog({ keyring });
    expect(dialog().getAttribute('aria-label')).toBe('Réglages');
    expect(tabs()).toEqual(['Général', '[Apparence]', 'Intelligence artificielle', last]);
    click(document.querySelectorAll('.settings-tabs [role=tab]')[3]);
    expect(tabs()[3]).toBe(`[${last}]`);
    expect(shown().textContent).toContain(last === 'Compte' ? 'Se déconnecter' : 'Appliquer');
  });

  it('is closed by its button and by a click of the backdrop, never by Escape or a press begun inside', async () => {
    const { onClose } = await openDialog({ initialTab: 'general' });
    act(() => dialog().dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })));
    const backdrop = document.querySelector('.modal-backdrop');
    act(() => {
      dialog().dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
      backdrop.dispatchEvent(new MouseEvent('click', { bubbles: true }));
    });
    expect(onClose).not.toHaveBeenCalled();
    act(() => {
      backdrop.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
      backdrop.dispatchEvent(new MouseEvent('click', { bubbles: true }));
    });
    click(document.querySelector('.settings-header button[aria-label="Fermer"]'));
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it('saves the display name on Enter, leaving the field, and a blank name falls back to the session name', async () => {
    await openDialog({ initialTab: 'general' });
    const field = byLabel('Nom affiché');
    expect(field.placeholder).toBe('Automatique');
    act(() => field.focus());
    type(field, '  Camille  ');
    act(() => field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true })));
    expect(localStorage.getItem('orvanne.user')).toBe('Camille');
    expect(document.activeElement).not.toBe(field);
    expect(field.value).toBe('Camille');
    type(field, '   ');
    act(() => field.dispatchEvent(new FocusEvent('focusout', { bubbles: true })));
    expect(localStorage.getItem('orvanne.user')).toBeNull();
  });

  it('applies each appearance choice and slider move at once', async () => {
    await openDialog();
    click(button('Sombre'));
    expect(document.documentElement.getAttribute('data-theme')).toBe('dark');
    type(byLabel('Taille du texte'), '20');
    expect(document.documentElement.style.getPropertyValue('--editor-font-size')).toBe('20px');
    expect(shown().textContent).toContain('Taille du texte 20 px');
    click(button('Masquer'));
    expect(JSON.parse(localStorage.getItem('orvanne.prefs'))).toMatchObject({ theme: 'dark', fontSize: 20, showMdExtension: false });
  });

  it('keeps every AI control but the first switch disabled while the assistant is off, and a provider brings its preset', async () => {
    await openDialog({ initialTab: 'ai' });
    const controls = () => [...shown().querySelectorAll('input, button')];
    expect(controls().filter((c) => !c.disabled).map((c) => c.closest('label')?.textContent ?? c.textContent)).toEqual(["Activer l'assistant IA"]);
    click(byLabel("Activer l'assistant IA"));
    click(button('Local'));
    type(byLabel('Modèle'), 'mistral');
    click(button('OpenAI'));
    expect([byLabel("Adresse de l'API").value, byLabel('Modèle').value]).toEqual(['https://api.openai.com/v1', 'gpt-4o-mini']);
    expect(byLabel('Modèle de transcription vocale')).toBeDefined();
    click(button('Claude (API)'));
    expect(byLabel('Modèle de transcription vocale')).toBeUndefined();
    expect(byLabel('Chemin du binaire')).toBeUndefined();
    click(button('Claude Code'));
    expect(byLabel('Chemin du binaire')).toBeUndefined();
    expect(JSON.parse(localStorage.getItem('orvanne.ai'))).toMatchObject({ enabled: true, provider: 'claude-code', model: '' });
  });

  it('shows the binary path for "Claude Code" inside the desktop program', async () => {
    localStorage.setItem('orvanne.ai', JSON.stringify({ enabled: true, provider: 'claude-code' }));
    await openDialog({ initialTab: 'ai', keyring: {} });
    expect(byLabel('Chemin du binaire').placeholder).toBe('claude');
  });
});

describe('the secret fields', () => {
  it('stay locked until the secrets are read, so that "Appliquer" never deletes the stored password', async () => {
    localStorage.setItem('orvanne.sync', JSON.stringify({ enabled: true, url: '', username: 'ana' }));
    localStorage.setItem('orvanne.ai', JSON.stringify({ enabled: true, provider: 'openai', apiKeyProvider: 'openai' }));
    const { store, writes, release } = await openDialog({ initialTab: 'sync', keyring: { 'sync-password': 'secret 1', 'ai-api-key': 'sk-1' }, held: true });
    expect([byLabel('Mot de passe').disabled, button('Appliquer').disabled]).toEqual([true, true]);
    expect(byLabel("Nom d'utilisateur").disabled).toBe(false);
    click(document.querySelectorAll('.settings-tabs [role=tab]')[2]);
    expect([byLabel('Clé API').disabled, button('Tester la connexion').disabled]).toEqual([true, true]);

    await release();
    expect(byLabel('Clé API').value).toBe('sk-1');
    click(document.querySelectorAll('.settings-tabs [role=tab]')[3]);
    expect(byLabel('Mot de passe').value).toBe('secret 1');
    await act(async () => button('Appliquer').click());
    await vi.waitFor(() => expect(writes).toEqual(['set sync-password']), { timeout: 60_000 });
    expect(store.get('sync-password')).toBe('secret 1');
    expect(shown().querySelector('.settings-error')).toBeNull();
  });

  it('say so when the credential store refuses the password or the key', async () => {
    await openDialog({ initialTab: 'sync', keyring: {}, refuse: true });
    click(byLabel('Activer la synchronisation'));
    type(byLabel('Mot de passe'), 'nouveau');
    await act(async () => button('Appliquer').click());
    await vi.waitFor(() => expect(shown().querySelector('.settings-error')?.textContent).toMatch(/^Réglages non enregistrés/), { timeout: 60_000 });

    click(document.querySelectorAll('.settings-tabs [role=tab]')[2]);
    click(byLabel("Activer l'assistant IA"));
    click(button('OpenAI'));
    await act(async () => type(byLabel('Clé API'), 'sk-refusée'));
    await vi.waitFor(() => expect(shown().querySelector('.settings-error')?.textContent).toMatch(/^La clé API n'a pas pu être enregistrée/), { timeout: 60_000 });
  });
});
