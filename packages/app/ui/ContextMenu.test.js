// @vitest-environment jsdom
import { act, createElement as h } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ContextMenu, fitMenuPosition } from './ContextMenu.jsx';
import { mountForTest } from './test-mount.js';

let mounted;

function render(props) {
  mounted = mountForTest(h(ContextMenu, props));
  return document.querySelector('.menu');
}

afterEach(() => {
  mounted?.unmount();
  vi.restoreAllMocks();
});

describe('fitMenuPosition', () => {
  const viewport = { viewportWidth: 1000, viewportHeight: 700 };
  it.each([
    ['fits as it is', { x: 100, y: 100, width: 210, height: 120 }, { left: 100, top: 100 }],
    ['30 px from the right edge', { x: 970, y: 100, width: 210, height: 120 }, { left: 782, top: 100 }],
    ['past the bottom edge', { x: 100, y: 650, width: 210, height: 120 }, { left: 100, top: 572 }],
    ['past both edges', { x: 990, y: 690, width: 210, height: 120 }, { left: 782, top: 572 }],
    ['wider than the window', { x: 50, y: 10, width: 1200, height: 800 }, { left: 8, top: 8 }],
  ])('%s', (_, box, expected) => {
    expect(fitMenuPosition({ ...box, ...viewport })).toEqual(expected);
  });
});

describe('ContextMenu', () => {
  it('draws its rows into the document body at the pointer', () => {
    const icon = h('svg', { 'data-testid': 'icon' });
    const menu = render({
      x: 40,
      y: 60,
      onClose: () => {},
      items: [
        { label: 'Renommer', icon },
        { separator: true, label: 'ignoré' },
        { label: 'Supprimer', danger: true },
      ],
    });
    expect(menu.parentElement).toBe(document.body);
    expect(mounted.container.contains(menu)).toBe(false);
    expect(menu.getAttribute('role')).toBe('menu');
    expect([menu.style.left, menu.style.top]).toEqual(['40px', '60px']);
    const rows = [...menu.children];
    expect(rows.map((row) => [row.tagName, row.className, row.getAttribute('role'), row.textContent])).toEqual([
      ['BUTTON', 'menu-item', 'menuitem', 'Renommer'],
      ['DIV', 'menu-sep', 'separator', ''],
      ['BUTTON', 'menu-item danger', 'menuitem', 'Supprimer'],
    ]);
    expect(rows[0].querySelector('.menu-icon [data-testid=icon]')).not.toBeNull();
    expect(rows[2].querySelector('.menu-icon')).toBeNull();
  });

  it('moves inside the window when opened near its right edge', () => {
    vi.spyOn(window, 'innerWidth', 'get').mockReturnValue(1000);
    vi.spyOn(window, 'innerHeight', 'get').mockReturnValue(800);
    vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function rect() {
      const left = parseFloat(this.style.left) || 0;
      const top = parseFloat(this.style.top) || 0;
      return { left, top, width: 210, height: 100, right: left + 210, bottom: top + 100, x: left, y: top };
    });
    const menu = render({ x: 970, y: 50, onClose: () => {}, items: [{ label: 'Ouvrir' }] });
    expect([menu.style.left, menu.style.top]).toEqual(['782px', '50px']);
  });

  it('closes first, then runs the row action; a row without action only closes', () => {
    const calls = [];
    const onClose = () => calls.push('close');
    const menu = render({
      x: 0,
      y: 0,
      onClose,
      items: [{ label: 'Action', onClick: () => calls.push('action') }, { label: 'Rien' }],
    });
    act(() => menu.children[0].click());
    expect(calls).toEqual(['close', 'action']);
    act(() => menu.children[1].click());
    expect(calls).toEqual(['close', 'action', 'close']);
  });

  it('closes on a press outside, before that element reacts, which still gets the press', () => {
    const calls = [];
    const other = document.createElement('button');
    document.body.append(other);
    other.addEventListener('pointerdown', () => calls.push('row'));
    const menu = render({ x: 0, y: 0, onClose: () => calls.push('close'), items: [{ label: 'A' }] });

    act(() => menu.children[0].dispatchEvent(new MouseEvent('pointerdown', { bubbles: true })));
    expect(calls).toEqual([]);

    act(() => other.dispatchEvent(new MouseEvent('pointerdown', { bubbles: true })));
    expect(calls).toEqual(['close', 'row']);
    other.remove();
  });

  it('closes on Escape and stops listening once it is gone', () => {
    const onClose = vi.fn();
    render({ x: 0, y: 0, onClose, items: [{ label: 'A' }] });
    act(() => document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter' })));
    expect(onClose).not.toHaveBeenCalled();
    act(() => document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })));
    expect(onClose).toHaveBeenCalledTimes(1);

    mounted.unmount();
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    document.body.dispatchEvent(new MouseEvent('pointerdown', { bubbles: true }));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(document.querySelector('.menu')).toBeNull();
  });

  describe('from the keyboard', () => {
    const ITEMS = [
      { label: 'Ouvrir' },
      { label: 'Grisé', disabled: true },
      { separator: true },
      { label: 'Renommer' },
      { label: 'Supprimer', danger: true },
    ];
    const key = (target, name) =>
      act(() => target.dispatchEvent(new KeyboardEvent('keydown', { key: name, bubbles: true, cancelable: true })));
    let row;
    afterEach(() => row?.remove());

    /** Opens the menu from a focused row, as Shift+F10 does. */
    function openFromRow(onClose = () => {}) {
      row = document.createElement('button');
      document.body.append(row);
      row.focus();
      return render({ x: 0, y: 0, onClose, items: ITEMS });
    }

    it('puts the focus on the first item and moves it over the enabled items only', () => {
      openFromRow();
      const focused = () => document.activeElement.textContent;
      expect(focused()).toBe('Ouvrir');
      const moves = [
        ['ArrowDown', 'Renommer'],
        ['ArrowDown', 'Supprimer'],
        ['ArrowDown', 'Ouvrir'],
        ['ArrowUp', 'Supprimer'],
        ['Home', 'Ouvrir'],
        ['End', 'Supprimer'],
        ['ArrowUp', 'Renommer'],
        ['ArrowUp', 'Ouvrir'],
      ];
      for (const [name, expected] of moves) {
        key(document.activeElement, name);
        expect([name, focused()]).toEqual([name, expected]);
      }
    });

    it('closes on Escape once and gives the focus back to the row', () => {
      const onClose = vi.fn();
      openFromRow(onClose);
      key(document.activeElement, 'ArrowDown');
      key(document.activeElement, 'Escape');
      expect(onClose).toHaveBeenCalledTimes(1);
      expect(document.activeElement).toBe(row);
    });

    it('gives the focus back to the row when Tab leaves it or an item runs', () => {
      const onClose = vi.fn();
      openFromRow(onClose);
      key(document.activeElement, 'Tab');
      expect([onClose.mock.calls.length, document.activeElement]).toEqual([1, row]);
      mounted.unmount();

      const calls = [];
      openFromRow(() => calls.push(['close', document.activeElement === row]));
      act(() => document.activeElement.click());
      expect(calls).toEqual([['close', true]]);
    });
  });
});
