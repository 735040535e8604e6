import { useContext, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { TreeViewportContext } from './tree-viewport.js';

/** Rows rendered before the window has measured where it is (all of a short list). */
const FIRST_ROWS = 60;
/** Rows rendered beyond each edge of the visible part, so that scrolling finds them ready. */
const OVERSCAN_ROWS = 12;
const ESTIMATED_ROW_PX = 28;

const clamp = (value, low, high) => Math.min(high, Math.max(low, value));

/** The sorted indexes to render: the range, plus each held row outside it. */
function shownIndexes(range, heldIndexes, count) {
  const shown = new Set();
  for (let i = range.start; i < Math.min(range.end, count); i += 1) shown.add(i);
  for (const i of heldIndexes) if (i < count) shown.add(i);
  return [...shown].sort((a, b) => a - b);
}

function Spacer({ rows, rowHeight, spacerRef }) {
  return <div ref={spacerRef} aria-hidden="true" style={{ height: rows * rowHeight }} />;
}

/**
 * A run of rows of one height, rendered only where the tree's viewport shows them (plus a margin);
 * spacers stand for the others, so that the scroll height and every row's place stay the same.
 * `rowKey(item)` names a row; `selectionKey(item)`, when given, is the selection key of a row
 * that the marquee can reach while it is not rendered. Outside a viewport every row is rendered.
 */
export function RowWindow({ items, rowKey, renderRow, selectionKey }) {
  const viewport = useContext(TreeViewportContext);
  const [range, setRange] = useState(() => ({ start: 0, end: viewport ? FIRST_ROWS : Infinity }));
  const [rowHeight, setRowHeight] = useState(() => viewport?.rowHeight ?? ESTIMATED_ROW_PX);
  const [heldIndexes, setHeldIndexes] = useState([]);
  const firstRef = useRef(null);
  const lastRef = useRef(null);
  const shown = shownIndexes(range, heldIndexes, items.length);

  const live = useRef(null);
  live.current = { items, shown, range, rowHeight, heldIndexes, rowKey, selectionKey };

  const windowApi = useMemo(() => {
    const listTop = (container, box) => firstRef.current.getBoundingClientRect().top - box.top + container.scrollTop;
    return {
      update() {
        const container = viewport.container();
        const first = firstRef.current;
        const last = lastRef.current;
        if (!container || !first || !last || container.clientHeight === 0) return;
        const state = live.current;
        const count = state.items.length;
        const box = container.getBoundingClientRect();
        // Row height from what is rendered: the rows' span without the spacers between them.
        let height = state.rowHeight;
        if (state.shown.length > 0) {
          let spacers = 0;
          for (let k = 0, previous = -1; k < state.shown.length; previous = state.shown[k], k += 1) spacers += state.shown[k] - previous - 1;
          const span = last.getBoundingClientRect().top - first.getBoundingClientRect().top - spacers * state.rowHeight;
          if (span > 0) height = span / state.shown.length;
        }
        const top = listTop(container, box);
        const from = clamp(Math.floor((container.scrollTop - top) / height), 0, count);
        const to = clamp(Math.ceil((container.scrollTop + container.clientHeight - top) / height), 0, count);
        const { start, end } = state.range;
        const covered = from >= start && to <= Math.min(end, count) && end - start <= to - from + 4 * OVERSCAN_ROWS;
        viewport.rowHeight = height;
        if (Math.abs(height - state.rowHeight) > 0.25) setRowHeight(height);
        if (!covered) setRange({ start: Math.max(0, from - OVERSCAN_ROWS), end: Math.min(count, to + OVERSCAN_ROWS) });
        const held = new Set();
        if (viewport.hasHeld()) {
          const wanted = new Set(viewport.heldKeys());
          // With its neighbours, so that Tab and Maj+Tab from a held row find the next row in the
          // page even before the scroll that its focus caused has been heard.
          state.items.forEach((item, i) => {
            if (!wanted.has(state.rowKey(item))) return;
            for (const n of [i - 1, i, i + 1]) if (n >= 0 && n < count) held.add(n);
          });
        }
        const heldList = [...held];
        if (heldList.join() !== state.heldIndexes.join()) setHeldIndexes(heldList);
      },
      unrenderedRows(box) {
        const container = viewport.container();
        const state = live.current;
        if (!state.selectionKey || !container || !firstRef.current) return [];
        const rendered = new Set(state.shown);
        const top = listTop(container, box);
        const edge = firstRef.current.getBoundingClientRect();
        const rows = [];
        state.items.forEach((item, i) => {
          if (rendered.has(i)) return;
          const rect = { left: edge.left - box.left + container.scrollLeft, top: top + i * state.rowHeight, width: edge.width, height: state.rowHeight };
          rows.push({ key: state.selectionKey(item), rect });
        });
        return rows;
      },
    };
  }, [viewport]);

  useLayoutEffect(() => (viewport ? viewport.register(windowApi) : undefined), [viewport, windowApi]);
  useLayoutEffect(() => {
    if (viewport) windowApi.update();
  });
  // A new row height changes this window's height, and so the place of every window below it.
  useLayoutEffect(() => {
    viewport?.update();
  }, [viewport, rowHeight]);

  const out = [];
  let previous = -1;
  shown.forEach((index, k) => {
    if (k === 0 || index > previous + 1) {
      out.push(<Spacer key={`gap-${index}`} rows={index - previous - 1} rowHeight={rowHeight} spacerRef={k === 0 ? firstRef : undefined} />);
    }
    out.push(renderRow(items[index], index));
    previous = index;
  });
  if (shown.length === 0) out.push(<Spacer key="gap-first" rows={0} rowHeight={rowHeight} spacerRef={firstRef} />);
  out.push(<Spacer key="gap-last" rows={items.length - previous - 1} rowHeight={rowHeight} spacerRef={lastRef} />);
  return out;
}
