// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setNoteContent, updateNote } from '../../workspace/notes/notes.js';
import { addNote, clearWorkspace } from '../../workspace/notes/test-fixture.js';
import { mountForTest } from '../../ui/test-mount.js';
import { GRAPH_CONTENT_DELAY_MS, GRAPH_FIT_DELAY_MS, GraphView } from './GraphView.jsx';

// Without a frame clock the layout's timer falls back to timeouts, which the tests advance.
vi.hoisted(() => {
  window.requestAnimationFrame = undefined;
});

const DRAWING = { left: 0, top: 0, width: 800, height: 600, right: 800, bottom: 600, x: 0, y: 0 };

let mounted;
let realRect;
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  clearWorkspace();
  realRect = Element.prototype.getBoundingClientRect;
  Element.prototype.getBoundingClientRect = function rect() {
    return this.classList?.contains('graph-svg') ? DRAWING : realRect.call(this);
  };
});
afterEach(() => {
  mounted?.unmount();
  Element.prototype.getBoundingClientRect = realRect;
  // The layout's timer waits for its pending frame before it can start again: let it come.
  vi.runOnlyPendingTimers();
  vi.useRealTimers();
});

const show = () => {
  mounted = mountForTest(<GraphView onOpenNote={() => {}} />);
  return mounted.container;
};
const stats = (box) => box.querySelector('.graph-stats').textContent;
const zoomGroup = (box) => box.querySelector('.graph-svg > g').getAttribute('transform');
/** The place of a node: the transform of the group holding its node group. */
const placeOf = (box, title) =>
  [...box.querySelectorAll('.graph-nodes .node')].find((node) => node.textContent === title).parentNode.getAttribute('transform');
/** Lets the layout run for a while, frame by frame as a page would. */
const runLayout = (ms) => {
  for (let t = 0; t < ms; t += 100) act(() => vi.advanceTimersByTime(100));
};
const toggleIsolated = (box) => act(() => box.querySelector('.graph-orphans input').click());

describe('GraphView content', () => {
  it('shows linked and isolated notes, and hides the isolated ones with the switch off', () => {
    addNote('Projet', 'Voir [[Plan]]');
    addNote('Plan');
    addNote('Seule');
    addNote('Vers archivée', '[[Ancienne]]');
    addNote('Ancienne', '', { archived: true });
    const box = show();
    expect(stats(box)).toBe('4 notes · 1 liens');
    toggleIsolated(box);
    expect(stats(box)).toBe('3 notes · 1 liens');
    expect([...box.querySelectorAll('.graph-nodes text')].map((t) => t.textContent)).toEqual(['Projet', 'Plan', 'Vers archivée']);
  });

  it('shows the empty text and keeps the zoom buttons without a note to show', () => {
    addNote('Seule');
    const box = show();
    toggleIsolated(box);
    expect(box.querySelector('.graph-empty').textContent).toBe(
      'Aucune note à afficher. Reliez vos notes avec la syntaxe [[Titre]] pour voir apparaître le graphe.',
    );
    expect(box.querySelector('.graph-svg')).toBeNull();
    expect(box.querySelectorAll('.graph-zoom button')).toHaveLength(3);
  });
});

describe('GraphView layout', () => {
  it('starts with the drawing centred on the layout', () => {
    addNote('Projet');
    expect(zoomGroup(show())).toBe('translate(400,300) scale(1)');
  });

  it('fits once, again after a refresh that came before the fit was due', () => {
    addNote('Projet');
    const box = show();
    act(() => vi.advanceTimersByTime(GRAPH_FIT_DELAY_MS - 100));
    act(() => addNote('Plan'));
    act(() => vi.advanceTimersByTime(GRAPH_FIT_DELAY_MS - 100));
    expect(zoomGroup(box)).toBe('translate(400,300) scale(1)');
    act(() => vi.advanceTimersByTime(100));
    expect(zoomGroup(box)).toMatch(/scale\(2\)$/);

    act(() => box.querySelector('[aria-label="Dézoomer"]').click());
    const afterZoom = zoomGroup(box);
    act(() => addNote('Troisième'));
    act(() => vi.advanceTimersByTime(GRAPH_FIT_DELAY_MS * 2));
    expect(zoomGroup(box)).toBe(afterZoom);
  });

  it('leaves the layout alone when a text changes without changing a title or a link, and moves on from the kept places otherwise', () => {
    const projet = addNote('Projet', 'Début');
    addNote('Plan');
    const box = show();
    const first = placeOf(box, 'Projet');
    runLayout(6_000);
    const settled = placeOf(box, 'Projet');
    expect(settled).not.toBe(first);
    act(() => setNoteContent(projet, 'Début et suite'));
    act(() => vi.advanceTimersByTime(GRAPH_CONTENT_DELAY_MS + 1_000));
    expect(placeOf(box, 'Projet')).toBe(settled);

    act(() => updateNote(projet, { title: 'Projet' }));
    act(() => setNoteContent(projet, 'Voir [[Plan]]'));
    act(() => vi.advanceTimersByTime(GRAPH_CONTENT_DELAY_MS));
    expect(stats(box)).toBe('2 notes · 1 liens');
    // Redrawn at once where it was: kept places, not a new layout from the centre.
    expect(placeOf(box, 'Projet')).toBe(settled);
  });

  it('draws the links as one path per class, following the nodes, those of the hovered node on top', () => {
    addNote('Projet', 'Voir [[Plan]]');
    addNote('Plan');
    addNote('Autre', '[[Seule]]');
    addNote('Seule');
    const box = show();
    const node = (title) => [...box.querySelectorAll('.graph-nodes .node')].find((group) => group.textContent === title);
    const paths = () => [...box.querySelectorAll('.graph-edges path')].map((path) => [path.getAttribute('class'), path.getAttribute('d').match(/M/g).length]);
    expect(paths()).toEqual([['edge', 2]]);

    runLayout(1_000);
    const [x, y] = placeOf(box, 'Projet').match(/^translate\((.+),(.+)\)$/).slice(1).map(Number);
    const start = box.querySelector('.graph-edges path').getAttribute('d').match(/^M(\S+) (\S+)L/).slice(1).map(Number);
    expect(start[0]).toBeCloseTo(x, 1);
    expect(start[1]).toBeCloseTo(y, 1);

    act(() => node('Projet').dispatchEvent(new MouseEvent('mouseover', { bubbles: true })));
    expect(paths()).toEqual([
      ['edge dimmed', 1],
      ['edge highlighted', 1],
    ]);
    act(() => node('Projet').dispatchEvent(new MouseEvent('mouseout', { bubbles: true, relatedTarget: box })));
    expect(paths()).toEqual([['edge', 2]]);
  });
});

describe('GraphView pointer', () => {
  const nodeOf = (box, title) => [...box.querySelectorAll('.graph-nodes .node')].find((group) => group.textContent === title);
  const hovered = (box) => [...box.querySelectorAll('.graph-nodes .node.hovered')].map((group) => group.textContent);

  it('follows the mouse from node to node, straight from one to the next and out to the background', () => {
    addNote('Projet', 'Voir [[Plan]]');
    addNote('Plan');
    addNote('Seule');
    const box = show();
    const circle = (title) => nodeOf(box, title).querySelector('circle');
    const svg = box.querySelector('.graph-svg');
    // As a browser does: "mouseout" on the element left, then "mouseover" on the one entered.
    const move = (from, to) =>
      act(() => {
        from.dispatchEvent(new MouseEvent('mouseout', { bubbles: true, relatedTarget: to }));
        to.dispatchEvent(new MouseEvent('mouseover', { bubbles: true, relatedTarget: from }));
      });
    move(svg, circle('Projet'));
    expect(hovered(box)).toEqual(['Projet']);
    move(circle('Projet'), circle('Seule'));
    expect(hovered(box)).toEqual(['Seule']);
    expect(nodeOf(box, 'Projet').getAttribute('class')).toBe('node dimmed');
    move(circle('Seule'), svg);
    expect(hovered(box)).toEqual([]);
  });

  it('opens the note of a node pressed and released without moving, and not on a press of another button', () => {
    const plan = addNote('Plan');
    addNote('Projet', 'Voir [[Plan]]');
    const opened = [];
    mounted = mountForTest(<GraphView onOpenNote={(id) => opened.push(id)} />);
    const circle = nodeOf(mounted.container, 'Plan').querySelector('circle');
    const press = (button) => {
      act(() => circle.dispatchEvent(new MouseEvent('pointerdown', { bubbles: true, button, clientX: 10, clientY: 10 })));
      act(() => window.dispatchEvent(new MouseEvent('pointerup', { clientX: 10, clientY: 10 })));
    };
    press(2);
    expect(opened).toEqual([]);
    press(0);
    expect(opened).toEqual([plan]);
  });
});
