// The copy buttons of rendered code blocks: one page-wide handler for every rendered view.

/** Milliseconds before a copy button returns to its idle state. */
export const COPY_FEEDBACK_MS = 1600;

const SVG_OPEN =
  '<svg viewBox="0 0 16 16" width="12" height="12" aria-hidden="true" focusable="false">';

export const COPY_ICON_SVG =
  `${SVG_OPEN}<path d="M5.5 1.8h6.2a1.5 1.5 0 0 1 1.5 1.5v6.2" fill="none" stroke="currentColor" stroke-width="1.4" stroke-linecap="round"/>` +
  '<rect x="2.4" y="4.6" width="9.2" height="9.6" rx="1.6" fill="none" stroke="currentColor" stroke-width="1.4"/></svg>';

export const COPY_DONE_ICON_SVG =
  `${SVG_OPEN}<path d="M3 8.6l3.3 3.3L13 5.2" fill="none" stroke="currentColor" stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round"/></svg>`;

const COPY_TITLE = 'Copier le code';
const COPIED_TITLE = 'Copié';
const COPY_FAILED_TITLE = 'Copie impossible';

export const COPY_BUTTON_HTML =
  `<button type="button" class="code-copy" title="${COPY_TITLE}" aria-label="${COPY_TITLE}">${COPY_ICON_SVG}</button>`;

const FALLBACK_TEXTAREA_STYLE = 'position:fixed;left:-9999px;top:0;opacity:0;';

let installed = false;

function copyButtonOf(event) {
  let node = event.target;
  if (node && node.nodeType !== 1) node = node.parentElement;
  return node?.closest?.('.code-copy') ?? null;
}

function onMouseDown(event) {
  if (!copyButtonOf(event)) return;
  event.preventDefault();
  event.stopPropagation();
}

function onClick(event) {
  const button = copyButtonOf(event);
  if (!button) return;
  event.preventDefault();
  event.stopPropagation();
  const text = button.closest('.code-block')?.querySelector('pre code')?.textContent ?? '';
  if (text === '') {
    showCopyFeedback(button, false);
    return;
  }
  copyText(text).then((ok) => showCopyFeedback(button, ok));
}

/** Installs the page-wide handler of code copy buttons, once. */
export function installCodeCopy() {
  if (installed || typeof document === 'undefined') return;
  installed = true;
  document.addEventListener('mousedown', onMouseDown, true);
  document.addEventListener('click', onClick, true);
}

function copyWithTextarea(text) {
  const textarea = document.createElement('textarea');
  textarea.value = text;
  textarea.readOnly = true;
  textarea.style.cssText = FALLBACK_TEXTAREA_STYLE;
  document.body.appendChild(textarea);
  const focused = document.activeElement;
  try {
    textarea.select();
    return document.execCommand('copy') === true;
  } catch {
    return false;
  } finally {
    textarea.remove();
    focused?.focus?.();
  }
}

/** Writes plain text to the clipboard; resolves whether it worked. */
export async function copyText(text) {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    return copyWithTextarea(text);
  }
}

/** Shows success or failure on a copy button and schedules its return to idle. */
export function showCopyFeedback(button, ok) {
  if (button.dataset.resetTimer) clearTimeout(Number(button.dataset.resetTimer));
  button.innerHTML = ok ? COPY_DONE_ICON_SVG : COPY_ICON_SVG;
  button.classList.toggle('is-done', ok);
  button.classList.toggle('is-failed', !ok);
  button.title = ok ? COPIED_TITLE : COPY_FAILED_TITLE;
  const timer = setTimeout(() => {
    button.innerHTML = COPY_ICON_SVG;
    button.classList.remove('is-done', 'is-failed');
    button.title = COPY_TITLE;
    delete button.dataset.resetTimer;
  }, COPY_FEEDBACK_MS);
  button.dataset.resetTimer = String(timer);
}
