import { beforeEach, describe, expect, it } from 'vitest';
import { buildTagTree } from '../../../workspace/search/tag-tree.js';
import { addNote, clearWorkspace } from '../../../workspace/notes/test-fixture.js';
import { tagRows } from './tag-rows.js';

beforeEach(() => clearWorkspace());

describe('tagRows', () => {
  it('lists every level depth first, each child after its parent, siblings sorted in French', () => {
    addNote('A', '#projet/beta #zoo #projet/alpha/v1');
    addNote('B', '#Été #projet/alpha');
    addNote('C', '#ancien', { archived: true });
    const rows = tagRows(buildTagTree()).map(({ node, depth }) => [node.full, node.name, depth, node.count]);
    expect(rows).toEqual([
      ['Été', 'Été', 0, 1],
      ['projet', 'projet', 0, 3],
      ['projet/alpha', 'alpha', 1, 2],
      ['projet/alpha/v1', 'v1', 2, 1],
      ['projet/beta', 'beta', 1, 1],
      ['zoo', 'zoo', 0, 1],
    ]);
  });

  it('has no rows without tags', () => {
    addNote('A', 'pas de tag');
    expect(tagRows(buildTagTree())).toEqual([]);
  });
});
