// @vitest-environment jsdom
import { act, createElement as h } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { PANE_SIZES, applyStoredPaneWidths, clampPaneWidth, setPaneWidth } from './panes.js';
import { ResizeHandle } from './ResizeHandle.jsx';
import { mountForTest } from './test-mount.js';

const rootStyle = () => document.documentElement.style;

beforeEach(() => {
  localStorage.clear();
  rootStyle().removeProperty('--sidebar-width');
  rootStyle().removeProperty('--panel-width');
  document.documentElement.className = '';
});

afterEach(() => vi.restoreAllMocks());

describe('clampPaneWidth', () => {
  it.each([
    ['sidebar', 100, 280],
    ['sidebar', 312.6, 313],
    ['sidebar', 900, 560],
    ['panel', 200, 288],
    ['panel', 560.4, 560],
    ['sidebar', Number.NaN, 280],
    ['panel', Infinity, 288],
    ['panel', '400', 288],
  ])('%s %s → %s', (kind, width, expected) => {
    expect(clampPaneWidth(kind, width)).toBe(expected);
  });
});

describe('setPaneWidth', () => {
  it('writes only bounded whole pixels, and nothing for an unknown pane', () => {
    setPaneWidth('sidebar', Number.NaN);
    setPaneWidth('panel', 1000);
    setPaneWidth('toolbar', 300);
    expect(rootStyle().getPropertyValue('--sidebar-width')).toBe('280px');
    expect(rootStyle().getPropertyValue('--panel-width')).toBe('560px');
    expect(rootStyle().getPropertyValue('--toolbar-width')).toBe('');
  });
});

describe('applyStoredPaneWidths', () => {
  it.each([
    ['312', '312px'],
    [' 300 ', '300px'],
    ['9999', '560px'],
    ['10', '280px'],
    ['0', ''],
    ['', ''],
    ['abc', ''],
    ['12px', ''],
    ['Infinity', ''],
    ['NaN', ''],
    [null, ''],
  ])('a stored sidebar width %j gives %j', (stored, expected) => {
    if (stored != null) localStorage.setItem('orvanne.sidebarWidth', stored);
    applyStoredPaneWidths();
    expect(rootStyle().getPropertyValue('--sidebar-width')).toBe(expected);
  });

  it('applies both panes, each from its own key', () => {
    localStorage.setItem('orvanne.sidebarWidth', '333');
    localStorage.setItem('orvanne.panelWidth', '420');
    applyStoredPaneWidths();
    expect(rootStyle().getPropertyValue('--sidebar-width')).toBe('333px');
    expect(rootStyle().getPropertyValue('--panel-width')).toBe('420px');
  });

  it('ignores a storage that cannot be read', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('blocked');
    });
    expect(() => applyStoredPaneWidths()).not.toThrow();
    expect(rootStyle().getPropertyValue('--sidebar-width')).toBe('');
  });
});

describe('ResizeHandle', () => {
  let mounted;

  function renderHandle(kind) {
    mounted = mountForTest(h(ResizeHandle, { kind }));
    return mounted.container.firstChild;
  }

  afterEach(() => mounted?.unmount());

  function pointer(target, type, clientX, button = 0) {
    act(() => target.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true, clientX, button })));
  }

  it.each([
    ['sidebar', 'Redimensionner la barre latérale'],
    ['panel', 'Redimensionner le panneau de droite'],
  ])('labels the %s handle', (kind, label) => {
    const handle = renderHandle(kind);
    expect(handle.className).toBe(`resize-handle resize-handle-${kind}`);
    expect(handle.getAttribute('role')).toBe('separator');
    expect(handle.getAttribute('aria-orientation')).toBe('vertical');
    expect(handle.getAttribute('aria-label')).toBe(label);
    expect(handle.title).toBe('Glisser pour redimensionner — double-clic : taille d’origine');
  });

  it.each([
    // kind, start width, pointer moves, expected width
    ['sidebar', '300px', [100, 140], 340],
    ['sidebar', '300px', [100, 900], 560],
    ['panel', '300px', [500, 450], 350],
    ['panel', '300px', [500, 520, 900], 288],
    ['sidebar', 'nonsense', [100, 120], 300],
  ])('drags the %s from %s by %j to %s px and stores it', (kind, start, xs, expected) => {
    rootStyle().setProperty(PANE_SIZES[kind].cssVar, start);
    const handle = renderHandle(kind);
    const [first, ...moves] = xs;
    pointer(handle, 'pointerdown', first);
    expect(document.documentElement.classList.contains('is-resizing')).toBe(true);
    for (const x of moves) pointer(handle, 'pointermove', x);
    expect(rootStyle().getPropertyValue(PANE_SIZES[kind].cssVar)).toBe(`${expected}px`);
    expect(localStorage.getItem(PANE_SIZES[kind].storageKey)).toBeNull();
    pointer(handle, 'pointerup', xs.at(-1));
    expect(document.documentElement.classList.contains('is-resizing')).toBe(false);
    expect(localStorage.getItem(PANE_SIZES[kind].storageKey)).toBe(String(expected));
  });

  it('ignores other buttons and moves without a press', () => {
    rootStyle().setProperty('--sidebar-width', '300px');
    const handle = renderHandle('sidebar');
    pointer(handle, 'pointerdown', 100, 2);
    pointer(handle, 'pointermove', 200);
    pointer(handle, 'pointerup', 200);
    expect(document.documentElement.classList.contains('is-resizing')).toBe(false);
    expect(rootStyle().getPropertyValue('--sidebar-width')).toBe('300px');
    expect(localStorage.getItem('orvanne.sidebarWidth')).toBeNull();
  });

  it('ends a cancelled drag like a release', () => {
    const handle = renderHandle('panel');
    pointer(handle, 'pointerdown', 500);
    pointer(handle, 'pointermove', 400);
    pointer(handle, 'pointercancel', 400);
    expect(document.documentElement.classList.contains('is-resizing')).toBe(false);
    expect(localStorage.getItem('orvanne.panelWidth')).toBe('388');
  });

  it('goes back to the original width on a double click and forgets the stored one', () => {
    localStorage.setItem('orvanne.panelWidth', '444');
    rootStyle().setProperty('--panel-width', '444px');
    const handle = renderHandle('panel');
    act(() => handle.dispatchEvent(new MouseEvent('dblclick', { bubbles: true })));
    expect(rootStyle().getPropertyValue('--panel-width')).toBe('288px');
    expect(localStorage.getItem('orvanne.panelWidth')).toBeNull();
  });

  it('keeps the drag working when the width cannot be stored', () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('full');
    });
    const handle = renderHandle('sidebar');
    pointer(handle, 'pointerdown', 0);
    pointer(handle, 'pointermove', 20);
    expect(() => pointer(handle, 'pointerup', 20)).not.toThrow();
    expect(rootStyle().getPropertyValue('--sidebar-width')).toBe('300px');
  });

  it('takes the window out of resize mode when the handle disappears mid-drag', () => {
    const handle = renderHandle('sidebar');
    pointer(handle, 'pointerdown', 0);
    mounted.unmount();
    expect(document.documentElement.classList.contains('is-resizing')).toBe(false);
  });
});
