import { describe, expect, it } from 'vitest';
import {
  flattenListItem,
  frontMatterLength,
  isWikiLink,
  parseFrontMatter,
  parsePropertyValue,
  propertyKind,
  quoteScalar,
  serializeFrontMatter,
  serializeProperty,
  stripFrontMatter,
  unquoteScalar,
} from './frontmatter.js';

const props = (fm) => fm.entries.map((e) => (e.kind === 'prop' ? [e.prop.key, e.prop.value] : ['raw', e.line]));

describe('parseFrontMatter', () => {
  it('reads a simple block and tells where the body starts', () => {
    const text = '---\ntitle: Bonjour\n---\nTexte';
    const fm = parseFrontMatter(text);
    expect(fm.exists).toBe(true);
    expect(fm.end).toBe(23);
    expect(props(fm)).toEqual([['title', 'Bonjour']]);
    expect(frontMatterLength(text)).toBe(23);
    expect(stripFrontMatter(text)).toBe('Texte');
  });

  it('counts a closing line without a line break up to the end of the text', () => {
    const text = '---\na: 1\n...';
    expect(parseFrontMatter(text)).toMatchObject({ exists: true, end: text.length });
    expect(stripFrontMatter(text)).toBe('');
  });

  it.each([
    ['only the opening line', '---'],
    ['no closing line', '---\na: 1\nbody'],
    ['Windows line ends on the opening line', '---\r\na: 1\r\n---\r\nbody'],
    ['text that does not start with the fence', 'intro\n---\na: 1\n---\n'],
    ['the empty text', ''],
  ])('finds no block with %s', (_name, text) => {
    expect(parseFrontMatter(text)).toEqual({ exists: false, end: 0, entries: [] });
    expect(stripFrontMatter(text)).toBe(text);
  });

  it.each([
    ['a block list', 'tags:\n  - a\n  - b', [['tags', ['a', 'b']]]],
    ['a block list with quoted and empty items', 'tags:\n  - "x: y"\n  - \n  - \'z\'', [['tags', ['x: y', '', 'z']]]],
    ['an indented block it does not model', 'meta:\n  nested: 1\n  other: 2\nb: 2', [['raw', 'meta:'], ['raw', '  nested: 1'], ['raw', '  other: 2'], ['b', 2]]],
    ['an empty value before the closing line', 'tags:', [['tags', null]]],
    ['an empty value before another property', 'a:\nb: x', [['a', null], ['b', 'x']]],
    ['a top-level dash line and an indented line', '- item\n  lone', [['raw', '- item'], ['raw', '  lone']]],
    ['a key starting with a hash', '#x: 1', [['#x', 1]]],
    ['a key with blanks around', 'key : value', [['key', 'value']]],
    ['a line ending in a carriage return', 'a: 1\r', [['raw', 'a: 1\r']]],
    ['a value with colons', 'url: http://x.fr/a', [['url', 'http://x.fr/a']]],
  ])('reads %s', (_name, body, expected) => {
    expect(props(parseFrontMatter(`---\n${body}\n---\n`))).toEqual(expected);
  });
});

describe('parsePropertyValue', () => {
  it.each([
    ['', null],
    ['true', true],
    ['false', false],
    ['True', 'True'],
    ['007', 7],
    ['-0.25', -0.25],
    ['1e3', '1e3'],
    ['1.', '1.'],
    ['2024-05-01', '2024-05-01'],
    ['[1, 2]', ['1', '2']],
    ['[]', []],
    ["[a, 'b c', ]", ['a', 'b c']],
    ['[["A"], ["B"]]', ['[[A]]', '[[B]]']],
    ['[true, 3, null]', ['true', '3', 'null']],
    ['[[Note]]', ['[[Note]]']],
    ['"a: b"', 'a: b'],
    ["'simple'", 'simple'],
    ['"say \\"hi\\""', 'say "hi"'],
    ['"C:\\dir"', 'C:\\dir'],
    ['Paris', 'Paris'],
  ])('reads %j', (text, expected) => {
    expect(parsePropertyValue(text)).toEqual(expected);
  });

  it('flattens nested list items into wikilinks', () => {
    expect(flattenListItem(['A'])).toBe('[[A]]');
    expect(flattenListItem(true)).toBe('true');
    expect(flattenListItem(3)).toBe('3');
    expect(flattenListItem({ a: 1 })).toBe('{"a":1}');
  });
});

describe('quoteScalar', () => {
  it.each([
    ['a: b', '"a: b"'],
    ['123', '"123"'],
    ['-x', '"-x"'],
    ['x ', '"x "'],
    ['true', '"true"'],
    ['', '""'],
    ['2024-05-01', '2024-05-01'],
    ['Paris', 'Paris'],
    ['a\\b', 'a\\b'],
  ])('writes %j as %j', (value, written) => {
    expect(quoteScalar(value)).toBe(written);
  });

  it.each([
    'C:\\Users\\moi',
    'C:\\temp\\new',
    'a: \\"b\\"',
    'a\\\\"b',
    'fin\\',
    'tab\there',
    "l'été: #1",
    '[[Note]]',
    ' espace',
    '"',
    '\\',
    '007',
  ])('reads back %j unchanged, also after saving twice', (value) => {
    expect(unquoteScalar(quoteScalar(value))).toBe(value);
    const once = serializeFrontMatter([{ kind: 'prop', prop: { key: 'v', value } }]);
    const read = parseFrontMatter(once).entries[0].prop.value;
    expect(read).toBe(value);
    const twice = serializeFrontMatter([{ kind: 'prop', prop: { key: 'v', value: read } }]);
    expect(twice).toBe(once);
    const listed = serializeFrontMatter([{ kind: 'prop', prop: { key: 'l', value: [value] } }]);
    expect(parseFrontMatter(listed).entries[0].prop.value).toEqual([value]);
  });
});

describe('values with line breaks', () => {
  it.each(['ligne 1\nligne 2', 'fin\r', 'win\r\nfin', 'sep\u2028ligne', 'sep\u2029par'])(
    'keeps %j exactly as a list item, and as a one-line text with blanks for the breaks',
    (value) => {
      const listed = serializeFrontMatter([{ kind: 'prop', prop: { key: 'l', value: ['a', value] } }]);
      expect(listed.split('\n')).toHaveLength(4);
      expect(parseFrontMatter(listed).entries).toEqual([{ kind: 'prop', prop: { key: 'l', value: ['a', value] } }]);
      const once = serializeFrontMatter([{ kind: 'prop', prop: { key: 'v', value } }]);
      expect(once.split('\n')).toHaveLength(4);
      const read = parseFrontMatter(once).entries[0].prop.value;
      expect(read).toBe(value.replace(/\r\n|[\n\r\u2028\u2029]/g, ' '));
      expect(serializeFrontMatter([{ kind: 'prop', prop: { key: 'v', value: read } }])).toBe(once);
    },
  );
});

describe('double-quoted values written by hand', () => {
  it.each([
    ['chemin: "C:\\temp\\new"', 'C:\\temp\\new'],
    ['titre: "dit \\"oui\\""', 'dit "oui"'],
    ['saut: "a\\nb"', 'a\\nb'],
    ['unicode: "\\u00e9t\\u00e9"', '\\u00e9t\\u00e9'],
    ["simple: 'C:\\dos'", 'C:\\dos'],
  ])('reads %s as written and writes it back unchanged in meaning', (line, value) => {
    const text = `---\n${line}\n---\nCorps`;
    const { entries } = parseFrontMatter(text);
    expect(entries[0].prop.value).toBe(value);
    const rewritten = serializeFrontMatter(entries);
    expect(parseFrontMatter(rewritten).entries).toEqual(entries);
  });
});

describe('serializeFrontMatter', () => {
  it.each([
    [null, 'k:'],
    [true, 'k: true'],
    [3, 'k: 3'],
    [2.5, 'k: 2.5'],
    [-0.25, 'k: -0.25'],
    [[], 'k: []'],
    [['a', 'b c', ''], 'k:\n  - a\n  - b c\n  - ""'],
    ['Bonjour', 'k: Bonjour'],
  ])('writes %j', (value, lines) => {
    expect(serializeProperty('k', value)).toBe(lines);
  });

  it('removes the block when no entry is left', () => {
    expect(serializeFrontMatter([])).toBe('');
  });

  it('round-trips a block, normalising understood lines and keeping the rest verbatim', () => {
    const text = [
      '---',
      'title : Mon titre',
      'count: 007',
      'tags:',
      '  - a',
      '  - "b: c"',
      'meta:',
      '    deep: yes',
      '- stray',
      'empty:',
      'date: 2024-05-01',
      '...',
      'Corps',
    ].join('\n');
    const fm = parseFrontMatter(text);
    const block = serializeFrontMatter(fm.entries);
    expect(block).toBe(
      [
        '---',
        'title: Mon titre',
        'count: 7',
        'tags:',
        '  - a',
        '  - "b: c"',
        'meta:',
        '    deep: yes',
        '- stray',
        'empty:',
        'date: 2024-05-01',
        '---',
        '',
      ].join('\n'),
    );
    expect(parseFrontMatter(block + stripFrontMatter(text)).entries).toEqual(fm.entries);
  });
});

describe('propertyKind and isWikiLink', () => {
  it.each([
    [true, 'checkbox'],
    [1.5, 'number'],
    [['a'], 'list'],
    ['2024-13-45', 'date'],
    ['2024-05-01 ', 'text'],
    [null, 'text'],
    ['texte', 'text'],
  ])('gives %j the kind %s', (value, kind) => {
    expect(propertyKind(value)).toBe(kind);
  });

  it.each([
    [' [[Note]] ', true],
    ['[[a|b]]', true],
    ['[[]]', false],
    ['[[a]b]]', false],
    ['[[a]] et [[b]]', false],
    ['Note', false],
  ])('recognises %j as a wikilink: %s', (value, expected) => {
    expect(isWikiLink(value)).toBe(expected);
  });
});
