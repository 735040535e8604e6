import { describe, expect, it } from 'vitest';
import { simulationLinks } from './graph-data.js';
import { FRAME_BUDGET_MS } from './layout-stepper.js';
import { createLayout, createSimulation } from './use-graph-simulation.js';

/** A ring of `count` notes, each linking to the next, the 7th and the 31st after it, placed by a seeded draw. */
function graph(count) {
  let seed = 7;
  const random = () => {
    seed = (seed * 16807) % 2147483647;
    return (seed - 1) / 2147483646;
  };
  const nodes = Array.from({ length: count }, (_, i) => ({ id: `n${i}`, title: `N${i}`, links: 1 + (i % 9), x: random() * 120 - 60, y: random() * 120 - 60 }));
  const edges = [];
  for (let i = 0; i < count; i += 1) for (const step of [1, 7, 31]) edges.push({ source: `n${i}`, target: `n${(i + step) % count}` });
  return { nodes, links: simulationLinks(edges, nodes) };
}

function simulationOf({ nodes, links }) {
  const simulation = createSimulation();
  simulation.nodes(nodes);
  simulation.force('link').links(links);
  return simulation.alpha(1);
}

/** A stepper whose frames are run by hand, each piece taking `pieceMs` of a made-up clock. */
function manualLayout(simulation, pieceMs, onTick = () => {}, onPrepare = undefined) {
  let clock = 0;
  let pending = null;
  for (const name of ['link', 'charge', 'x', 'y', 'collide']) {
    const force = simulation.force(name);
    const timed = Object.assign((alpha) => {
      clock += pieceMs;
      return force(alpha);
    }, force);
    // Keep the force's own methods (iterations) working on the force itself.
    if (force.iterations) timed.iterations = (...args) => (args.length ? (force.iterations(...args), timed) : force.iterations());
    simulation.force(name, null);
    simulation.force(name, timed);
  }
  const layout = createLayout(simulation, onTick, {
    onPrepare,
    now: () => clock,
    schedule: (callback) => {
      pending = callback;
      return () => {
        pending = null;
      };
    },
  });
  return {
    layout,
    frame() {
      const run = pending;
      pending = null;
      run?.();
    },
    get pending() {
      return pending !== null;
    },
  };
}

describe('createLayoutStepper', () => {
  it('gives exactly the positions of d3’s own ticks, with a drag and a changed alpha target on the way', () => {
    const expected = graph(300);
    const actual = graph(300);
    const reference = simulationOf(expected);
    const stepped = simulationOf(actual);
    let ticks = 0;
    // Every piece fills a frame's budget: each tick is cut into its pieces over several frames.
    const manual = manualLayout(stepped, FRAME_BUDGET_MS, () => (ticks += 1));
    manual.layout.restart();
    let frames = 0;
    for (let t = 0; t < 120; t += 1) {
      if (t === 30) {
        for (const nodes of [expected.nodes, actual.nodes]) Object.assign(nodes[5], { fx: 40, fy: -20 });
        reference.alphaTarget(0.3);
        stepped.alphaTarget(0.3);
      }
      if (t === 60) {
        for (const nodes of [expected.nodes, actual.nodes]) Object.assign(nodes[5], { fx: null, fy: null });
        reference.alphaTarget(0);
        stepped.alphaTarget(0);
      }
      reference.tick();
      while (ticks === t) {
        manual.frame();
        frames += 1;
      }
    }
    expect(frames).toBeGreaterThan(120 * 3);
    expect(actual.nodes.map((n) => [n.x, n.y, n.vx, n.vy])).toEqual(expected.nodes.map((n) => [n.x, n.y, n.vx, n.vy]));
    expect(stepped.alpha()).toBe(reference.alpha());
  });

  it('ends one whole tick per frame while the pieces fit in the budget, and spreads a tick over frames otherwise', () => {
    const expected = graph(60);
    const reference = simulationOf(expected);
    const fast = graph(60);
    let fastTicks = 0;
    const quick = manualLayout(simulationOf(fast), 0.1, () => (fastTicks += 1));
    quick.layout.restart();
    for (let f = 0; f < 5; f += 1) quick.frame();
    expect(fastTicks).toBe(5);

    const slow = graph(60);
    let slowTicks = 0;
    const heavy = manualLayout(simulationOf(slow), FRAME_BUDGET_MS / 2, () => (slowTicks += 1));
    heavy.layout.restart();
    // link + charge, then x + y (no cost here beyond the budget's count), collide twice, then the moves.
    let frames = 0;
    while (slowTicks < 3) {
      heavy.frame();
      frames += 1;
    }
    expect(frames).toBeGreaterThan(3);
    for (let t = 0; t < 3; t += 1) reference.tick();
    expect(slow.nodes.map((n) => [n.x, n.y])).toEqual(expected.nodes.map((n) => [n.x, n.y]));
  });

  it('works out each drawing from the moved positions before it is drawn', () => {
    const expected = graph(60);
    const reference = simulationOf(expected);
    const actual = graph(60);
    const calls = [];
    const heavy = manualLayout(
      simulationOf(actual),
      FRAME_BUDGET_MS / 2,
      () => calls.push({ call: 'tick' }),
      () => calls.push({ call: 'prepare', x: actual.nodes[9].x }),
    );
    heavy.layout.restart();
    while (calls.filter((c) => c.call === 'tick').length < 3) heavy.frame();
    const xs = [];
    for (let t = 0; t < 3; t += 1) xs.push(reference.tick().nodes()[9].x);
    expect(calls.map((c) => c.call)).toEqual(['prepare', 'tick', 'prepare', 'tick', 'prepare', 'tick']);
    expect(calls.filter((c) => c.call === 'prepare').map((c) => c.x)).toEqual(xs);
  });

  it('stops once alpha falls below the minimum, and starts again on restart', () => {
    const simulation = simulationOf(graph(20)).alpha(0.00102);
    let ticks = 0;
    const manual = manualLayout(simulation, 0, () => (ticks += 1));
    manual.layout.restart();
    manual.frame();
    expect(ticks).toBe(1);
    expect(manual.pending).toBe(false);
    expect(manual.layout.running).toBe(false);
    simulation.alpha(0.5);
    manual.layout.restart();
    manual.frame();
    expect(ticks).toBe(2);
    expect(manual.pending).toBe(true);
    manual.layout.stop();
    expect(manual.pending).toBe(false);
  });

  it('leaves the frame that paints a change free of ticks when restarted after the paint, and can be stopped while it waits', () => {
    const simulation = simulationOf(graph(20));
    let ticks = 0;
    const manual = manualLayout(simulation, 0, () => (ticks += 1));
    manual.layout.restartAfterPaint();
    expect(manual.layout.running).toBe(true);
    manual.frame();
    expect(ticks).toBe(0);
    manual.frame();
    expect(ticks).toBe(1);
    // Already running, it goes on with the next frame.
    manual.layout.restartAfterPaint();
    manual.frame();
    expect(ticks).toBe(2);
    manual.layout.stop();
    manual.layout.restartAfterPaint();
    manual.layout.stop();
    expect(manual.pending).toBe(false);
    expect(manual.layout.running).toBe(false);
  });
});
