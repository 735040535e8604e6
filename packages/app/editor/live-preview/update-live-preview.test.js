// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { Compartment, EditorSelection } from '@codemirror/state';
import { Language, defineLanguageFacet, ensureSyntaxTree, syntaxTree } from '@codemirror/language';
import { buildLivePreview } from './build-live-preview.js';
import { livePreviewField } from './live-preview-field.js';
import { flipToggle } from './toggles/toggle-open-state.js';
import { TaskCheckboxWidget } from './widgets/task-checkbox-widget.js';
import { ToggleChevronWidget } from './toggles/toggle-chevron-widget.js';
import { markdown, markdownLanguage } from '@codemirror/lang-markdown';
import { Emoji, Subscript, Superscript } from '@lezer/markdown';
import { noteSyntaxParser } from '../markdown-language.js';
import { longParagraphs } from '../long-paragraphs/index.js';
import { previewState, visibleLines } from './live-preview.fixture.js';

// Task boxes and chevrons keep the position they were made at while the text moves; a press reads it again.
function widgetArguments(widget) {
  if (widget instanceof TaskCheckboxWidget) return { checked: widget.checked };
  if (widget instanceof ToggleChevronWidget) return { open: widget.open };
  return widget;
}

function describeSet(set) {
  const items = [];
  for (const cursor = set.iter(); cursor.value; cursor.next()) {
    const { spec } = cursor.value;
    const widget = spec.widget ? `${spec.widget.constructor.name}:${JSON.stringify(widgetArguments(spec.widget))}` : '';
    items.push(`${cursor.from}-${cursor.to} ${spec.class ?? ''} ${spec.block ? 'block' : ''} ${widget}`);
  }
  return items.sort();
}

/** `state` with its text parsed whole: on a loaded machine the parse after a change can stop at its time budget. */
function parsedWhole(state) {
  ensureSyntaxTree(state, state.doc.length, 60_000);
  return state.update({}).state;
}

function expectSameAsFullBuild(state, step) {
  const kept = state.field(livePreviewField);
  const fresh = buildLivePreview(state);
  expect(describeSet(kept.deco), step).toEqual(describeSet(fresh.deco));
  expect(describeSet(kept.atomic), step).toEqual(describeSet(fresh.atomic));
}

const SNIPPETS = [
  '\n', '\n\n', '```', '```js\n', '| a | b |\n', '|---|---|\n', ':::toggle T\n', ':::\n', ':::', '- [ ] ', '- ', '1. ',
  '**', '*', '`', '[[x]]', '[[a|b]]', '#tag ', '> ', '---\n', '# ', '## ', '![i](p.png)', '[l](u)', 'mot ', '~~', '---',
];

const START = [
  '---', 'titre: x', '---', '# Titre', '', 'Du **gras** et [[Lien|alias]] #tag.', '', '- [ ] tâche', '- [x] faite', '- puce',
  '', '| A | B |', '|---|---|', '| 1 | 2 |', '', '```js', 'let a = 1;', '```', '', ':::toggle Plus', 'caché **ici**',
  ':::toggle Dedans', 'fond', ':::', ':::', '', '> cité', '> encore', '', '---', '', 'fin ![img](a.png)',
].join('\n');

// A fixed pseudo-random sequence, so that a failure repeats.
function random(seed) {
  let s = seed;
  return () => {
    s = (s * 1103515245 + 12345) % 2147483648;
    return s / 2147483648;
  };
}

describe('updating the preview', () => {
  it.each([1, 2, 3, 4, 5, 6])('matches a full build after random edits, caret moves and toggles (run %i)', (seed) => {
    const next = random(seed);
    const pick = (n) => Math.floor(next() * n);
    let state = previewState(START);
    for (let step = 0; step < 150; step += 1) {
      const len = state.doc.length;
      const roll = next();
      let spec;
      if (roll < 0.45) {
        const at = pick(len + 1);
        const insert = SNIPPETS[pick(SNIPPETS.length)];
        spec = { changes: { from: at, insert }, selection: EditorSelection.cursor(at + insert.length) };
      } else if (roll < 0.6 && len > 0) {
        const from = pick(len);
        spec = { changes: { from, to: Math.min(len, from + 1 + pick(12)) } };
      } else if (roll < 0.85) {
        const a = pick(len + 1);
        spec = { selection: next() < 0.7 ? EditorSelection.cursor(a) : EditorSelection.range(a, pick(len + 1)) };
      } else if (roll < 0.92) {
        spec = { selection: EditorSelection.create([EditorSelection.cursor(pick(len + 1)), EditorSelection.cursor(pick(len + 1))]) };
      } else {
        const heads = [];
        for (let n = 1; n <= state.doc.lines; n += 1) if (state.doc.line(n).text.startsWith(':::toggle')) heads.push(state.doc.line(n).from);
        if (heads.length === 0) continue;
        spec = { effects: flipToggle.of(heads[pick(heads.length)]) };
      }
      state = state.update(spec).state;
      expectSameAsFullBuild(state, `step ${step}: ${JSON.stringify(spec.changes ?? spec.selection ?? 'toggle')}\n${state.doc}`);
    }
  });

  it('gives a line broken inside an open toggle the body class, with the caret above it', () => {
    let state = previewState('‸intro\n\n:::toggle T\nun deux\n:::\n\nfin');
    state = state.update({ effects: flipToggle.of(state.doc.line(3).from) }).state;
    state = state.update({ changes: { from: state.doc.line(4).from + 2, insert: '\n' } }).state;
    expectSameAsFullBuild(state, 'line break in the body');
    state = state.update({ changes: { from: state.doc.line(4).from + 1, insert: 'x' } }).state;
    expectSameAsFullBuild(state, 'typed in the body');
  });

  it('renders the rest of the note as code after an opening fence is typed, and back when it closes', () => {
    let state = previewState('intro\n\n## Titre\n\n- [ ] tâche\n\nfin');
    state = parsedWhole(state.update({ changes: { from: 6, insert: '```\n' }, selection: { anchor: 9 } }).state);
    expect(visibleLines(state).slice(1)).toEqual(['```', '', '## Titre', '', '- [ ] tâche', '', 'fin']);
    state = parsedWhole(state.update({ changes: { from: 10, insert: '```\n' }, selection: { anchor: 0 } }).state);
    expect(visibleLines(state)).toEqual(['intro', '<code>', '', 'Titre', '', '☐tâche', '', 'fin']);
    expectSameAsFullBuild(state, 'closed fence');
  });
});

describe('updating the preview of a long note', () => {
  it('matches a full build while the parser has only reached part of the text, as it goes on, and when edits come', () => {
    const section = (i) => `## Partie ${i}\n\n- [ ] tâche [[Lien ${i}]] #tag\n\n| a | b |\n|---|---|\n| ${i} | x |\n\n\`\`\`\ncode ${i}\n\`\`\`\n\n:::toggle T${i}\ncorps\n:::\n\n`;
    let state = previewState(Array.from({ length: 300 }, (_, i) => section(i)).join(''), [], { parsed: false });
    expect(syntaxTree(state).length).toBeLessThan(state.doc.length);
    const next = random(7);
    const pick = (n) => Math.floor(next() * n);
    for (let step = 0; step < 80; step += 1) {
      const parsed = syntaxTree(state).length;
      const roll = next();
      if (roll < 0.2) {
        ensureSyntaxTree(state, parsed + 1000 + pick(2500), 1000);
        state = state.update({}).state;
      } else if (roll < 0.7) {
        const at = pick(Math.min(state.doc.length, parsed + 3000));
        const insert = SNIPPETS[pick(SNIPPETS.length)];
        state = state.update({ changes: { from: at, insert }, selection: EditorSelection.cursor(at + insert.length) }).state;
      } else {
        state = state.update({ selection: EditorSelection.cursor(pick(Math.min(state.doc.length, parsed + 3000))) }).state;
      }
      expectSameAsFullBuild(state, `step ${step}, parsed to ${syntaxTree(state).length} of ${state.doc.length}`);
    }
  });
});

describe('updating the preview of a long paragraph', () => {
  // Paragraphs parsed in small pieces, so that a few thousand characters make many of them.
  const piecewise = () =>
    markdown({ base: markdownLanguage, extensions: [Subscript, Superscript, Emoji, longParagraphs(noteSyntaxParser, { minLength: 400, shortest: 24 })] });
  const INLINE = ['mot ', '**gras** ', '*it* ', '`code` ', '[[Lien|alias]] ', '#tag ', '[l](u) ', '![i](p.png) ', '~~b~~ ', '\n', '<b> ', '[x ', '] '];

  // One long line, decorated again only around each change: brackets and hashes side by side test
  // where it is cut, and text typed away from the caret shows the hidden marks it changes.
  const ONE_LINE = [...INLINE.filter((text) => text !== '\n'), '[[a]]] ', ']] ', '[[ ', ']', '[', '#', '(#t) ', '[[x|#y]]', '][[', '[[a b]] ', 'x][[y]] ', '[a][[b]]'];
  const CASES = [1, 2, 3, 4].flatMap((seed) => [
    [seed, 'lines', INLINE, 0],
    [seed + 10, 'one line', ONE_LINE, 0.6],
  ]);

  it('matches a full build after each edit near the brackets and hashes of a long line, the caret on another line', () => {
    const segment = 'mot [[a]] [b] [[c|d]] x]][[e]]] #t (#u) [w](v) [[f g]]#h [y]x ';
    const base = previewState(`‸# Titre\n\n${segment.repeat(40)}\n\nfin`, [], { language: piecewise() });
    const middle = base.doc.line(3).from + segment.length * 20;
    const edits = (at) => [{ from: at, insert: ']' }, { from: at, insert: '[' }, { from: at, insert: 'x' }, { from: at, insert: '#' },
      { from: at, to: at + 1 }, { from: at, to: at + 2, insert: ' ' }, [{ from: at, insert: ']' }, { from: at + 3, insert: '[' }]];
    for (let at = middle; at < middle + segment.length; at += 1) {
      for (const changes of edits(at)) expectSameAsFullBuild(base.update({ changes }).state, JSON.stringify(changes));
    }
  });

  // The first parse of a state stops a few thousand characters in, cutting a longer paragraph
  // short; the parser finishes it later in a transaction that changes only the tree.
  const segment = 'mot **gras** [[a|b]] #t `c` [l](u) *it* ';
  it.each([
    ['one long paragraph', `${segment.repeat(200)}‸`],
    ['a long paragraph with lines', `# Titre\n\n${`${segment}\n`.repeat(200)}fin‸`],
    ['blocks after it', `${segment.repeat(120)}\n\n- [ ] tâche\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n\`\`\`js\nlet a;\n\`\`\`\n\n> cité ‸`],
    ['the caret inside it', `${segment.repeat(50)}‸${segment.repeat(150)}`],
  ])('matches a full build when the parser finishes a paragraph cut short (%s)', (_, text) => {
    let state = previewState(text, [], { parsed: false, language: piecewise() });
    const before = syntaxTree(state);
    ensureSyntaxTree(state, state.doc.length, 60_000);
    state = state.update({}).state;
    expect(syntaxTree(state)).not.toBe(before);
    expectSameAsFullBuild(state, 'parsed');
  });

  // Another parser with the same nodes over the same text: a new tree whose paragraphs are cut
  // into other pieces, and whose nodes differ where the syntax does.
  const data = defineLanguageFacet();
  const pieces = (syntax, shortest) => new Language(data, syntax.configure(longParagraphs(syntax, { minLength: 400, shortest })));
  const withSubscript = noteSyntaxParser;
  const withoutSubscript = markdownLanguage.parser;
  it.each([
    ['one long paragraph, cut otherwise', withSubscript, `H~2~O x^2^ **gras** ${segment.repeat(60)}‸ fin ~3~`],
    ['a paragraph among blocks, cut otherwise', withSubscript, `# Titre\n\n- H~2~O\n\n${segment.repeat(60)} x^2^ ~y~\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\nfin‸`],
    ['one long paragraph, parsed otherwise', withoutSubscript, `H~2~O x^2^ **gras** ${segment.repeat(60)}‸ fin ~3~`],
  ])('matches a full build when the language is configured again over the same text (%s)', (_, syntax, text) => {
    const language = new Compartment();
    let state = previewState(text, [], { language: language.of(pieces(syntax, 24)) });
    const other = syntax === withSubscript ? pieces(syntax, 64) : pieces(noteSyntaxParser, 24);
    state = state.update({ effects: language.reconfigure(other) }).state;
    ensureSyntaxTree(state, state.doc.length, 60_000);
    expectSameAsFullBuild(state.update({}).state, 'configured');
  });

  it.each(CASES)('matches a full build after random edits and caret moves (run %i, %s)', (seed, _, inline, awayFromCaret) => {
    const next = random(seed);
    const pick = (n) => Math.floor(next() * n);
    let long = '';
    while (long.length < 6000) long += inline[pick(inline.length)];
    let state = previewState(`# Titre\n\n${long}\n\n- puce\n\n${long}`, [], { language: piecewise() });
    for (let step = 0; step < 80; step += 1) {
      const len = state.doc.length;
      const roll = next();
      let spec;
      if (roll < 0.5) {
        const at = pick(len + 1);
        const insert = next() < 0.8 ? inline[pick(inline.length)] : SNIPPETS[pick(SNIPPETS.length)];
        spec = { changes: { from: at, insert } };
        if (awayFromCaret === 0 || next() >= awayFromCaret) spec.selection = EditorSelection.cursor(at + insert.length);
      } else if (roll < 0.65 && len > 0) {
        const from = pick(len);
        spec = { changes: { from, to: Math.min(len, from + 1 + pick(30)) } };
      } else {
        spec = { selection: EditorSelection.cursor(pick(len + 1)) };
      }
      state = state.update(spec).state;
      expectSameAsFullBuild(state, `step ${step}: ${JSON.stringify(spec.changes ?? spec.selection)}`);
    }
  });
});
