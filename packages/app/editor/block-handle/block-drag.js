// Dragging a block by the handle's grip: the source box, the drop line, auto-scroll and the move.
import { LIST_LINE_RE } from './block-lines.js';
import { closedToggleBodies, inBodies } from './list-blocks.js';
import { END_OF_NOTE, moveBlock } from './move-block.js';

const DRAG_THRESHOLD = 4;
const AUTO_SCROLL_MS = 16;
const AUTO_SCROLL_MARGIN = 56;
const AUTO_SCROLL_DIVISOR = 4;
const SOURCE_INSET = 8;
const MIN_DROP_WIDTH = 40;

/** The element that scrolls while a block is dragged: the first scrolling one from the editor's scroller up. */
function scrollerOf(view) {
  for (let element = view.scrollDOM; element; element = element.parentElement) {
    const { overflowY } = getComputedStyle(element);
    if ((overflowY === 'auto' || overflowY === 'scroll') && element.scrollHeight - element.clientHeight > 1) return element;
  }
  return view.scrollDOM;
}

/** The height in the document at which a block start is shown as a drop target. */
function startHeight(view, pos) {
  const line = view.state.doc.lineAt(pos);
  if (line.number > 1) {
    const previous = view.state.doc.line(line.number - 1);
    if (previous.text.trim() === '') {
      const block = view.lineBlockAt(previous.from);
      return block.top + block.height / 2;
    }
  }
  return view.lineBlockAt(pos).top;
}

/** The target nearest to a height: END_OF_NOTE (winning ties) or a block start outside the dragged block. */
export function pickTarget(view, blocks, dragged, y) {
  const bodies = closedToggleBodies(view.state, blocks);
  const open = blocks.filter((block) => !inBodies(bodies, block.from));
  const lastEnd = open.reduce((end, block) => Math.max(end, block.to), 0);
  let best = { target: END_OF_NOTE, height: view.lineBlockAt(lastEnd).bottom };
  let bestDistance = Math.abs(y - best.height);
  let previous = null;
  for (const block of open) {
    const start = block.from;
    if (start === previous) continue;
    previous = start;
    if (start > dragged.from && start <= dragged.to) continue;
    const height = startHeight(view, start);
    const distance = Math.abs(y - height);
    if (distance < bestDistance) {
      best = { target: start, height };
      bestDistance = distance;
    }
  }
  return best;
}

export class BlockDrag {
  constructor(handle) {
    this.handle = handle;
    this.view = handle.view;
    this.state = null;
    this.onMove = (event) => this.moved(event);
    this.onUp = () => this.finish(true);
    this.onCancel = () => this.finish(false);
  }

  get running() {
    return this.state !== null;
  }

  press(event) {
    const block = this.handle.current;
    if (event.button !== 0 || !block || this.state) return;
    event.preventDefault();
    event.stopPropagation();
    const { grip } = this.handle;
    grip.setPointerCapture?.(event.pointerId);
    this.state = { block, startY: event.clientY, moved: false, target: null, lastY: event.clientY, scroller: scrollerOf(this.view), timer: null };
    grip.addEventListener('pointermove', this.onMove);
    grip.addEventListener('pointerup', this.onUp);
    grip.addEventListener('pointercancel', this.onCancel);
    grip.addEventListener('lostpointercapture', this.onCancel);
  }

  moved(event) {
    const drag = this.state;
    if (!drag) return;
    drag.lastY = event.clientY;
    if (!drag.moved) {
      if (Math.abs(event.clientY - drag.startY) < DRAG_THRESHOLD) return;
      drag.moved = true;
      this.view.dom.classList.add('is-block-dragging');
      document.documentElement.classList.add('block-dragging');
      drag.timer = setInterval(() => this.autoScroll(), AUTO_SCROLL_MS);
      this.showSource();
    }
    this.showTarget();
  }

  autoScroll() {
    const drag = this.state;
    if (!drag) return;
    const rect = drag.scroller.getBoundingClientRect();
    let step = 0;
    if (drag.lastY < rect.top + AUTO_SCROLL_MARGIN) step = -Math.ceil((rect.top + AUTO_SCROLL_MARGIN - drag.lastY) / AUTO_SCROLL_DIVISOR);
    else if (drag.lastY > rect.bottom - AUTO_SCROLL_MARGIN) step = Math.ceil((drag.lastY - (rect.bottom - AUTO_SCROLL_MARGIN)) / AUTO_SCROLL_DIVISOR);
    if (step === 0) return;
    drag.scroller.scrollTop += step;
    this.showSource();
    this.showTarget();
  }

  /** The source box over the dragged block, relative to the editor's outer element: layout reads only. */
  sourceBox() {
    const { view } = this;
    const { block } = this.state;
    const outer = view.dom.getBoundingClientRect();
    const content = view.contentDOM.getBoundingClientRect();
    const top = view.documentTop + view.lineBlockAt(block.from).top;
    const bottom = view.documentTop + view.lineBlockAt(block.to).bottom;
    return {
      left: `${content.left + SOURCE_INSET - outer.left}px`,
      width: `${content.width - 2 * SOURCE_INSET}px`,
      top: `${top - outer.top}px`,
      height: `${bottom - top}px`,
    };
  }

  showSource() {
    Object.assign(this.handle.source.style, this.sourceBox());
    this.handle.source.classList.add('is-visible');
  }

  /** The target nearest to the pointer and its drop line's box: layout reads only. */
  dropTarget() {
    const { view } = this;
    const drag = this.state;
    const { target, height } = pickTarget(view, this.handle.list(), drag.block, drag.lastY - view.documentTop);
    const outer = view.dom.getBoundingClientRect();
    const content = view.contentDOM.getBoundingClientRect();
    const padding = this.handle.padding();
    let left = content.left + padding;
    if (target !== END_OF_NOTE) {
      const line = view.state.doc.lineAt(target);
      const list = LIST_LINE_RE.exec(line.text);
      const rect = list ? view.coordsAtPos(line.from + list[1].length, 1) : null;
      if (rect) left = rect.left;
    }
    const width = Math.max(MIN_DROP_WIDTH, content.right - padding - left);
    return {
      target,
      box: { left: `${left - outer.left}px`, width: `${width}px`, top: `${view.documentTop + height - 1 - outer.top}px` },
    };
  }

  /** Takes a drop target and draws its line: style writes only. */
  drawTarget({ target, box }) {
    this.state.target = target;
    Object.assign(this.handle.dropLine.style, box);
    this.handle.dropLine.classList.add('is-visible');
  }

  showTarget() {
    this.drawTarget(this.dropTarget());
  }

  /** A change of the document while dragging: one that touches the dragged block ends the drag. */
  documentChanged(update) {
    const drag = this.state;
    const { from, to } = drag.block;
    if (update.changes.touchesRange(from, to)) {
      this.finish(false);
      return;
    }
    drag.block = { ...drag.block, from: update.changes.mapPos(from, 1), to: update.changes.mapPos(to, -1) };
    // During the editor's update: the layout is read in the measure's read phase.
    if (drag.moved) {
      this.view.requestMeasure({
        key: this,
        read: () => (this.state?.moved ? this.dropTarget() : null),
        write: (found) => found && this.state?.moved && this.drawTarget(found),
      });
    }
  }

  finish(complete) {
    const drag = this.state;
    if (!drag) return;
    this.stop();
    const { view } = this;
    if (!complete) return;
    if (!drag.moved) {
      view.dispatch({ selection: { anchor: drag.block.from, head: drag.block.to }, userEvent: 'select' });
      view.focus();
    } else if (drag.target !== null) {
      this.handle.hide();
      moveBlock(view, drag.block, drag.target);
    }
  }

  /** Ends a running drag without a move. */
  stop() {
    const drag = this.state;
    if (!drag) return;
    this.state = null;
    clearInterval(drag.timer);
    const { grip, source, dropLine } = this.handle;
    grip.removeEventListener('pointermove', this.onMove);
    grip.removeEventListener('pointerup', this.onUp);
    grip.removeEventListener('pointercancel', this.onCancel);
    grip.removeEventListener('lostpointercapture', this.onCancel);
    this.view.dom.classList.remove('is-block-dragging');
    document.documentElement.classList.remove('block-dragging');
    source.classList.remove('is-visible');
    dropLine.classList.remove('is-visible');
  }
}
