// @vitest-environment jsdom
import { EditorState, Transaction } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { afterEach, describe, expect, it } from 'vitest';
import * as Y from 'yjs';
import { noteEditorExtensions } from './note-editor-extensions.js';
import { RUN_PAUSE_MS } from './typed-run.js';

// jsdom lays nothing out; the editor's measuring only needs these to exist.
Range.prototype.getClientRects ??= () => [];
Range.prototype.getBoundingClientRect ??= () => new DOMRect();

const NET = 'relais';
const views = [];
afterEach(() => views.splice(0).forEach((view) => view.destroy()));

/** A device: a document with the given client id, holding `initial`, and a note editor bound to its text. */
function device(clientID, initial) {
  const doc = new Y.Doc();
  doc.clientID = clientID;
  Y.applyUpdate(doc, initial);
  const ytext = doc.getText('t');
  const undoManager = new Y.UndoManager(ytext, { captureTimeout: 400 });
  const state = EditorState.create({
    doc: ytext.toString(),
    selection: { anchor: ytext.length },
    extensions: noteEditorExtensions({ ytext, awareness: null, undoManager, live: true, callbacks: () => ({}), bump: [] }),
  });
  const view = new EditorView({ state, parent: document.body });
  views.push(view);
  const outbox = [];
  doc.on('update', (update, origin) => {
    if (origin !== NET) outbox.push(update);
  });
  return { doc, view, outbox, text: () => view.state.doc.toString() };
}

/** A key typed at the caret, as the editor's input handling dispatches it. */
function type(view, ch, time = Date.now()) {
  view.dispatch(view.state.update(view.state.replaceSelection(ch), { userEvent: 'input.type', annotations: Transaction.time.of(time) }));
}

// Another device's task: what the binding queued runs before the next key or message.
const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

function seeded(seed) {
  let state = seed;
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
}

const initialState = () => {
  const seed = new Y.Doc();
  seed.getText('t').insert(0, 'Début ');
  return Y.encodeStateAsUpdate(seed);
};

/**
 * Two editors type words at the end of one note while a plain yjs peer appends its own there; each
 * update reaches the others after a random number of keys. Returns the texts and every word typed.
 */
async function typeTogether({ seed, clients }) {
  const random = seeded(seed);
  const initial = initialState();
  const [a, b] = [device(clients[0], initial), device(clients[1], initial)];
  const peer = new Y.Doc();
  peer.clientID = clients[2];
  Y.applyUpdate(peer, initial);
  const peerOutbox = [];
  peer.on('update', (update, origin) => {
    if (origin !== NET) peerOutbox.push(update);
  });
  const nodes = [
    { doc: a.doc, outbox: a.outbox },
    { doc: b.doc, outbox: b.outbox },
    { doc: peer, outbox: peerOutbox },
  ];
  const words = { a: [], b: [], peer: [] };
  const keys = { a: '', b: '' };
  for (let i = 0; i < 6; i += 1) {
    words.a.push(`a${seed}x${i}q`);
    words.b.push(`b${seed}y${i}k`);
    keys.a += `${words.a[i]} `;
    keys.b += `${words.b[i]} `;
  }
  // Messages in flight: each one due after some ticks, delivered in order from each sender.
  const inFlight = nodes.map(() => []);
  let tick = 0;
  const deliver = (force) => {
    nodes.forEach((from, i) => {
      while (inFlight[i].length > 0 && (force || inFlight[i][0].due <= tick)) {
        const { update } = inFlight[i].shift();
        nodes.forEach((to, j) => j !== i && Y.applyUpdate(to.doc, update, NET));
      }
    });
  };
  const typed = { a: 0, b: 0 };
  while (typed.a < keys.a.length || typed.b < keys.b.length) {
    for (const [name, editor] of [['a', a], ['b', b]]) {
      if (typed[name] < keys[name].length && random() < 0.8) type(editor.view, keys[name][typed[name]++]);
    }
    if (random() < 0.15) {
      const word = `P${seed}p${words.peer.length}P`;
      words.peer.push(word);
      peer.getText('t').insert(peer.getText('t').length, word);
    }
    nodes.forEach(({ outbox }, i) => {
      for (const update of outbox.splice(0)) inFlight[i].push({ update, due: tick + Math.floor(random() * 5) });
    });
    deliver(false);
    await nextTask();
    tick += 1;
  }
  for (let round = 0; round < 3; round += 1) {
    nodes.forEach(({ outbox }, i) => inFlight[i].push(...outbox.splice(0).map((update) => ({ update, due: tick }))));
    deliver(true);
    await nextTask();
  }
  return { texts: [a.text(), b.text(), peer.getText('t').toString()], words: [...words.a, ...words.b, ...words.peer] };
}

describe('two editors typing at one place with a third device appending there', () => {
  it.each([
    [1, [2, 3, 1]],
    [2, [3, 2, 1]],
    [3, [1, 3, 2]],
    [4, [2, 1, 3]],
    [5, [3, 1, 2]],
    [6, [2, 3, 1]],
  ])('keeps every word whole and ends with one text (seed %i, client ids %j)', async (seed, clients) => {
    const { texts, words } = await typeTogether({ seed, clients });
    expect(texts[1]).toBe(texts[0]);
    expect(texts[2]).toBe(texts[0]);
    const torn = words.filter((word) => !texts[0].includes(word));
    expect(torn, texts[0]).toEqual([]);
  });
});

describe('the caret against another device\'s text', () => {
  const initial = initialState();

  it('stays after the last typed character when text arrives there, and the next key follows it', async () => {
    const a = device(2, initial);
    const other = new Y.Doc();
    Y.applyUpdate(other, initial);
    for (const ch of 'moi') type(a.view, ch);
    Y.applyUpdate(other, Y.encodeStateAsUpdate(a.doc));
    const sent = [];
    other.on('update', (update) => sent.push(update));
    other.getText('t').insert(other.getText('t').length, 'AUTRE');
    for (const update of sent) Y.applyUpdate(a.doc, update, NET);
    await nextTask();
    expect(a.view.state.selection.main.head).toBe('Début moi'.length);
    type(a.view, '!');
    expect(a.text()).toBe('Début moi!AUTRE');
  });

  it('moves the run\'s keys that a concurrent insertion split off back before it', async () => {
    const a = device(3, initial);
    const other = new Y.Doc();
    other.clientID = 1;
    Y.applyUpdate(other, initial);
    for (const ch of 'zxA') type(a.view, ch);
    Y.applyUpdate(other, Y.encodeStateAsUpdate(a.doc));
    // Typed on before the other device's word arrives: yjs puts that word before these keys.
    for (const ch of 'x07') type(a.view, ch);
    const sent = [];
    other.on('update', (update) => sent.push(update));
    other.getText('t').insert(other.getText('t').length, 'AUTRE');
    for (const update of sent) Y.applyUpdate(a.doc, update, NET);
    expect(a.text()).toBe('Début zxAAUTREx07');
    await nextTask();
    expect(a.text()).toBe('Début zxAx07AUTRE');
    expect(a.view.state.selection.main.head).toBe('Début zxAx07'.length);
    type(a.view, '1');
    expect(a.text()).toBe('Début zxAx071AUTRE');
    expect(a.doc.getText('t').toString()).toBe(a.text());
  });

  it.each([
    ['typed before a pause', (view) => ['abc', 'def'].forEach((part, i) => [...part].forEach((ch) => type(view, ch, i * (RUN_PAUSE_MS + 1000)))), 'Début abcXdef', 3],
    ['typed elsewhere then left by the caret', (view) => {
      [...'abcdef'].forEach((ch) => type(view, ch));
      view.dispatch({ selection: { anchor: 0 }, userEvent: 'select' });
    }, 'Début abcXdef', 3],
  ])('leaves another device\'s text where it lands in text %s', async (_, write, expected, offset) => {
    const a = device(2, initial);
    write(a.view);
    const other = new Y.Doc();
    Y.applyUpdate(other, Y.encodeStateAsUpdate(a.doc));
    const sent = [];
    other.on('update', (update) => sent.push(update));
    other.getText('t').insert('Début '.length + offset, 'X');
    for (const update of sent) Y.applyUpdate(a.doc, update, NET);
    await nextTask();
    expect(a.text()).toBe(expected);
  });
});
