/**
 * Runs a d3-force simulation frame by frame within a time budget, in place of its own timer.
 *
 * d3's timer runs one whole tick per animation frame; at a few thousand nodes a tick (the many-body
 * and collide forces) takes longer than a frame, and the page can neither paint nor answer while
 * it runs. The stepper splits each tick into its pieces, in d3's own order: the alpha step, each
 * force in turn (a force of several iterations, such as collide, one iteration at a time: each
 * iteration works on the velocities the one before left), then the move of every node, then
 * `onPrepare` (what the drawing can work out ahead, within the budget). Within a frame it goes on
 * with the current tick while the frame's budget lasts, and ends the frame early otherwise;
 * `onTick` (the drawing) follows the tick's last piece in the same frame while the budget lasts,
 * else it opens the next frame. A small graph still gets one whole tick per frame, exactly as
 * under d3's timer.
 *
 * The positions are those of `simulation.tick()` called once per tick, bit for bit: the same
 * operations on the same numbers in the same order. Only when they are drawn differs.
 */

/** The work of one frame, in ms, beyond which no further piece of a tick starts. */
export const FRAME_BUDGET_MS = 8;

/** The d3 force with its iterations set to `count`, or its own count when it has none. */
function iterationsOf(force) {
  return typeof force.iterations === 'function' ? force.iterations() : 1;
}

/**
 * `simulation`: a stopped d3 simulation whose forces are named `forceNames` (in the order they
 * were added); `velocityDecay` as given to it; `onPrepare` and then `onTick` are called after each
 * whole tick, `onTick` perhaps a frame later. `schedule(callback)` asks for the next frame and
 * returns a cancel function.
 */
export function createLayoutStepper(simulation, { forceNames, velocityDecay, onPrepare, onTick, schedule = scheduleFrame, now = defaultNow }) {
  // d3 keeps 1 − the decay it is given and multiplies the velocities by it.
  const keep = 1 - velocityDecay;
  let pieces = null; // the pieces of the tick in progress, or null between ticks
  let next = 0;
  let alpha = 0;
  let cancel = null;

  function piecesOfTick() {
    const list = [];
    for (const name of forceNames) {
      const force = simulation.force(name);
      if (!force) continue;
      const count = iterationsOf(force);
      if (count <= 1) {
        list.push(() => force(alpha));
        continue;
      }
      for (let k = 0; k < count; k += 1) {
        list.push(() => {
          force.iterations(1);
          try {
            force(alpha);
          } finally {
            force.iterations(count);
          }
        });
      }
    }
    list.push(move);
    if (onPrepare) list.push(onPrepare);
    return list;
  }

  function beginTick() {
    alpha = simulation.alpha();
    alpha += (simulation.alphaTarget() - alpha) * simulation.alphaDecay();
    simulation.alpha(alpha);
    pieces = piecesOfTick();
    next = 0;
  }

  function move() {
    const nodes = simulation.nodes();
    for (let i = 0; i < nodes.length; i += 1) {
      const node = nodes[i];
      if (node.fx == null) node.x += node.vx *= keep;
      else (node.x = node.fx), (node.vx = 0);
      if (node.fy == null) node.y += node.vy *= keep;
      else (node.y = node.fy), (node.vy = 0);
    }
  }

  function endTick() {
    pieces = null;
    onTick();
  }

  /** Finishes the tick in progress at once, so that the simulation can be changed between ticks. */
  function settle() {
    if (!pieces) return;
    while (next < pieces.length) pieces[next++]();
    endTick();
  }

  function frame() {
    cancel = null;
    const start = now();
    let worked = false;
    if (!pieces) beginTick();
    while (next < pieces.length) {
      if (worked && now() - start >= FRAME_BUDGET_MS) break;
      pieces[next++]();
      worked = true;
    }
    // The drawing comes in this frame only when the tick's pieces left room for it.
    if (next >= pieces.length && !(worked && now() - start >= FRAME_BUDGET_MS)) {
      endTick();
      if (simulation.alpha() < simulation.alphaMin()) return;
    }
    cancel = schedule(frame);
  }

  return {
    settle,
    /** Runs the layout from the next frame on, until alpha falls below the simulation's minimum. */
    restart() {
      if (!cancel) cancel = schedule(frame);
    },
    /**
     * As `restart`, but from the frame after the next one when the layout is not running: the
     * frame that paints a drawing just changed holds no piece of a tick, which at a few thousand
     * nodes would hold back that paint by a whole force.
     */
    restartAfterPaint() {
      if (cancel) return;
      cancel = schedule(() => {
        cancel = schedule(frame);
      });
    },
    /** Stops at once; a tick in progress is dropped only when the simulation is dropped too. */
    stop() {
      cancel?.();
      cancel = null;
    },
    get running() {
      return cancel !== null;
    },
  };
}

const defaultNow = () => (typeof performance !== 'undefined' ? performance.now() : Date.now());

/** The next animation frame, or a timeout of about one frame where there is no frame clock. */
function scheduleFrame(callback) {
  if (typeof window !== 'undefined' && typeof window.requestAnimationFrame === 'function') {
    const id = window.requestAnimationFrame(callback);
    return () => window.cancelAnimationFrame(id);
  }
  const id = setTimeout(callback, 17);
  return () => clearTimeout(id);
}
