// Keeps the user's run of typing whole against collaborators' text. Text that another device
// inserted concurrently, after a character of the run it had already received, lands inside the
// run: the shared text orders concurrent insertions at one place by device, not by who typed on.
// The run's characters that ended up after that text are moved back before it, so the other
// device's words stand after the user's word and the caret stays at the user's last character.
import { StateField, Transaction } from '@codemirror/state';
import { ViewPlugin } from '@codemirror/view';
import { ySyncAnnotation } from 'y-codemirror.next';

/**
 * A pause after which the run has reached the other devices: typing on starts a new run, and
 * their text inside it is theirs to place.
 */
export const RUN_PAUSE_MS = 1500;

const repairAnnotation = Transaction.userEvent.of('run.keep');

const isRemote = (tr) => tr.annotation(ySyncAnnotation) !== undefined;
const isRepair = (tr) => tr.isUserEvent('run.keep');
const timeOf = (tr) => tr.annotation(Transaction.time) ?? Date.now();

/**
 * The typed insertion of `tr`: one insertion without deletion ending at the caret, as a key gives.
 * Null for anything else.
 */
function typedInsertion(tr) {
  if (!tr.isUserEvent('input.type') || tr.startState.selection.ranges.length !== 1) return null;
  let found = null;
  let count = 0;
  tr.changes.iterChanges((fromA, toA, fromB, toB) => {
    count += 1;
    if (fromA === toA) found = { from: fromB, to: toB };
  });
  const head = tr.state.selection.main;
  if (count !== 1 || !found || !head.empty || head.head !== found.to) return null;
  return found;
}

/**
 * The run being typed: { from, to, joined, last, intrusions }. `joined` says that it continues,
 * after a pause, text typed just before `from`; `intrusions` are the ranges of other devices'
 * text that landed inside it and are still to be moved behind it.
 */
export const typedRun = StateField.define({
  create: () => null,
  update(run, tr) {
    if (isRemote(tr)) return run && tr.docChanged ? mapRemote(run, tr) : run;
    if (isRepair(tr)) return run && afterMove(run);
    if (!tr.docChanged) return run && tr.selection && !(tr.state.selection.main.empty && tr.state.selection.main.head === run.to) ? null : run;
    const typed = typedInsertion(tr);
    if (!typed) return null;
    const time = timeOf(tr);
    if (run && run.intrusions.length === 0 && tr.changes.mapPos(run.to, -1) === typed.from) {
      if (time - run.last <= RUN_PAUSE_MS) return { ...run, from: tr.changes.mapPos(run.from, 1), to: typed.to, last: time };
      return { from: typed.from, to: typed.to, joined: true, last: time, intrusions: [] };
    }
    return { from: typed.from, to: typed.to, joined: false, last: time, intrusions: [] };
  },
});

/** Maps the run through another device's changes and notes the text they put inside it. */
function mapRemote(run, tr) {
  // Text that arrives after a pause was written by someone who had the run: it stays where it is.
  if (timeOf(tr) - run.last > RUN_PAUSE_MS) return null;
  const intrusions = run.intrusions.map(([from, to]) => [tr.changes.mapPos(from, -1), tr.changes.mapPos(to, 1)]);
  tr.changes.iterChanges((fromA, toA, fromB, toB) => {
    const inside = fromA > run.from || (fromA === run.from && run.joined);
    if (toB > fromB && fromA === toA && inside && fromA < run.to) intrusions.push([fromB, toB]);
  });
  const from = tr.changes.mapPos(run.from, 1);
  const to = tr.changes.mapPos(run.to, -1);
  if (to <= from) return null;
  intrusions.sort((a, b) => a[0] - b[0]);
  const merged = [];
  for (const range of intrusions) {
    const last = merged[merged.length - 1];
    if (last && range[0] <= last[1]) last[1] = Math.max(last[1], range[1]);
    else if (range[0] >= from && range[1] < to) merged.push([...range]);
  }
  return { ...run, from, to, intrusions: merged };
}

/** The run's own characters that lie after its first intrusion, as ranges. */
function piecesAfterIntrusion(run) {
  const pieces = [];
  run.intrusions.forEach(([, end], i) => {
    const next = i + 1 < run.intrusions.length ? run.intrusions[i + 1][0] : run.to;
    if (next > end) pieces.push({ from: end, to: next });
  });
  return pieces;
}

/** The run once its pieces have moved to the first intrusion: it ends with them. */
function afterMove(run) {
  if (run.intrusions.length === 0) return run;
  const moved = piecesAfterIntrusion(run).reduce((length, { from, to }) => length + to - from, 0);
  return { ...run, to: run.intrusions[0][0] + moved, intrusions: [] };
}

/**
 * The transaction that moves the run's characters lying after the first intrusion to its start,
 * the caret after them; null when nothing is to move.
 */
export function keepRunWhole(state) {
  const run = state.field(typedRun, false);
  if (!run || run.intrusions.length === 0) return null;
  const at = run.intrusions[0][0];
  const pieces = piecesAfterIntrusion(run);
  const moved = pieces.map(({ from, to }) => state.sliceDoc(from, to)).join('');
  if (moved === '') return null;
  const caret = state.selection.main;
  const atRunEnd = state.selection.ranges.length === 1 && caret.empty && caret.head === run.to;
  return {
    changes: [{ from: at, insert: moved }, ...pieces],
    selection: atRunEnd ? { anchor: at + moved.length } : undefined,
    annotations: repairAnnotation,
  };
}

/** The move runs once the remote change has been applied, as a change of this device. */
const runKeeper = ViewPlugin.fromClass(
  class {
    constructor(view) {
      this.view = view;
      this.scheduled = false;
    }

    update(update) {
      const run = update.state.field(typedRun);
      if (this.scheduled || !run || run.intrusions.length === 0) return;
      this.scheduled = true;
      queueMicrotask(() => {
        this.scheduled = false;
        if (this.destroyed) return;
        const spec = keepRunWhole(this.view.state);
        if (spec) this.view.dispatch(spec);
      });
    }

    destroy() {
      this.destroyed = true;
    }
  },
);

export const keepTypedRunsWhole = [typedRun, runKeeper];
