import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { factsScan } from './facts-scan.js';
import { holdNoteFacts, noteExcerpt, noteFacts, observeNoteFacts, releaseNoteFacts, SLICED_FACTS_UNITS } from './note-facts.js';
import { deleteNote, getNoteText, setNoteContent } from '../notes/store.js';
import { tagTreeIndex } from './tag-tree.js';
import { extractTagsAndLinks } from './text-facts.js';
import { addNote, clearWorkspace } from '../notes/test-fixture.js';

vi.mock('./facts-scan.js', async (actual) => {
  const module = await actual();
  return { ...module, factsScan: vi.fn(module.factsScan) };
});
vi.mock('./text-facts.js', async (actual) => {
  const module = await actual();
  return { ...module, extractTagsAndLinks: vi.fn(module.extractTagsAndLinks) };
});

// Just over the length whose facts are read at once.
const filler = (n = SLICED_FACTS_UNITS) => 'du texte\n'.repeat(Math.ceil(n / 9));
const longText = (tail) => `# Titre\nDébut #tête\n${filler()}${tail}`;

let unobserve = () => {};
let arrived = [];

beforeEach(() => {
  clearWorkspace();
  vi.mocked(factsScan).mockClear();
  vi.mocked(extractTagsAndLinks).mockClear();
  arrived = [];
  unobserve = observeNoteFacts((id) => arrived.push(id));
});
afterEach(() => unobserve());

const factsIn = (id) =>
  vi.waitFor(() => {
    expect(arrived).toContain(id);
  });

describe('the facts of a long text', () => {
  it('are read in slices: none at first for a new note, then the whole text’s, told once', async () => {
    const id = addNote('Long', longText('#fin [[Lien]] `#code`'));
    expect(noteFacts(id).tags).toEqual([]);
    await factsIn(id);
    expect(arrived).toEqual([id]);
    expect(noteFacts(id)).toMatchObject({ tags: ['tête', 'fin'], lowerTags: ['tête', 'fin'], links: ['Lien'] });
    expect(noteFacts(id).linkKeys).toEqual(new Set(['lien']));
    expect(noteFacts(id)).toBe(noteFacts(id));
    expect(extractTagsAndLinks).not.toHaveBeenCalled();
  });

  it('stay those of the version before until the new ones are read', async () => {
    const id = addNote('Long', longText('#avant'));
    noteFacts(id);
    await factsIn(id);
    setNoteContent(id, longText('#après'));
    expect(noteFacts(id).tags).toEqual(['tête', 'avant']);
    await vi.waitFor(() => expect(arrived).toEqual([id, id]));
    expect(noteFacts(id).tags).toEqual(['tête', 'après']);
  });

  it('wait while the text is held, however often asked for, and are read once on release', async () => {
    const id = addNote('Long', 'début');
    holdNoteFacts(id);
    const text = getNoteText(id);
    for (let part = 0; part < 3; part += 1) {
      text.insert(text.length, `${filler()}#part${part}\n`);
      expect(noteFacts(id).tags).toEqual([]);
    }
    expect(factsScan).not.toHaveBeenCalled();
    releaseNoteFacts(id);
    await factsIn(id);
    expect(factsScan).toHaveBeenCalledTimes(1);
    expect(noteFacts(id).tags).toEqual(['part0', 'part1', 'part2']);
  });

  it('are dropped with their note', async () => {
    const id = addNote('Long', longText('#fin'));
    noteFacts(id);
    deleteNote(id);
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(arrived).toEqual([]);
    expect(noteFacts(id).tags).toEqual([]);
  });

  it('bring the tag tree up to date when they are in', async () => {
    const tree = tagTreeIndex();
    tree.current();
    let told = 0;
    const stop = tree.subscribe(() => {
      told += 1;
    });
    const id = addNote('Long', longText('#projet/a'));
    expect([...tree.current().root.children.keys()]).toEqual([]);
    await factsIn(id);
    expect(told).toBeGreaterThan(0);
    expect([...tree.current().root.children.keys()]).toEqual(['tête', 'projet']);
    stop();
  });
});

describe('noteExcerpt', () => {
  it('reads the head of a long text only, without its tags and links', () => {
    const id = addNote('Long', longText('#fin'));
    expect(noteExcerpt(id)).toMatch(/^Titre Début #tête du texte du texte/);
    expect(factsScan).not.toHaveBeenCalled();
    const short = addNote('Court', 'Un *texte* court #tag');
    expect(noteExcerpt(short)).toBe('Un texte court #tag');
    expect(extractTagsAndLinks).not.toHaveBeenCalled();
  });
});
