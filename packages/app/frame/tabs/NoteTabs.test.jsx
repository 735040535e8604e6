// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { NoteTabs } from './NoteTabs.jsx';
import { mountForTest } from '../../ui/test-mount.js';

let mounted;
afterEach(() => mounted?.unmount());

function render(tabs, active = 0) {
  const handlers = { onSelect: vi.fn(), onClose: vi.fn(), onAdd: vi.fn() };
  mounted = mountForTest(<NoteTabs tabs={tabs} active={active} {...handlers} />);
  return { handlers, tabs: [...document.querySelectorAll('.note-tab')] };
}

describe('NoteTabs', () => {
  it('labels note, untitled and empty tabs and marks the active and empty ones', () => {
    const { tabs } = render(
      [
        { noteId: 'a', title: 'Plan', icon: '🚀' },
        { noteId: 'b', title: '' },
        { noteId: null, title: '' },
      ],
      1,
    );
    expect(document.querySelector('.note-tabs').getAttribute('aria-label')).toBe('Onglets de notes');
    expect(tabs.map((t) => [t.className, t.title, t.getAttribute('aria-selected')])).toEqual([
      ['note-tab', 'Plan', 'false'],
      ['note-tab active', 'Sans titre', 'true'],
      ['note-tab empty', 'Nouvel onglet', 'false'],
    ]);
    expect(tabs[0].querySelector('.note-tab-icon')?.textContent).toBe('🚀');
    expect(tabs[1].querySelector('.note-icon')).toBeNull();
  });

  it('shows no icon for a catalogue value it does not know, and keeps the title', () => {
    const { tabs } = render([{ noteId: 'a', title: 'Plan', icon: 'lucide:Inconnue:vert' }]);
    expect(tabs[0].querySelector('.note-icon')).toBeNull();
    expect(tabs[0].querySelector('.note-tab-title').textContent).toBe('Plan');
  });

  it('selects on click, closes on the close button without selecting, and on a middle press', () => {
    const { handlers, tabs } = render([{ noteId: 'a', title: 'A' }, { noteId: 'b', title: 'B' }]);
    tabs[1].click();
    tabs[0].querySelector('.note-tab-close').click();
    const middle = new MouseEvent('mousedown', { button: 1, bubbles: true, cancelable: true });
    tabs[1].dispatchEvent(middle);
    document.querySelector('.note-tabs-add').click();
    expect(handlers.onSelect.mock.calls).toEqual([[1]]);
    expect(handlers.onClose.mock.calls).toEqual([[0], [1]]);
    expect(middle.defaultPrevented).toBe(true);
    expect(handlers.onAdd).toHaveBeenCalledTimes(1);
  });

  it('is one stop for Tab holding only tabs; the arrows, Home and End select, Enter selects, Delete closes', () => {
    const { handlers, tabs } = render([{ noteId: 'a', title: 'A' }, { noteId: 'b', title: 'B' }, { noteId: 'c', title: 'C' }], 1);
    const strip = document.querySelector('.note-tabs');
    expect([...strip.children].map((child) => child.getAttribute('role'))).toEqual(['tab', 'tab', 'tab']);
    expect(tabs.map((tab) => tab.tabIndex)).toEqual([-1, 0, -1]);
    expect(strip.querySelector('button')).toBeNull();
    expect(tabs[1].querySelector('.note-tab-close').getAttribute('aria-hidden')).toBe('true');

    const press = (tab, key) => {
      const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
      act(() => tab.dispatchEvent(event));
      return event.defaultPrevented;
    };
    const presses = [
      [1, 'ArrowRight'],
      [1, 'ArrowLeft'],
      [0, 'ArrowLeft'],
      [2, 'ArrowRight'],
      [1, 'Home'],
      [1, 'End'],
      [0, 'Enter'],
    ];
    expect(presses.map(([at, key]) => press(tabs[at], key))).toEqual(presses.map(() => true));
    expect(handlers.onSelect.mock.calls.flat()).toEqual([2, 0, 2, 0, 0, 2, 0]);
    expect(press(tabs[2], 'Delete')).toBe(true);
    expect(handlers.onClose.mock.calls).toEqual([[2]]);
    expect(press(tabs[0], 'a')).toBe(false);
  });
});
