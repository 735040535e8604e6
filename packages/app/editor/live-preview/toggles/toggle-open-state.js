// Which toggle blocks are open: view state of the live preview, never part of the note.
import { RangeSet, RangeValue, StateEffect, StateField } from '@codemirror/state';

/** A point at the line start of an open toggle's head. */
export class ToggleOpenMarker extends RangeValue {
  eq(other) {
    return other instanceof ToggleOpenMarker;
  }
}
ToggleOpenMarker.prototype.point = true;

const MARKER = new ToggleOpenMarker();

const mapHeadPos = (pos, mapping) => mapping.mapPos(pos);

/** Opens the toggle whose head line starts at the position when it is closed, closes it when open. */
export const flipToggle = StateEffect.define({ map: mapHeadPos });

/** Opens the toggle whose head line starts at the position; an open toggle stays open. */
export const openToggle = StateEffect.define({ map: mapHeadPos });

function holds(set, pos) {
  let found = false;
  set.between(pos, pos, (from) => {
    if (from === pos) {
      found = true;
      return false;
    }
    return undefined;
  });
  return found;
}

const add = (set, pos) => set.update({ add: [MARKER.range(pos)] });
const remove = (set, pos) => set.update({ filter: (from) => from !== pos, filterFrom: pos, filterTo: pos });

/** The head positions of the open toggles; empty whenever it is created, so every toggle starts closed. */
export const toggleOpenState = StateField.define({
  create: () => RangeSet.empty,
  update(open, tr) {
    let set = open.map(tr.changes);
    for (const effect of tr.effects) {
      if (effect.is(flipToggle)) set = holds(set, effect.value) ? remove(set, effect.value) : add(set, effect.value);
      else if (effect.is(openToggle) && !holds(set, effect.value)) set = add(set, effect.value);
    }
    return set;
  },
});

/** Whether the toggle whose head line starts at headPos is open. */
export function isToggleOpen(state, headPos) {
  const set = state.field(toggleOpenState, false);
  return set ? holds(set, headPos) : false;
}

/** Whether the live preview is on and shows the toggle at headPos closed; in source mode none is. */
export function isToggleClosed(state, headPos) {
  const set = state.field(toggleOpenState, false);
  return set !== undefined && !holds(set, headPos);
}
