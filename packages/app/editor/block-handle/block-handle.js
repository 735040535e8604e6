// The handle in the editor's margin: "+" adds a block below, the grip selects or drags a block.
import { syntaxTree } from '@codemirror/language';
import { BlockType, ViewPlugin } from '@codemirror/view';
import { GripVertical, Plus } from 'lucide';
import { iconElement } from '../icon-element.js';
import { addBlockBelow } from './add-block.js';
import { BlockDrag } from './block-drag.js';
import { blockAt, closedToggleBodies, inBodies, listBlocks } from './list-blocks.js';

const ICON_SIZE = 16;
const ICON_STROKE = 1.8;
const HANDLE_HEIGHT = 24;
const HANDLE_OFFSET = 50;
const COMPACT_OFFSET = 20;
const COMPACT_ROOM = 52;
const MAX_ANCHOR_HEIGHT = 40;
const WIDGET_ANCHOR_TOP = 2;
const WIDGET_ANCHOR_HEIGHT = 28;

function handleButton(className, title, icon) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = className;
  button.title = title;
  button.tabIndex = -1;
  button.append(iconElement(icon, ICON_SIZE, ICON_STROKE));
  return button;
}

function overlay(className) {
  const element = document.createElement('div');
  element.className = className;
  return element;
}

function linePadding(view) {
  const line = view.contentDOM.querySelector('.cm-line');
  return line ? parseFloat(getComputedStyle(line).paddingLeft) || 0 : 0;
}

class BlockHandle {
  constructor(view) {
    this.view = view;
    this.blocks = null;
    this.current = null;
    this.visible = false;
    this.source = overlay('cm-block-src');
    this.dropLine = overlay('cm-block-drop');
    this.handle = overlay('cm-block-handle');
    this.handle.setAttribute('aria-hidden', 'true');
    this.add = handleButton('cm-bh-add', 'Ajouter un bloc en dessous', Plus);
    this.grip = handleButton('cm-bh-grip', 'Glisser pour déplacer · cliquer pour sélectionner', GripVertical);
    this.handle.append(this.add, this.grip);
    view.dom.append(this.source, this.dropLine, this.handle);
    this.drag = new BlockDrag(this);

    this.onMove = (event) => this.pointerMoved(event);
    this.onLeave = (event) => {
      if (this.drag.running || (event.relatedTarget instanceof Node && view.dom.contains(event.relatedTarget))) return;
      this.hide();
    };
    this.onScroll = () => this.replace();
    view.dom.addEventListener('mousemove', this.onMove);
    view.dom.addEventListener('mouseleave', this.onLeave);
    view.scrollDOM.addEventListener('scroll', this.onScroll, { passive: true });
    this.add.addEventListener('mousedown', (event) => event.preventDefault());
    this.add.addEventListener('click', (event) => {
      event.preventDefault();
      const block = this.current;
      this.hide();
      if (block) addBlockBelow(view, block);
    });
    this.grip.addEventListener('pointerdown', (event) => this.drag.press(event));
  }

  /** The left padding of the editor's lines, where a line's text starts inside the content. */
  padding() {
    return linePadding(this.view);
  }

  /** The block list of the current state, computed on first use after a change. */
  list() {
    this.blocks ??= listBlocks(this.view.state);
    return this.blocks;
  }

  update(update) {
    if (update.docChanged || syntaxTree(update.state) !== syntaxTree(update.startState)) this.blocks = null;
    if (update.docChanged) {
      if (this.drag.running) this.drag.documentChanged(update);
      else this.hide();
    }
    if (update.geometryChanged || update.viewportChanged) this.replace();
  }

  pointerMoved(event) {
    if (this.drag.running || this.handle.contains(event.target)) return;
    if (event.target instanceof Element && event.target.closest('.cm-tooltip')) {
      this.hide();
      return;
    }
    const { view } = this;
    const height = event.clientY - view.documentTop;
    if (height < 0 || height > view.contentHeight) {
      this.hide();
      return;
    }
    const line = view.lineBlockAtHeight(height);
    const blocks = this.list();
    const block = blockAt(blocks, line.from);
    if (!block || inBodies(closedToggleBodies(view.state, blocks), block.from)) {
      this.hide();
      return;
    }
    if (block !== this.current || !this.visible) this.place(block);
  }

  /** The screen rectangle the handle lines up with: the block's first character, or its widget's top. */
  anchor(block) {
    const { view } = this;
    const line = view.lineBlockAt(block.from);
    if (line.type === BlockType.Text || line.from !== block.from) {
      const first = view.state.doc.lineAt(block.from);
      const indent = first.text.length - first.text.trimStart().length;
      const rect = view.coordsAtPos(first.from + indent, 1);
      if (rect && rect.bottom > rect.top) {
        return { left: rect.left, top: rect.top, height: Math.min(rect.bottom - rect.top, MAX_ANCHOR_HEIGHT) };
      }
    }
    const content = view.contentDOM.getBoundingClientRect();
    return {
      left: content.left + this.padding(),
      top: view.documentTop + line.top + WIDGET_ANCHOR_TOP,
      height: WIDGET_ANCHOR_HEIGHT,
    };
  }

  /** Where the handle stands beside a block, relative to the editor's outer element: layout reads only. */
  placement(block) {
    const outer = this.view.dom.getBoundingClientRect();
    const anchor = this.anchor(block);
    const compact = anchor.left - outer.left < COMPACT_ROOM;
    const left = compact ? Math.max(outer.left, anchor.left - COMPACT_OFFSET) : anchor.left - HANDLE_OFFSET;
    return { compact, left: left - outer.left, top: anchor.top + anchor.height / 2 - HANDLE_HEIGHT / 2 - outer.top };
  }

  /** Shows the handle at a block's placement: style writes only. */
  show(block, { compact, left, top }) {
    this.current = block;
    this.handle.classList.toggle('is-compact', compact);
    this.handle.style.left = `${left}px`;
    this.handle.style.top = `${top}px`;
    this.handle.classList.add('is-visible');
    this.visible = true;
  }

  place(block) {
    this.show(block, this.placement(block));
  }

  /**
   * Places the handle at its block again once the editor has measured its new geometry: the
   * layout is read in the measure's read phase, as reading it while the editor updates throws.
   */
  replace() {
    if (!this.visible || !this.current) return;
    this.view.requestMeasure({
      key: this,
      read: () => {
        const block = this.current;
        if (!this.visible || !block || block.to > this.view.state.doc.length) return null;
        return { block, at: this.placement(block) };
      },
      write: (measured) => {
        if (measured && this.visible && this.current === measured.block) this.show(measured.block, measured.at);
      },
    });
  }

  hide() {
    this.current = null;
    // Every change of the text hides the handle: touch its class only when it shows.
    if (!this.visible) return;
    this.visible = false;
    this.handle.classList.remove('is-visible');
  }

  destroy() {
    this.drag.stop();
    this.view.dom.removeEventListener('mousemove', this.onMove);
    this.view.dom.removeEventListener('mouseleave', this.onLeave);
    this.view.scrollDOM.removeEventListener('scroll', this.onScroll);
    this.source.remove();
    this.dropLine.remove();
    this.handle.remove();
    document.documentElement.classList.remove('block-dragging');
  }
}

/** The block handle extension of the note editor. */
export const blockHandle = ViewPlugin.fromClass(BlockHandle);
