// @vitest-environment jsdom
import { act, createElement as h } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { DialogHost } from './DialogHost.jsx';
import { alertDialog, confirmDialog, promptDialog } from './dialogs.js';
import { mountForTest } from './test-mount.js';

let host;

function mountHost() {
  host = mountForTest(h(DialogHost));
}

function unmountHost() {
  host.unmount();
}

// Requests made inside act() so that the host renders them before the test looks.
function ask(fn, options) {
  let promise;
  act(() => {
    promise = fn(options);
  });
  return promise;
}

const card = () => document.querySelector('.dialog-card');
const buttons = () => [...card().querySelectorAll('.dialog-actions button')];
const field = () => card().querySelector('input');

function settled(promise) {
  const state = { done: false };
  promise.then((value) => Object.assign(state, { done: true, value }));
  return state;
}

const flush = () => act(async () => {});

function press(target, key) {
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
  act(() => target.dispatchEvent(event));
  return event;
}

describe('dialogs without a mounted host', () => {
  it.each([
    ['alert', alertDialog, undefined],
    ['confirm', confirmDialog, false],
    ['prompt', promptDialog, null],
  ])('a %s resolves at once with its cancel value', async (_, fn, expected) => {
    await expect(fn({ title: 'Sans hôte' })).resolves.toBe(expected);
    expect(document.querySelector('.dialog-card')).toBeNull();
  });
});

describe('DialogHost', () => {
  beforeEach(mountHost);
  afterEach(unmountHost);

  it('renders nothing while no request is queued', () => {
    expect(host.container.innerHTML).toBe('');
  });

  it.each([
    ['alert', alertDialog, {}, 'alertdialog', ['OK'], 'primary-btn', 'OK'],
    ['confirm', confirmDialog, {}, 'dialog', ['Annuler', 'Valider'], 'primary-btn', 'Valider'],
    ['confirm with danger', confirmDialog, { danger: true, confirmLabel: 'Supprimer' }, 'dialog', ['Annuler', 'Supprimer'], 'danger-btn', 'Annuler'],
    ['prompt', promptDialog, { confirmLabel: 'Renommer' }, 'dialog', ['Annuler', 'Renommer'], 'primary-btn', null],
  ])('lays out a %s and focuses the right control', (_, fn, extra, role, labels, submitClass, focused) => {
    ask(fn, { title: 'Titre', message: 'Un message', ...extra });
    const form = card();
    expect(form.tagName).toBe('FORM');
    expect(form.parentElement.className).toBe('modal-backdrop');
    expect(form.getAttribute('role')).toBe(role);
    expect(form.getAttribute('aria-modal')).toBe('true');
    expect(form.getAttribute('aria-label')).toBe('Titre');
    expect(form.querySelector('h3').textContent).toBe('Titre');
    expect(form.querySelector('p').textContent).toBe('Un message');
    expect(buttons().map((b) => b.textContent)).toEqual(labels);
    const submit = buttons().at(-1);
    expect(submit.type).toBe('submit');
    expect(submit.className).toBe(submitClass);
    if (labels.length > 1) expect(buttons()[0].className).toBe('ghost-btn');
    if (focused) expect(document.activeElement.textContent).toBe(focused);
    else expect(document.activeElement).toBe(field());
  });

  it('leaves out the message paragraph when there is none', () => {
    ask(alertDialog, { title: 'Seul' });
    expect(card().querySelector('p')).toBeNull();
  });

  it('answers Enter on the focused button: a danger confirm is cancelled, a plain one confirmed', async () => {
    const risky = ask(confirmDialog, { title: 'Supprimer ?', danger: true });
    act(() => document.activeElement.click());
    await expect(risky).resolves.toBe(false);

    const plain = ask(confirmDialog, { title: 'Continuer ?' });
    act(() => document.activeElement.click());
    await expect(plain).resolves.toBe(true);
  });

  it('shows two prompts one after the other, each with its own default selected', async () => {
    const first = ask(promptDialog, { title: 'Premier', defaultValue: 'alpha' });
    const second = ask(promptDialog, { title: 'Second', defaultValue: 'bêta', placeholder: 'Nom' });
    expect(document.querySelectorAll('.dialog-card')).toHaveLength(1);
    expect(card().getAttribute('aria-label')).toBe('Premier');
    expect([field().selectionStart, field().selectionEnd]).toEqual([0, 5]);

    const secondState = settled(second);
    act(() => card().requestSubmit());
    await expect(first).resolves.toBe('alpha');
    expect(secondState.done).toBe(false);

    expect(card().getAttribute('aria-label')).toBe('Second');
    expect(field().value).toBe('bêta');
    expect(field().placeholder).toBe('Nom');
    expect(document.activeElement).toBe(field());
    expect([field().selectionStart, field().selectionEnd]).toEqual([0, 4]);
    act(() => card().requestSubmit());
    await expect(second).resolves.toBe('bêta');
    expect(document.querySelector('.dialog-card')).toBeNull();
  });

  it('returns the typed text untrimmed, spaces included', async () => {
    const answer = ask(promptDialog, { title: 'Nom' });
    act(() => {
      const input = field();
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, '   ');
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    act(() => card().requestSubmit());
    await expect(answer).resolves.toBe('   ');
  });

  it('cancels on Escape inside the dialog without letting the key reach the page', async () => {
    const seenByPage = [];
    const onDocumentKey = (event) => seenByPage.push(event.key);
    document.addEventListener('keydown', onDocumentKey);
    try {
      const answer = ask(promptDialog, { title: 'Nom', defaultValue: 'x' });
      press(field(), 'Escape');
      await expect(answer).resolves.toBeNull();
      expect(seenByPage).toEqual([]);
    } finally {
      document.removeEventListener('keydown', onDocumentKey);
    }
  });

  describe('keeps the focus inside the open dialog', () => {
    // A button behind the backdrop, where a free Tab or a stray focus would land.
    let behind;
    beforeEach(() => {
      behind = document.createElement('button');
      behind.textContent = 'Derrière';
      document.body.append(behind);
    });
    afterEach(() => behind.remove());

    const stops = () => [field(), ...buttons()].filter(Boolean);
    const label = (el) => (el === field() ? 'champ' : el === card() ? 'carte' : el?.textContent);

    it.each([
      ['Tab on the last control wraps to the first', promptDialog, 'Valider', false, 'champ'],
      ['Shift+Tab on the first control wraps to the last', promptDialog, 'champ', true, 'Valider'],
      ['Tab on the only button of an alert stays on it', alertDialog, 'OK', false, 'OK'],
      ['Shift+Tab on the card itself goes to the last control', confirmDialog, 'carte', true, 'Valider'],
      ['Tab after the focus fell to the page comes back to the first control', confirmDialog, 'page', false, 'Annuler'],
    ])('%s', (_, fn, from, shiftKey, to) => {
      ask(fn, { title: 'Piège' });
      const start = from === 'page' ? document.body : [card(), ...stops()].find((el) => label(el) === from);
      act(() => (from === 'page' ? document.activeElement.blur() : start.focus()));
      expect(document.activeElement).toBe(start);
      const event = new KeyboardEvent('keydown', { key: 'Tab', shiftKey, bubbles: true, cancelable: true });
      act(() => start.dispatchEvent(event));
      expect(event.defaultPrevented).toBe(true);
      expect(label(document.activeElement)).toBe(to);
    });

    it('leaves a Tab between two inner controls to the browser', () => {
      ask(promptDialog, { title: 'Piège' });
      const event = press(field(), 'Tab');
      expect(event.defaultPrevented).toBe(false);
    });

    it('brings a focus that escapes back inside, where Escape still cancels', async () => {
      const answer = ask(promptDialog, { title: 'Piège', defaultValue: 'x' });
      act(() => behind.focus());
      expect(card().contains(document.activeElement)).toBe(true);
      press(document.activeElement, 'Escape');
      await expect(answer).resolves.toBeNull();
      act(() => behind.focus());
      expect(document.activeElement).toBe(behind);
    });
  });

  it('cancels on "Annuler"', async () => {
    const answer = ask(confirmDialog, { title: 'Continuer ?' });
    act(() => buttons()[0].click());
    await expect(answer).resolves.toBe(false);
  });

  it('cancels on a press on the backdrop, never on a press that starts inside the card', async () => {
    const answer = settled(ask(confirmDialog, { title: 'Continuer ?' }));
    act(() => {
      card().querySelector('h3').dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
      card().parentElement.dispatchEvent(new MouseEvent('mouseup', { bubbles: true }));
    });
    await flush();
    expect(answer.done).toBe(false);

    act(() => card().parentElement.dispatchEvent(new MouseEvent('mousedown', { bubbles: true })));
    await flush();
    expect(answer).toEqual({ done: true, value: false });
  });

  it('resolves requests in the order they were made', async () => {
    const order = [];
    const a = ask(alertDialog, { title: 'A' }).then(() => order.push('A'));
    const b = ask(confirmDialog, { title: 'B' }).then((v) => order.push(`B:${v}`));
    const c = ask(promptDialog, { title: 'C', defaultValue: 'c' }).then((v) => order.push(`C:${v}`));
    for (const title of ['A', 'B', 'C']) {
      expect(card().getAttribute('aria-label')).toBe(title);
      act(() => card().requestSubmit());
      await flush();
    }
    await Promise.all([a, b, c]);
    expect(order).toEqual(['A', 'B:true', 'C:c']);
  });

  it('answers a shown request only once, so a repeated submit never skips the next one', async () => {
    ask(confirmDialog, { title: 'Premier' });
    const second = settled(ask(confirmDialog, { title: 'Second' }));
    const firstForm = card();
    act(() => {
      firstForm.requestSubmit();
      firstForm.dispatchEvent(new Event('submit', { bubbles: true, cancelable: true }));
    });
    await flush();
    expect(second.done).toBe(false);
    expect(card().getAttribute('aria-label')).toBe('Second');
  });

  it('resolves every request still queued with its cancel value when the host goes away', async () => {
    const answers = [
      ask(promptDialog, { title: 'Affiché', defaultValue: 'texte' }),
      ask(confirmDialog, { title: 'En attente' }),
      ask(alertDialog, { title: 'En attente aussi' }),
      ask(promptDialog, { title: 'Dernier' }),
    ];
    unmountHost();
    await expect(Promise.all(answers)).resolves.toEqual([null, false, undefined, null]);
    // With the host gone, new requests are answered at once.
    await expect(confirmDialog({ title: 'Après' })).resolves.toBe(false);
  });
});
