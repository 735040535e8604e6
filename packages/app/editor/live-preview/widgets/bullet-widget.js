// The dot shown in place of a bullet list's "-", "*" or "+".
import { WidgetType } from '@codemirror/view';

export const BULLET_TEXT = '•';

/** The bullet of an item of a bullet list. */
export class BulletWidget extends WidgetType {
  eq(other) {
    return other instanceof BulletWidget;
  }

  toDOM() {
    const bullet = document.createElement('span');
    bullet.className = 'cm-lp-bullet';
    bullet.textContent = BULLET_TEXT;
    return bullet;
  }

  ignoreEvent() {
    return false;
  }
}
