import { describe, expect, it } from 'vitest';
import { extractTags } from './tags.js';

describe('extractTags', () => {
  it.each([
    ['a tag with accents', 'une #idée ici', ['idée']],
    ['after "("', 'voir (#aide/démarrage)', ['aide/démarrage']],
    ['at a line start', '#début\nsuite #fin', ['début', 'fin']],
    ['a trailing slash is not part of the tag', '#a/b/', ['a/b']],
    ['a "#" after a letter is no tag', 'x#y', []],
    ['a double "#" is no tag', '##titre', []],
    ['a heading is no tag', '# Titre', []],
    ['digits only are no tag', '#123 #2024/q1', ['2024/q1']],
    ['inside inline code or a fence', '`#a` ```\n#b\n``` #c', ['c']],
    ['case kept, each spelling once', '#Projet #projet #Projet', ['Projet', 'projet']],
    ['adjacent tags', '#a #b\t#c', ['a', 'b', 'c']],
    ['underscores, hyphens and digits', '#v2_final-ok', ['v2_final-ok']],
    ['CRLF text', '#un\r\n#deux\r\n', ['un', 'deux']],
  ])('%s', (_, text, expected) => {
    expect(extractTags(text)).toEqual(expected);
  });
});
