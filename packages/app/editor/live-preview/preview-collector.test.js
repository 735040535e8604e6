import { describe, expect, it } from 'vitest';
import { EditorState } from '@codemirror/state';
import { PreviewCollector } from './preview-collector.js';
import { BulletWidget } from './widgets/bullet-widget.js';

const LINE = 'abcdefghijklmnopqrstuvwxyz';

/** The hidden ranges kept after hiding `ranges` on one line and dropping the covered ones, in order. */
function keptAfter(ranges) {
  const out = new PreviewCollector(EditorState.create({ doc: LINE }), new Set());
  for (const [from, to] of ranges) out.hide(from, to);
  return out.dropCovered().inline.map((range) => [range.from, range.to]).sort((a, b) => a[0] - b[0] || a[1] - b[1]);
}

describe('hidden ranges under other hidden ranges', () => {
  it.each([
    ['a range inside another, as a link mark under a wikilink bracket', [[0, 2], [1, 2]], [[0, 2]]],
    ['a range inside another found later', [[1, 2], [0, 2], [5, 6], [4, 7]], [[0, 2], [4, 7]]],
    ['two equal ranges', [[3, 5], [3, 5]], [[3, 5]]],
    ['ranges nested in each other', [[0, 10], [2, 8], [4, 6]], [[0, 10]]],
    ['partly overlapping ranges', [[0, 3], [2, 5]], [[0, 3], [2, 5]]],
    ['adjacent ranges', [[0, 2], [2, 4]], [[0, 2], [2, 4]]],
    ['a range overlapping a covered one but not its cover', [[0, 4], [2, 4], [3, 6]], [[0, 4], [3, 6]]],
    ['apart ranges', [[0, 1], [5, 9]], [[0, 1], [5, 9]]],
  ])('%s', (_case, ranges, kept) => {
    expect(keptAfter(ranges)).toEqual(kept);
  });

  it('drops a covered range under a range over several lines too, and none under a widget', () => {
    const out = new PreviewCollector(EditorState.create({ doc: 'ab\ncd efg' }), new Set());
    out.hide(0, 4);
    out.hide(1, 2);
    out.hide(3, 5);
    out.replace(6, 9, new BulletWidget());
    out.hide(7, 8);
    const kept = out.dropCovered();
    const spans = (ranges) => ranges.map((range) => [range.from, range.to, Boolean(range.value.spec.widget)]);
    expect(spans(kept.replaced)).toEqual([[0, 4, false], [3, 5, false]]);
    expect(spans(kept.inline)).toEqual([[6, 9, true], [7, 8, false]]);
  });
});
