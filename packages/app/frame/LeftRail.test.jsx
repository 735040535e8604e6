// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { LeftRail } from './LeftRail.jsx';
import { mountForTest } from '../ui/test-mount.js';

let mounted;
afterEach(() => {
  mounted?.unmount();
  vi.unstubAllGlobals();
});

function render(props = {}) {
  const handlers = { onSelectView: vi.fn(), onOpenSettings: vi.fn(), onOpenVexlo: vi.fn() };
  mounted = mountForTest(<LeftRail view="notes" {...handlers} {...props} />);
  return handlers;
}

const rail = () => document.querySelector('nav.left-rail');
const buttons = () => [...rail().querySelectorAll('button.rail-btn')];

describe('LeftRail', () => {
  it.each([
    ['MacIntel', 'Vue graphe (⇧⌘G)', "Vexlo — IA d'exploitation du homelab (⇧⌘J · Ctrl+Maj+J)"],
    ['Linux x86_64', 'Vue graphe (Ctrl+Maj+G)', "Vexlo — IA d'exploitation du homelab (Ctrl+Maj+J)"],
  ])('lists the five views, then the assistant service and the settings, the current view marked (platform %s)', (platform, graphTitle, vexloTitle) => {
    vi.stubGlobal('navigator', { platform, userAgent: '' });
    render({ view: 'kanban' });
    expect(rail().getAttribute('aria-label')).toBe('Navigation principale');
    expect(buttons().map((b) => [b.getAttribute('aria-label'), b.title, b.className, b.getAttribute('aria-current')])).toEqual([
      ['Accueil', 'Accueil', 'rail-btn', 'false'],
      ['Notes', 'Notes', 'rail-btn', 'false'],
      ['Tableaux Kanban', 'Tableaux Kanban', 'rail-btn active', 'true'],
      ['Diagramme de Gantt', 'Diagramme de Gantt', 'rail-btn', 'false'],
      ['Vue graphe', graphTitle, 'rail-btn', 'false'],
      ['Ouvrir Vexlo', vexloTitle, 'rail-btn', null],
      ['Réglages', 'Réglages', 'rail-btn', null],
      ['Se déconnecter', 'Se déconnecter', 'rail-btn', null],
    ]);
    expect(rail().querySelector('.spacer').nextElementSibling.getAttribute('aria-label')).toBe('Ouvrir Vexlo');
  });

  it('marks no view for an unknown view id', () => {
    render({ view: 'ailleurs' });
    expect(rail().querySelectorAll('[aria-current="true"]')).toHaveLength(0);
  });

  it('shows the logo mark first by default and hides it on request', () => {
    render();
    expect(rail().firstElementChild.className).toBe('left-rail-brand');
    expect(rail().firstElementChild.title).toBe('Orvanne Notes');
    mounted.unmount();
    render({ showBrand: false });
    expect(rail().querySelector('.left-rail-brand')).toBeNull();
  });

  it('calls back with the chosen view, for the settings and for the assistant service', () => {
    const handlers = render();
    const [home, , , gantt, graph, vexlo, settings] = buttons();
    act(() => {
      home.click();
      gantt.click();
      graph.click();
      vexlo.click();
      settings.click();
    });
    expect(handlers.onSelectView.mock.calls).toEqual([['home'], ['gantt'], ['graph']]);
    expect(handlers.onOpenVexlo).toHaveBeenCalledTimes(1);
    expect(handlers.onOpenSettings).toHaveBeenCalledTimes(1);
  });

  it('has no sign-out button inside the desktop shell', async () => {
    vi.resetModules();
    window.__ORVANNE_BRIDGE__ = {};
    try {
      const { LeftRail: DesktopRail } = await import('./LeftRail.jsx');
      mounted = mountForTest(<DesktopRail view="notes" onSelectView={vi.fn()} onOpenSettings={vi.fn()} onOpenVexlo={vi.fn()} />);
      expect(buttons().map((b) => b.getAttribute('aria-label'))).not.toContain('Se déconnecter');
      expect(buttons().at(-1).getAttribute('aria-label')).toBe('Réglages');
    } finally {
      delete window.__ORVANNE_BRIDGE__;
    }
  });
});
