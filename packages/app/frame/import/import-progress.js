/**
 * The notice that shows how far an import of many files has got: a status line at the bottom of
 * the window, written at most once a frame, gone when the import ends.
 */

const NOTICE_STYLE = {
  position: 'fixed',
  left: '50%',
  bottom: '24px',
  transform: 'translateX(-50%)',
  zIndex: '1000',
  padding: '8px 16px',
  borderRadius: 'var(--radius-control, 16px)',
  background: 'var(--bg-2, #fff)',
  color: 'var(--fg, #0f1420)',
  boxShadow: '0 4px 18px rgba(0, 0, 0, .18)',
  font: '13px var(--ui-font, sans-serif)',
  pointerEvents: 'none',
};

const nextFrame = (fn) => (typeof requestAnimationFrame === 'function' ? requestAnimationFrame(fn) : setTimeout(fn, 16));

/** { show(done, total), whenShown(), hide() } for one import, showing `text(done, total)`. */
export function importProgressNotice(text) {
  let element = null;
  let wanted = '';
  let scheduled = false;
  let painted = [];

  const write = () => {
    scheduled = false;
    if (!element) return;
    element.textContent = wanted;
    // Resolved after the frame that shows the text.
    const waiting = painted;
    painted = [];
    nextFrame(() => setTimeout(() => waiting.forEach((resolve) => resolve()), 0));
  };

  return {
    show(done, total) {
      wanted = text(done, total);
      if (!element) {
        element = document.createElement('div');
        element.className = 'import-progress';
        element.setAttribute('role', 'status');
        Object.assign(element.style, NOTICE_STYLE);
        document.body.append(element);
      }
      if (!scheduled) {
        scheduled = true;
        nextFrame(write);
      }
    },
    whenShown() {
      if (!element) return Promise.resolve();
      return new Promise((resolve) => {
        painted.push(resolve);
        if (!scheduled) {
          scheduled = true;
          nextFrame(write);
        }
      });
    },
    hide() {
      element?.remove();
      element = null;
      painted.forEach((resolve) => resolve());
      painted = [];
    },
  };
}
