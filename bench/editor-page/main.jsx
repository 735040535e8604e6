// The editor benchmark's page: mounts one editor on a given text and times keystrokes and caret
// moves from the key event to the frame painted after it. Driven by bench/editor.js.
import { createRoot } from 'react-dom/client';
import { flushSync } from 'react-dom';
import { StateEffect } from '@codemirror/state';
import { EditorView, keymap } from '@codemirror/view';
import { defaultKeymap } from '@codemirror/commands';
import { ensureSyntaxTree, LanguageDescription } from '@codemirror/language';
import { markdown, markdownLanguage } from '@codemirror/lang-markdown';
import { languages } from '@codemirror/language-data';
import { Emoji, Subscript, Superscript } from '@lezer/markdown';
import '../../packages/app/styles/index.css';
import { noteMarkdown } from '../../packages/app/editor/markdown-language.js';
import { livePreview } from '../../packages/app/editor/live-preview/index.js';
import { NoteEditor } from '../../packages/app/editor/NoteEditor.jsx';
import { createNote } from '../../packages/app/workspace/notes/store.js';

// The reference: CodeMirror's own Markdown language in the notes' dialect, as the library ships it.
const stockMarkdown = markdown({ base: markdownLanguage, codeLanguages: languages, extensions: [Subscript, Superscript, Emoji] });

// CodeMirror's standard keymap, which every editor as users get it has: the editors below move the
// caret with the same commands as the note editor. "bare-native" is without it, the browser moving
// the caret itself, the reference of earlier runs.
const standardKeys = keymap.of(defaultKeymap);

const VIEW_MODES = {
  bare: [stockMarkdown, standardKeys],
  'bare-native': [stockMarkdown],
  'bare-wrap': [stockMarkdown, EditorView.lineWrapping],
  'plain-wrap': [EditorView.lineWrapping],
  markdown: [noteMarkdown, standardKeys],
  live: [noteMarkdown, livePreview, standardKeys],
};

const host = document.getElementById('host');
let view = null;
const samples = [];
const work = [];
let pending = null;
let keyTime = -1;
// Whether something scrolled between the last key event and its painted frame (a line wrapped onto
// a row below the screen, say): the census of the slowest keystrokes.
let scrolled = false;
const scrolls = [];

/** Resolves after the next frame has been painted. */
const afterPaint = () =>
  new Promise((resolve) =>
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve(performance.now());
      channel.port2.postMessage(null);
    }),
  );

window.addEventListener(
  'keydown',
  (event) => {
    const start = event.timeStamp;
    keyTime = start;
    scrolled = false;
    pending = afterPaint().then((end) => {
      samples.push(end - start);
      scrolls.push(scrolled);
      pending = null;
    });
  },
  true,
);
document.addEventListener(
  'scroll',
  () => {
    scrolled = true;
  },
  { capture: true, passive: true },
);

function mountNoteEditor(text, live) {
  const noteId = createNote({ title: 'Banc', content: text });
  return new Promise((resolve) => {
    flushSync(() => createRoot(host).render(<NoteEditor noteId={noteId} live={live} onViewReady={(v) => v && resolve(v)} />));
  });
}

function mountView(text, extensions) {
  return new EditorView({ doc: text, extensions, parent: host });
}

// The end of the editor's own work on a key: its update has run (the frame is still to come).
const updateTimer = EditorView.updateListener.of((update) => {
  if (keyTime >= 0 && (update.docChanged || update.selectionSet)) {
    work.push(performance.now() - keyTime);
    keyTime = -1;
  }
});

window.bench = {
  /**
   * Mounts the editor of a mode ("bare" (with CodeMirror's standard keymap),
   * "bare-native" (without it), "bare-wrap", "plain-wrap" (no language), "markdown" (the
   * notes' language alone), "live", "note-editor" or "note-editor-source") and waits until the
   * text is parsed.
   */
  async mount(mode, text) {
    // The languages of the text's code blocks are loaded first, so that none arrives while typing.
    const names = new Set(Array.from(text.matchAll(/^```(\w+)/gm), (match) => match[1]));
    await Promise.all([...names].map((name) => LanguageDescription.matchLanguageName(languages, name)?.load()));
    if (mode.startsWith('note-editor')) view = await mountNoteEditor(text, mode === 'note-editor');
    else view = mountView(text, VIEW_MODES[mode]);
    view.dispatch({ effects: StateEffect.appendConfig.of(updateTimer) });
    ensureSyntaxTree(view.state, view.state.doc.length, 60000);
    view.dispatch({});
    for (let i = 0; i < 20; i += 1) await afterPaint();
    return { lines: view.state.doc.lines, blocks: host.querySelectorAll('.cm-lp-block').length };
  },
  /** Puts the caret at the end of line n, scrolled into view, and focuses the editor. */
  async caretAtLineEnd(n) {
    view.focus();
    view.dispatch({ selection: { anchor: view.state.doc.line(n).to }, scrollIntoView: true });
    for (let i = 0; i < 5; i += 1) await afterPaint();
  },
  /** Puts the caret at document position `pos`, scrolled into view, and focuses the editor. */
  async caretAt(pos) {
    view.focus();
    view.dispatch({ selection: { anchor: pos }, scrollIntoView: true });
    for (let i = 0; i < 5; i += 1) await afterPaint();
  },
  /**
   * Waits for the frame after the last key event; answers [key to painted frame, key to the
   * editor's update done, whether something scrolled in between].
   */
  async lastSample() {
    if (pending) await pending;
    return [samples[samples.length - 1], work[work.length - 1], scrolls[scrolls.length - 1]];
  },
  caret: () => view.state.selection.main.head,
  caretLine: () => view.state.doc.lineAt(view.state.selection.main.head).number,
  length: () => view.state.doc.length,
  hasLivePreview: () => host.querySelector('.cm-lp-block, .cm-lp-bullet, .cm-lp-task') !== null,
};
