/** Long texts worked through a slice at a time, the page's other tasks running between slices. */

// Code units per slice: a few milliseconds of work for a text pass.
export const SLICE_UNITS = 1 << 20;

/** Resolves in a later task, once the page's waiting tasks (input, drawing) have had their turn. */
export function nextTask() {
  return new Promise((resolve) => setTimeout(resolve, 0));
}
