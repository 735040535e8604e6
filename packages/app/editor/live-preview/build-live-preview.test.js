// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { EditorSelection, EditorState } from '@codemirror/state';
import { buildLivePreview } from './build-live-preview.js';
import { cursorLines } from './cursor-lines.js';
import { frontMatterEnd } from './front-matter-end.js';
import { livePreviewField } from './live-preview-field.js';
import { flipToggle, isToggleClosed, isToggleOpen, openToggle } from './toggles/toggle-open-state.js';
import { lineClasses, markedTexts, previewState, visibleLines, widgets } from './live-preview.fixture.js';

describe('headings and marks', () => {
  it('hides "## " off the caret line and shows it on it, with the heading class on both', () => {
    const away = previewState('## Titre\n\ntexte‸');
    expect(visibleLines(away)[0]).toBe('Titre');
    expect(lineClasses(away, 1)).toEqual(['cm-lp-h2']);
    const on = previewState('## Ti‸tre\n\ntexte');
    expect(visibleLines(on)[0]).toBe('## Titre');
    expect(lineClasses(on, 1)).toEqual(['cm-lp-h2']);
  });

  it('gives each heading level its class', () => {
    const state = previewState('# a\n### c\n###### f\n\nx‸');
    expect([1, 2, 3].map((n) => lineClasses(state, n))).toEqual([['cm-lp-h1'], ['cm-lp-h3'], ['cm-lp-h6']]);
    expect(visibleLines(state).slice(0, 3)).toEqual(['a', 'c', 'f']);
  });

  it('reveals the syntax of caret lines only, not of lines under a selection', () => {
    const selected = previewState('«**gras** et *it*\n~~barré~~»\n\nfin‸');
    expect(visibleLines(selected).slice(0, 2)).toEqual(['gras et it', 'barré']);
    const carets = previewState('**gras**‸ et *it*\n~~barré~~‸\n\nfin');
    expect(visibleLines(carets).slice(0, 2)).toEqual(['**gras** et *it*', '~~barré~~']);
  });

  it('shows only the text of an inline link, and hides quote marks while keeping the quote class', () => {
    const state = previewState('Voir [le site](https://exemple.fr "titre") ici\n> cité\n> encore\n\nx‸');
    expect(visibleLines(state).slice(0, 3)).toEqual(['Voir le site "titre" ici', 'cité', 'encore']);
    expect(lineClasses(state, 2)).toEqual(['cm-lp-quote']);
    expect(lineClasses(state, 3)).toEqual(['cm-lp-quote']);
  });

  it('marks inline code on every line and hides its backquotes off the caret line', () => {
    const away = previewState('un `code` ici\n\nx‸');
    expect(markedTexts(away, 'cm-lp-code')).toEqual(['`code`']);
    expect(visibleLines(away)[0]).toBe('un code ici');
    const on = previewState('un `code`‸ ici');
    expect(markedTexts(on, 'cm-lp-code')).toEqual(['`code`']);
    expect(visibleLines(on)[0]).toBe('un `code` ici');
  });

  it('hides sub- and superscript marks and draws rules off the caret line', () => {
    const state = previewState('H~2~O et x^2^\n\n---\n\nfin‸');
    expect(visibleLines(state)).toEqual(['H2O et x2', '', '<hr>', '', 'fin']);
    expect(visibleLines(previewState('a\n\n---‸'))[2]).toBe('---');
  });
});

describe('lists and tasks', () => {
  it('draws bullets, task boxes (standing for the space after them too) without a dash, and keeps the numbers of ordered items', () => {
    const state = previewState('- puce\n- [ ] à faire\n- [x] fait\n1. [ ] numéroté\n2. deux\n\nfin‸');
    expect(visibleLines(state).slice(0, 5)).toEqual(['• puce', '☐à faire', '☑fait', '1. ☐numéroté', '2. deux']);
    expect(lineClasses(state, 2)).toEqual([]);
    expect(lineClasses(state, 3)).toEqual(['cm-lp-task-done']);
  });

  it('keeps the task box on the caret line and shows its dash there', () => {
    const state = previewState('- [X] fait‸');
    expect(visibleLines(state)).toEqual(['- ☑fait']);
    expect(lineClasses(state, 1)).toEqual(['cm-lp-task-done']);
    expect(widgets(state).map((w) => [w.checked, w.from])).toEqual([[true, 2]]);
  });
});

describe('tables and fenced code', () => {
  const table = '| A | **B** |\n|---|---|\n| 1 | [[Note]] |';

  it('renders a table as one block until a caret enters any of its lines, then shows it raw', () => {
    const away = previewState(`avant\n\n${table}\n\naprès‸`);
    expect(visibleLines(away)).toEqual(['avant', '', '<table>', '', 'après']);
    const block = widgets(away).find((w) => w.kind === 'table');
    expect(block.source).toBe(table);

    const inside = previewState(`avant\n\n| A | **B** |‸\n|---|---|\n| 1 | [[Note]] |\n\naprès`);
    expect(visibleLines(inside).slice(2, 5)).toEqual(['| A | **B** |', '|---|---|', '| 1 | Note |']);
    expect(markedTexts(inside, 'cm-lp-wikilink')).toEqual(['[[Note]]']);
  });

  it('renders a fence standing alone on its lines unless a caret is inside, never one after a list or quote mark', () => {
    const fence = '```js\nlet a = 1;\n```';
    const away = previewState(`${fence}\n\n- \`\`\`\n  code\n  \`\`\`\n\n> \`\`\`\n> cité\n> \`\`\`\n\nfin‸`);
    expect(visibleLines(away)).toEqual(['<code>', '', '• ```', '  code', '  ```', '', '```', '> cité', '> ```', '', 'fin']);
    const indented = previewState('- item\n  ```\n  code\n  ```\n\nfin‸');
    expect(visibleLines(indented)).toEqual(['• item', '<code>', '', 'fin']);
    const inside = previewState('```js\nlet a‸ = 1;\n```\n\nfin');
    expect(visibleLines(inside).slice(0, 3)).toEqual(fence.split('\n'));
  });

  it('skips wikilinks and tags inside rendered blocks but marks them in code shown as source', () => {
    const away = previewState('```\n[[Dans le code]] #tag\n```\n\nfin‸');
    expect(markedTexts(away, 'cm-lp-wikilink')).toEqual([]);
    const inside = previewState('```\n[[Dans le code]] #tag‸\n```');
    expect(markedTexts(inside, 'cm-lp-wikilink')).toEqual(['[[Dans le code]]']);
    expect(markedTexts(inside, 'cm-lp-tag')).toEqual(['#tag']);
  });
});

describe('images', () => {
  it('replaces an inline image off the caret line and leaves reference images as text', () => {
    const state = previewState('![un chat](assets/chat.png)\n\n![ref][1]\n\n[1]: x.png\n\nfin‸');
    expect(visibleLines(state)[0]).toBe('<img assets/chat.png "un chat">');
    expect(visibleLines(state)[2]).toBe('ref[1]');
    expect(widgets(state).filter((w) => w.constructor.name === 'ImageWidget')).toHaveLength(1);
    expect(visibleLines(previewState('![un chat](chat.png)‸'))[0]).toBe('![un chat](chat.png)');
  });
});

describe('wikilinks and tags', () => {
  it.each([
    ['[[Cible]]', 'Cible'],
    ['[[Cible|alias]]', 'alias'],
  ])('shows %s off the caret line as %s, and marks it whole', (link, shown) => {
    const state = previewState(`voir ${link} fin\n\nx‸`);
    expect(visibleLines(state)[0]).toBe(`voir ${shown} fin`);
    expect(markedTexts(state, 'cm-lp-wikilink')).toEqual([link]);
  });

  it('keeps a wikilink raw but marked on the caret line, leaves an empty alias unmarked and accepts "[" in a target', () => {
    const state = previewState('voir [[Cible|alias]]‸\n[[vide|]] [[[crochet]]');
    expect(visibleLines(state)[0]).toBe('voir [[Cible|alias]]');
    expect(markedTexts(state, 'cm-lp-wikilink')).toEqual(['[[Cible|alias]]', '[[[crochet]]']);
  });

  it('marks tags at a line start or after a blank or "(", all-digit ones included, on every line', () => {
    const state = previewState('#projet et #2024 (#a/b-c_d) mais pas a#b\n# Titre\n‸#ici');
    expect(markedTexts(state, 'cm-lp-tag')).toEqual(['#projet', '#2024', '#a/b-c_d', '#ici']);
  });
});

describe('toggles', () => {
  const doc = ':::toggle Détails\ncorps\n:::toggle Interne\nfond\n:::\n:::\nfin‸';

  it('starts closed: a chevron before the title, the body and its closer folded away', () => {
    const state = previewState(doc);
    expect(visibleLines(state)).toEqual(['▸Détails', '⋯', 'fin']);
    expect(lineClasses(state, 1)).toEqual(['cm-lp-toggle-head']);
    expect(isToggleClosed(state, 0)).toBe(true);
  });

  it('pairs innermost first; an open outer toggle shows its body and folds the closed inner one', () => {
    const state = previewState(doc).update({ effects: flipToggle.of(0) }).state;
    expect(isToggleOpen(state, 0)).toBe(true);
    expect(visibleLines(state)).toEqual(['▾Détails', 'corps', '▸Interne', '⋯', '⋯', 'fin']);
    expect(lineClasses(state, 1)).toEqual(['cm-lp-toggle-head', 'is-open']);
    expect(lineClasses(state, 2)).toEqual(['cm-lp-toggle-body']);
    expect(lineClasses(state, 3)).toEqual(['cm-lp-toggle-body', 'cm-lp-toggle-head']);
    const both = state.update({ effects: flipToggle.of(state.doc.line(3).from) }).state;
    expect(visibleLines(both)).toEqual(['▾Détails', 'corps', '▾Interne', 'fond', '⋯', '⋯', 'fin']);
    expect(lineClasses(both, 4)).toEqual(['cm-lp-toggle-body', 'cm-lp-toggle-body']);
  });

  it('drops the decorations inside a closed toggle', () => {
    const state = previewState(':::toggle T\n# Titre [[Lien]] #tag\n- [ ] tâche\n:::\nfin‸');
    expect(widgets(state).map((w) => w.constructor.name)).toEqual(['ToggleChevronWidget']);
    expect(markedTexts(state, 'cm-lp-tag')).toEqual([]);
    expect(lineClasses(state, 2)).toEqual([]);
  });

  it('shows the raw head of a closed toggle with the caret on it and keeps the body folded', () => {
    const state = previewState(':::toggle Tit‸re\ncorps\n:::\nfin');
    expect(visibleLines(state)).toEqual([':::toggle Titre', '⋯', 'fin']);
    const atomic = [];
    state.field(livePreviewField).atomic.between(0, state.doc.length, (from, to) => atomic.push([from, to]));
    expect(atomic).toEqual([[state.doc.line(2).from, state.doc.line(3).to]]);
  });

  it('shows the body of a closed toggle holding a caret, hiding the closer unless the caret is on it', () => {
    expect(visibleLines(previewState(':::toggle T\nco‸rps\n:::\nfin'))).toEqual(['▸T', 'corps', '⋯', 'fin']);
    expect(visibleLines(previewState(':::toggle T\ncorps\n:::‸\nfin'))).toEqual(['▸T', 'corps', ':::', 'fin']);
  });

  it('treats a head without a closer and a stray closer as plain lines', () => {
    const state = previewState(':::\n:::toggle Seul\ntexte‸');
    expect(visibleLines(state)).toEqual([':::', ':::toggle Seul', 'texte']);
    expect(lineClasses(state, 2)).toEqual([]);
  });

  it('keeps a toggle open as text is typed above it, and opens it once with openToggle', () => {
    let state = previewState('intro\n:::toggle T\ncorps\n:::‸');
    const head = state.doc.line(2).from;
    state = state.update({ effects: openToggle.of(head) }).state;
    state = state.update({ effects: openToggle.of(head) }).state;
    expect(isToggleOpen(state, head)).toBe(true);
    state = state.update({ changes: { from: 0, insert: 'texte ' } }).state;
    expect(isToggleOpen(state, head + 6)).toBe(true);
    expect(isToggleOpen(state, head)).toBe(false);
  });

  it('counts no toggle as closed without the live preview', () => {
    expect(isToggleClosed(EditorState.create({ doc: ':::toggle T\n:::' }), 0)).toBe(false);
  });
});

describe('front matter', () => {
  it.each([
    ['closed by "---"', '---\ntitre: x\n---\ncorps', 16],
    ['closed by "..." on line 5', '---\na: 1\nb: 2\nc: 3\n...\ncorps', 22],
    ['opened by "--- " with a space', '--- \na: 1\n---', 0],
    ['of one line', '---', 0],
    ['not on the first line', 'texte\n---\n---', 0],
    ['closed on line 301', `---\n${'a: 1\n'.repeat(299)}---`, 0],
    ['closed on line 300', `---\n${'a: 1\n'.repeat(298)}---`, 4 + 298 * 5 + 3],
  ])('ends a front matter %s at %i', (_case, doc, end) => {
    expect(frontMatterEnd(EditorState.create({ doc }))).toBe(end);
  });

  it('decorates nothing when the front matter fills the note', () => {
    const state = previewState('---\n:::toggle T\n# x\n---');
    expect(state.field(livePreviewField).deco.size).toBe(0);
  });

  it('decorates nothing inside the front matter', () => {
    const state = previewState('---\ntitre: **x** #tag [[L]]\n---\n## Corps\n\nfin‸');
    expect(visibleLines(state).slice(0, 4)).toEqual(['---', 'titre: **x** #tag [[L]]', '---', 'Corps']);
    expect(markedTexts(state, 'cm-lp-tag')).toEqual([]);
  });
});

describe('cursorLines', () => {
  it('holds the lines of carets only', () => {
    const state = previewState('un‸\n«deux\ntrois»\nquatre‸');
    expect([...cursorLines(state)].sort()).toEqual([1, 4]);
  });
});

describe('rebuilding', () => {
  it('keeps the decorations when the caret moves within its line, and rebuilds when it changes line', () => {
    const state = previewState('## Titre\n\ntexte‸ suite');
    const preview = state.field(livePreviewField);
    const sameLine = state.update({ selection: EditorSelection.cursor(state.doc.length) }).state;
    expect(sameLine.field(livePreviewField)).toBe(preview);
    const otherLine = state.update({ selection: EditorSelection.cursor(1) }).state;
    expect(otherLine.field(livePreviewField)).not.toBe(preview);
    expect(buildLivePreview(otherLine).deco.size).toBe(otherLine.field(livePreviewField).deco.size);
  });
});
