import { describe, expect, it } from 'vitest';
import { EditorState } from '@codemirror/state';
import { PreviewCollector } from './preview-collector.js';
import { LONG_LINE } from './run-cuts.js';
import { BulletWidget } from './widgets/bullet-widget.js';

const BULLET = new BulletWidget();
const spans = (ranges) => ranges.map((range) => [range.from, range.to, ...(range.value.spec.widget ? ['widget'] : [])]).sort((a, b) => a[0] - b[0] || a[1] - b[1]);

/** The inline ranges of a one-line text after `steps` ([from, to] hides, [from, to, 'widget'] replaces): as drawn, and apart. */
function collected(steps, text = 'abcdefghijklmnopqrstuvwxyz') {
  const out = new PreviewCollector(EditorState.create({ doc: text }), new Set());
  for (const [from, to, widget] of steps) {
    if (widget) out.replace(from, to, BULLET);
    else out.hide(from, to);
  }
  out.joinHidden();
  return { drawn: spans(out.drawn), apart: spans(out.inline) };
}

describe('hidden ranges drawn as runs', () => {
  it.each([
    ["a link's closing bracket, parenthesis, address and parenthesis side by side", [[0, 1], [1, 2], [2, 5], [5, 6]], [[0, 6]]],
    ['a range inside another, as a link mark under a wikilink bracket', [[0, 2], [1, 2]], [[0, 2]]],
    ['ranges found out of order', [[5, 6], [0, 2], [2, 5], [9, 10]], [[0, 6], [9, 10]]],
    ['partly overlapping ranges', [[0, 3], [2, 5]], [[0, 5]]],
    ['apart ranges', [[0, 1], [3, 4]], [[0, 1], [3, 4]]],
    ['a widget between two hidden ranges', [[0, 2], [2, 3, 'widget'], [3, 5]], [[0, 2], [2, 3, 'widget'], [3, 5]]],
    ['a hidden range beside a widget', [[0, 2], [2, 4, 'widget']], [[0, 2], [2, 4, 'widget']]],
  ])('%s', (_case, steps, drawn) => {
    const result = collected(steps);
    expect(result.drawn).toEqual(drawn);
    // The caret stops as before: each piece stays apart in the ranges it moves over.
    expect(result.apart).toEqual([...steps].sort((a, b) => a[0] - b[0] || a[1] - b[1]));
  });

  it('keeps apart, on a long line, the ranges that touch where the line may be decorated again piece by piece', () => {
    const link = '[a](u)';
    const text = `${'x'.repeat(LONG_LINE)} ${link}`;
    const at = text.indexOf(link);
    const steps = [[at + 2, at + 3], [at + 3, at + 4], [at + 4, at + 5], [at + 5, at + 6]];
    expect(collected(steps, text).drawn).toEqual([[at + 2, at + 3], [at + 3, at + 6]]);
    expect(collected(steps.map(([from, to]) => [from - LONG_LINE, to - LONG_LINE]), text.slice(LONG_LINE)).drawn).toEqual([[at + 2 - LONG_LINE, at + 6 - LONG_LINE]]);
  });
});
