// @vitest-environment jsdom
import { act, createElement as h } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { NoteIconPicker } from './NoteIconPicker.jsx';

globalThis.IS_REACT_ACT_ENVIRONMENT = true;

let root;
let host;

function open(value) {
  const onChange = vi.fn();
  const onClose = vi.fn();
  host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  act(() => root.render(h(NoteIconPicker, { value, onChange, onClose })));
  return { onChange, onClose, picker: host.querySelector('.note-icon-picker') };
}

afterEach(() => {
  act(() => root.unmount());
  host.remove();
});

const $ = (selector) => host.querySelector(selector);
const $$ = (selector) => [...host.querySelectorAll(selector)];
const click = (element) => act(() => element.dispatchEvent(new MouseEvent('click', { bubbles: true })));
const selectedTab = () => $('[role="tab"][aria-selected="true"]').textContent;
const selectedColour = () => $('.nip-color.is-on').getAttribute('aria-label');

function type(input, text) {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
  act(() => {
    setter.call(input, text);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

describe('NoteIconPicker', () => {
  it('opens as a labelled dialog on the icons tab with the search focused', () => {
    const { picker } = open(undefined);
    expect(picker.getAttribute('role')).toBe('dialog');
    expect(picker.getAttribute('aria-label')).toBe('Choisir une icône');
    expect(selectedTab()).toBe('Icônes');
    expect(document.activeElement).toBe($('.nip-search'));
    expect($('.nip-search').placeholder).toBe('Rechercher une icône…');
    expect($$('.nip-grid .nip-cell')).toHaveLength(82);
    expect($$('.nip-color')).toHaveLength(10);
    expect($('.nip-colors').getAttribute('aria-label')).toBe('Couleur');
    expect($('.nip-remove')).toBeNull();
  });

  it.each([
    ['lucide:Star:rouge', 'Icônes', 'rouge'],
    ['lucide:Star', 'Icônes', 'texte'],
    ['lucide:Star:bleu', 'Icônes', 'texte'],
    ['lucide:constructor:rouge', 'Icônes', 'texte'],
    ['lucide:__proto__:vert', 'Icônes', 'texte'],
  ])('opens on %s with tab %s and colour %s', (value, tab, colour) => {
    open(value);
    expect(selectedTab()).toBe(tab);
    expect(selectedColour()).toBe(colour);
    expect($('.nip-remove').textContent).toBe('Retirer');
  });

  it('opens on an emoji in the emojis tab, with texte as the colour', () => {
    open('🚀');
    expect(selectedTab()).toBe('Émojis');
    expect($$('.nip-group').map((g) => g.textContent)).toEqual(['Fréquents', 'Travail', 'Technique', 'Vie', 'Symboles']);
    expect($$('.nip-emoji')).toHaveLength(100);
    click($$('[role="tab"]')[0]);
    expect(selectedColour()).toBe('texte');
  });

  it('writes the picked icon in the chosen colour, then closes', () => {
    const { onChange, onClose } = open('lucide:Star:rouge');
    click($('.nip-color[aria-label="violet"]'));
    expect(onChange).not.toHaveBeenCalled();
    expect(selectedColour()).toBe('violet');
    expect($('.nip-grid').style.color).toBe('rgb(155, 140, 255)');
    click($('.nip-cell[title="Rocket"]'));
    expect(onChange).toHaveBeenCalledWith('lucide:Rocket:violet');
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('writes a picked emoji, then closes', () => {
    const { onChange, onClose } = open(undefined);
    click($$('[role="tab"]')[1]);
    click($$('.nip-emoji').find((cell) => cell.textContent === '🛠\uFE0F'));
    expect(onChange).toHaveBeenCalledWith('🛠\uFE0F');
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('removes the icon with Retirer', () => {
    const { onChange, onClose } = open('📝');
    click($('.nip-remove'));
    expect(onChange).toHaveBeenCalledWith(undefined);
    expect(onChange.mock.calls[0]).toHaveLength(1);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('filters by a query without accents and says when nothing matches', () => {
    open(undefined);
    type($('.nip-search'), 'reseau');
    expect($$('.nip-cell').map((c) => c.title)).toEqual(['Network', 'Router']);
    type($('.nip-search'), 'introuvable');
    expect($$('.nip-cell')).toHaveLength(0);
    expect($('.nip-empty').textContent).toBe('Aucune icône ne correspond.');
  });

  it('closes on Escape or a press outside without changing the value', () => {
    const { onChange, onClose } = open('lucide:Star:rouge');
    click($('.nip-color[aria-label="violet"]'));
    act(() => $('.nip-grid').dispatchEvent(new PointerEvent('pointerdown', { bubbles: true })));
    expect(onClose).not.toHaveBeenCalled();
    act(() => document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })));
    expect(onClose).toHaveBeenCalledTimes(1);
    act(() => document.body.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true })));
    expect(onClose).toHaveBeenCalledTimes(2);
    expect(onChange).not.toHaveBeenCalled();
  });
});
