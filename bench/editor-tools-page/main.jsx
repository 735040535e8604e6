// The editor tools benchmark's page: a note editor on a long note, timing the block handle's
// placement on pointer moves and the slash menu. Driven by bench/editor-tools.js.
import { createRoot } from 'react-dom/client';
import { flushSync } from 'react-dom';
import { CompletionContext } from '@codemirror/autocomplete';
import { ensureSyntaxTree } from '@codemirror/language';
import '../../packages/app/styles/index.css';
import { NoteEditor } from '../../packages/app/editor/NoteEditor.jsx';
import { slashCompletions } from '../../packages/app/editor/slash-menu/slash-completions.js';
import { createNote } from '../../packages/app/workspace/notes/store.js';
import { afterPaint } from '../support/after-paint.js';

const host = document.getElementById('host');
let view = null;
let keyAt = -1;
const keyToPaint = [];
const keyToMenu = [];
let lastPaint = Promise.resolve();

window.addEventListener(
  'keydown',
  (event) => {
    keyAt = event.timeStamp;
    const start = keyAt;
    lastPaint = afterPaint().then((end) => keyToPaint.push(end - start));
  },
  true,
);

// The first frame in which the menu shows a list different from the one before the key.
new MutationObserver(() => {
  if (keyAt < 0 || !host.querySelector('.cm-tooltip-autocomplete li')) return;
  const start = keyAt;
  keyAt = -1;
  afterPaint().then((end) => keyToMenu.push(end - start));
}).observe(document.body, { childList: true, subtree: true });

window.bench = {
  async mount(text) {
    const noteId = createNote({ title: 'Banc', content: text });
    view = await new Promise((resolve) => {
      flushSync(() => createRoot(host).render(<NoteEditor noteId={noteId} onViewReady={(v) => v && resolve(v)} />));
    });
    ensureSyntaxTree(view.state, view.state.doc.length, 60000);
    view.dispatch({ selection: { anchor: view.state.doc.line(view.state.doc.lines >> 1).to }, scrollIntoView: true });
    for (let i = 0; i < 20; i += 1) await afterPaint();
    return view.state.doc.lines;
  },
  /** Moves the pointer over `count` spots of the visible text: [handler time, to the painted frame] each. */
  async handleMoves(count) {
    const rect = view.scrollDOM.getBoundingClientRect();
    const x = view.contentDOM.getBoundingClientRect().left + 60;
    const samples = [];
    for (let i = 0; i < count; i += 1) {
      const y = rect.top + 20 + ((i * 37) % Math.max(1, rect.height - 40));
      const start = performance.now();
      view.contentDOM.dispatchEvent(new MouseEvent('mousemove', { clientX: x, clientY: y, bubbles: true }));
      const handled = performance.now();
      const painted = await afterPaint();
      samples.push([handled - start, painted - start]);
      // A change between moves empties the block list, as typing does.
      if (i % 10 === 9) view.dispatch({ changes: { from: view.state.doc.length, insert: ' ' } });
    }
    return samples;
  },
  /** The slash source's own time on the note, at the caret: `count` calls with the query "tit". */
  sourceTimes(count) {
    const pos = view.state.selection.main.head;
    const state = view.state.update({ changes: { from: pos, insert: '\n/tit' } }).state;
    const times = [];
    for (let i = 0; i < count; i += 1) {
      const start = performance.now();
      slashCompletions(new CompletionContext(state, pos + 5, false));
      times.push(performance.now() - start);
    }
    return times;
  },
  focus: () => view.focus(),
  /** Resolves once the frame after the last key has been painted. */
  painted: () => lastPaint.then(() => undefined),
  samples: () => ({ keyToPaint: keyToPaint.splice(0), keyToMenu: keyToMenu.splice(0) }),
  menuLabels: () => [...host.querySelectorAll('.cm-tooltip-autocomplete .cm-completionLabel')].map((e) => e.textContent),
};
