// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clearWorkspace, addNote } from '../../workspace/notes/test-fixture.js';
import { CommandPalette } from './CommandPalette.jsx';
import { mountForTest } from '../../ui/test-mount.js';

let mounted;
beforeEach(() => {
  clearWorkspace();
  Element.prototype.scrollIntoView = vi.fn();
});
afterEach(() => mounted?.unmount());

const cmd = (id, label, shortcut) => ({ id, label, icon: null, shortcut, run: vi.fn() });

function open(commands) {
  const calls = [];
  const onClose = vi.fn(() => calls.push('close'));
  const onOpenNote = vi.fn((id) => calls.push(`open ${id}`));
  for (const c of commands) c.run.mockImplementation(() => calls.push(`run ${c.id}`));
  mounted = mountForTest(<CommandPalette commands={commands} onOpenNote={onOpenNote} onClose={onClose} />);
  return { calls, onClose, onOpenNote };
}

const field = () => document.querySelector('.palette-input input');
const rows = () => [...document.querySelectorAll('.palette-row')];
const selectedLabel = () => document.querySelector('.palette-row.selected .palette-label')?.textContent;

function type(text) {
  const input = field();
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
  act(() => {
    setter.call(input, text);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

function key(name) {
  const event = new KeyboardEvent('keydown', { key: name, bubbles: true, cancelable: true });
  act(() => field().dispatchEvent(event));
  return event;
}

const COMMANDS = () => [cmd('a', 'Alpha', '⌘A'), cmd('b', 'Bêta'), cmd('c', 'Gamma')];

describe('CommandPalette', () => {
  it('opens focused on an empty query with the first row selected, and shows the layout', () => {
    open(COMMANDS());
    const dialog = document.querySelector('.modal-backdrop > .palette');
    expect(dialog.getAttribute('role')).toBe('dialog');
    expect(dialog.getAttribute('aria-label')).toBe('Palette de commandes');
    expect(document.activeElement).toBe(field());
    expect(field().placeholder).toBe('Chercher une note ou une commande…');
    expect(document.querySelector('.palette-input kbd').textContent).toBe('esc');
    expect(rows().map((r) => r.querySelector('.palette-label').textContent)).toEqual(['Alpha', 'Bêta', 'Gamma']);
    expect(rows()[0].querySelector('kbd').textContent).toBe('⌘A');
    expect(rows()[1].querySelector('kbd')).toBeNull();
    expect(selectedLabel()).toBe('Alpha');
  });

  it('moves the selection with the arrows within the list, scrolling it into view', () => {
    open(COMMANDS());
    expect(key('ArrowUp').defaultPrevented).toBe(true);
    expect(selectedLabel()).toBe('Alpha');
    key('ArrowDown');
    key('ArrowDown');
    expect(key('ArrowDown').defaultPrevented).toBe(true);
    expect(selectedLabel()).toBe('Gamma');
    expect(Element.prototype.scrollIntoView).toHaveBeenLastCalledWith({ block: 'nearest' });
    type('a');
    expect(selectedLabel()).toBe('Alpha');
  });

  it('closes before running the row chosen by Enter or a click', () => {
    const commands = COMMANDS();
    const first = open(commands);
    key('ArrowDown');
    expect(key('Enter').defaultPrevented).toBe(true);
    expect(first.calls).toEqual(['close', 'run b']);
    mounted.unmount();

    const second = open(COMMANDS());
    act(() => rows()[2].click());
    expect(second.calls).toEqual(['close', 'run c']);
  });

  it('opens a note row through onOpenNote', () => {
    const id = addNote('Réunion', '', { updatedAt: 1 });
    const { calls } = open([]);
    type('réu');
    expect(rows().map((r) => r.textContent)).toEqual(['Réunion']);
    key('Enter');
    expect(calls).toEqual(['close', `open ${id}`]);
  });

  it('selects a row under the moving mouse', () => {
    open(COMMANDS());
    act(() => rows()[1].dispatchEvent(new MouseEvent('mousemove', { bubbles: true })));
    expect(selectedLabel()).toBe('Bêta');
  });

  it('says "Aucun résultat." when nothing matches, and Enter then does nothing', () => {
    const { calls } = open(COMMANDS());
    type('zzz');
    expect(document.querySelector('.palette-list .empty-hint').textContent).toBe('Aucun résultat.');
    key('Enter');
    expect(calls).toEqual([]);
  });

  it('closes on Escape and on a click of the backdrop, not on one inside the box', () => {
    const { onClose } = open(COMMANDS());
    act(() => document.querySelector('.palette-input').click());
    expect(onClose).not.toHaveBeenCalled();
    act(() => document.querySelector('.modal-backdrop').click());
    expect(onClose).toHaveBeenCalledTimes(1);
    key('Escape');
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['starts in the field and ends on the backdrop', () => field(), false],
    ['starts on a row and ends on the backdrop', () => rows()[0], false],
    ['starts and ends on the backdrop', () => document.querySelector('.modal-backdrop'), true],
  ])('a press that %s closes the palette only when it starts on the backdrop', (_, pressed, closes) => {
    const { onClose } = open(COMMANDS());
    type('al');
    const backdrop = document.querySelector('.modal-backdrop');
    act(() => {
      pressed().dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
      backdrop.dispatchEvent(new MouseEvent('mouseup', { bubbles: true }));
      // The browser clicks the nearest element holding both ends of the press: the backdrop.
      backdrop.dispatchEvent(new MouseEvent('click', { bubbles: true }));
    });
    expect(onClose).toHaveBeenCalledTimes(closes ? 1 : 0);
    expect(field().value).toBe('al');
  });

  it('closes on Escape wherever the focus is in the box, and keeps Tab inside it', () => {
    const { onClose } = open(COMMANDS());
    const last = rows().at(-1);
    act(() => last.focus());
    const tab = new KeyboardEvent('keydown', { key: 'Tab', bubbles: true, cancelable: true });
    act(() => last.dispatchEvent(tab));
    expect(tab.defaultPrevented).toBe(true);
    expect(document.activeElement).toBe(field());
    act(() => rows()[0].focus());
    act(() => rows()[0].dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })));
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
