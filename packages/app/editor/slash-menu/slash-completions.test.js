import { EditorSelection, EditorState, Transaction } from '@codemirror/state';
import { CompletionContext } from '@codemirror/autocomplete';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { isToggleOpen, toggleOpenState } from '../live-preview/index.js';
import { SLASH_COMMANDS } from './slash-commands.js';
import { OPEN_AI_EVENT, slashCompletions } from './slash-completions.js';
import { foldForSlashMatch } from './fold-for-slash-match.js';

const CARET = '‸';

// "‸" marks the caret; "«" and "»" mark a selection's anchor and head.
function parse(marked) {
  const doc = marked.replace(/[‸«»]/g, '');
  const at = (mark) => {
    const i = marked.indexOf(mark);
    return i < 0 ? -1 : marked.slice(0, i).replace(/[‸«»]/g, '').length;
  };
  return marked.includes(CARET) ? { doc, anchor: at(CARET), head: at(CARET) } : { doc, anchor: at('«'), head: at('»') };
}

function show(state) {
  const { anchor, head } = state.selection.main;
  const doc = state.doc.toString();
  if (anchor === head) return doc.slice(0, anchor) + CARET + doc.slice(anchor);
  return doc.slice(0, anchor) + '«' + doc.slice(anchor, head) + '»' + doc.slice(head);
}

// A stand-in view: the options only read the state and dispatch.
function viewOf(marked) {
  const { doc, anchor } = parse(marked);
  const view = {
    state: EditorState.create({ doc, selection: EditorSelection.cursor(anchor), extensions: toggleOpenState }),
    events: [],
    dispatch(spec) {
      const tr = view.state.update(spec);
      view.events.push(tr.annotation(Transaction.userEvent));
      view.state = tr.state;
    },
  };
  return view;
}

function complete(view, explicit = false) {
  return slashCompletions(new CompletionContext(view.state, view.state.selection.main.head, explicit));
}

function choose(marked, label) {
  const view = viewOf(marked);
  const result = complete(view);
  const option = result.options.find((o) => o.label === label);
  option.apply(view, option, result.from, result.to);
  return view;
}

describe('the slash menu lists', () => {
  it('every command under its section heading for a bare "/"', () => {
    const result = complete(viewOf('/‸'));
    expect(result.options.map((o) => o.label)).toEqual(SLASH_COMMANDS.map((c) => c.label));
    expect(new Set(result.options.map((o) => o.section.name))).toEqual(
      new Set(['Suggestions', 'Blocs de base', 'Mise en forme', 'Médias et blocs', 'Liens entre notes', 'Insérer']),
    );
    expect(result.filter).toBe(false);
    expect(result.validFor).toBeUndefined();
  });

  it.each([
    ['tit', ['Titre 1', 'Titre 2', 'Titre 3']],
    ['ETIQ', ['Étiquette']],
    ['étiq', ['Étiquette']],
    ['titre 2', ['Titre 2']],
    ["aujourd'hui", ['Date du jour']],
  ])('the commands matching "%s", without headings', (query, labels) => {
    const result = complete(viewOf(`une ligne /${query}‸`));
    expect(result.options.map((o) => o.label)).toEqual(labels);
    expect(result.options.every((o) => o.section === undefined)).toBe(true);
  });

  it('prefix matches before inner matches, then by section: "ia" puts the assistant first', () => {
    const labels = complete(viewOf('/ia‸')).options.map((o) => o.label);
    // "ia" starts a keyword of the assistant and lies inside "pliable", a keyword of the toggle.
    expect(labels).toEqual(['Demander à l’IA', 'Menu déroulant']);
  });

  it.each([['et/ou‸'], ['/zzz‸'], ['a /b/c‸'], ['sans barre‸']])('nothing for %s', (marked) => {
    expect(complete(viewOf(marked))).toBeNull();
  });
});

describe('the shortcut details of the slash menu', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.resetModules();
  });

  it.each([
    ['Linux x86_64', ['Ctrl+J', 'Ctrl+B', 'Ctrl+I']],
    ['Win32', ['Ctrl+J', 'Ctrl+B', 'Ctrl+I']],
    ['MacIntel', ['⌘J', '⌘B', '⌘I']],
  ])('name the keys as the platform does (%s)', async (platform, details) => {
    vi.stubGlobal('navigator', { platform, userAgent: '' });
    vi.resetModules();
    const { SLASH_COMMANDS_BY_LABEL } = await import('./slash-commands.js');
    expect(['Demander à l’IA', 'Gras', 'Italique'].map((label) => SLASH_COMMANDS_BY_LABEL.get(label).detail)).toEqual(details);
  });
});

describe('choosing a slash command', () => {
  afterEach(() => vi.restoreAllMocks());

  it.each([
    ['Texte', '## Titre /tex‸', 'Titre ‸'],
    ['Texte', '  - [x] tâche /te‸', '  tâche ‸'],
    ['Texte', 'simple /‸', 'simple ‸'],
    ['Titre 1', '/‸', '# ‸'],
    ['Titre 2', 'avant /ti‸', 'avant \n## ‸'],
    ['Titre 3', '/titre 3‸', '### ‸'],
    ['Liste à puces', '/‸', '- ‸'],
    ['Liste numérotée', '/‸', '1. ‸'],
    ['Liste de tâches', '/‸', '- [ ] ‸'],
    ['Menu déroulant', 'texte /menu‸', 'texte \n:::toggle «Titre»\nContenu du menu\n:::\n'],
    ['Citation', '/‸', '> ‸'],
    ['Séparateur', '/‸', '---\n‸'],
    ['Gras', 'un /gr‸ mot', 'un **«texte»** mot'],
    ['Italique', '/‸', '*«texte»*'],
    ['Barré', '/‸', '~~«texte»~~'],
    ['Code en ligne', '/‸', '`«code»`'],
    ['Lien', '/‸', '[«texte»](https://)'],
    ['Bloc de code', '/‸', '```\n‸\n```'],
    ['Tableau', '/‸', '| «Colonne 1» | Colonne 2 |\n| --- | --- |\n|  |  |\n'],
    ['Image', '/‸', '![«description»](chemin-ou-url)'],
    ['Note liée', 'voir /‸', 'voir [[‸'],
    ['Étiquette', 'voir /‸', 'voir #‸'],
  ])('"%s" on %j gives %j', (label, before, after) => {
    const view = choose(before, label);
    expect(show(view.state)).toBe(after);
    expect(view.events.every((event) => event === 'input')).toBe(true);
  });

  it('"Demander à l’IA" removes the "/" and asks the frame for the assistant', () => {
    const seen = vi.fn();
    globalThis.window ??= new EventTarget();
    window.addEventListener(OPEN_AI_EVENT, seen);
    const view = choose('texte /ia‸', 'Demander à l’IA');
    window.removeEventListener(OPEN_AI_EVENT, seen);
    expect(show(view.state)).toBe('texte ‸');
    expect(seen).toHaveBeenCalledTimes(1);
  });

  it('"Date du jour" and "Heure" write today in French at the caret, on the same line', () => {
    vi.useFakeTimers({ now: new Date(2025, 2, 5, 9, 7) });
    try {
      expect(show(choose('le /date‸', 'Date du jour').state)).toBe('le 5 mars 2025‸');
      expect(show(choose('à /heure‸', 'Heure').state)).toBe('à 09:07‸');
    } finally {
      vi.useRealTimers();
    }
  });

  it('a new toggle shows open, also under an indented "/"', () => {
    for (const [before, head] of [['x /menu‸', 3], ['  /menu‸', 0]]) {
      const view = choose(before, 'Menu déroulant');
      expect(isToggleOpen(view.state, head)).toBe(true);
    }
  });
});

describe('foldForSlashMatch', () => {
  it('drops accents and case', () => {
    expect(foldForSlashMatch('Étiquette Déroulant')).toBe('etiquette deroulant');
  });
});
