import { describe, expect, it } from 'vitest';
import { attributePatch } from './card-attributes.js';

const card = (labels = []) => ({ id: 'c', title: 't', content: '', done: false, labels, start: '2030-06-01', due: '', noteId: '' });
const urgent = { color: 'rouge', text: 'urgent' };

describe('dropping a card attribute', () => {
  it.each([
    ['a due date, even before the start date', card(), { kind: 'due', value: '2030-01-01' }, { due: '2030-01-01' }],
    ['a linked note', card(), { kind: 'note', value: 'n1' }, { noteId: 'n1' }],
    ['a new label', card([{ color: 'bleu', text: 'web' }]), { kind: 'label', label: urgent }, { labels: [{ color: 'bleu', text: 'web' }, urgent] }],
    ['the same text in another colour', card([{ color: 'vert', text: 'urgent' }]), { kind: 'label', label: urgent }, { labels: [{ color: 'vert', text: 'urgent' }, urgent] }],
    ['a label the card already has', card([urgent]), { kind: 'label', label: { ...urgent } }, null],
    ['nothing', card(), null, null],
  ])('%s', (_, target, attribute, patch) => {
    expect(attributePatch(target, attribute)).toEqual(patch);
  });
});
