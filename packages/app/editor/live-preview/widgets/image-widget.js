// An image shown in place of its Markdown; stored attachments resolve to their data.
import { WidgetType } from '@codemirror/view';
import { resolveAttachmentSrc } from '../../../workspace/notes/attachments.js';

/** The image of "![alt](src)"; source and text are set as properties, never parsed as HTML. */
export class ImageWidget extends WidgetType {
  constructor(src, alt) {
    super();
    this.src = src;
    this.alt = alt;
  }

  eq(other) {
    return other instanceof ImageWidget && other.src === this.src && other.alt === this.alt;
  }

  toDOM() {
    const wrap = document.createElement('span');
    wrap.className = 'cm-lp-image';
    const image = document.createElement('img');
    image.alt = this.alt;
    image.src = resolveAttachmentSrc(this.src);
    wrap.appendChild(image);
    return wrap;
  }

  ignoreEvent() {
    return false;
  }
}
