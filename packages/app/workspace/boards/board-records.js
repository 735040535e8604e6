/**
 * Board columns and cards as shared maps, and their plain copies. Records arrive from other
 * devices with any field missing or of the wrong type: every reader gives each field its default.
 */
import * as Y from 'yjs';
import { newId } from '../document/ids.js';
import { readColourName } from './board-colours.js';
import { readTime } from '../document/records.js';

const asString = (value) => (typeof value === 'string' ? value : '');

/** A label list as plain records {color, text}; anything that is not such a record is left out. */
export function readLabels(value) {
  if (!Array.isArray(value)) return [];
  const labels = [];
  for (const label of value) {
    if (label === null || typeof label !== 'object' || Array.isArray(label)) continue;
    if (typeof label.color !== 'string' || typeof label.text !== 'string') continue;
    labels.push({ color: readColourName(label.color), text: label.text });
  }
  return labels;
}

/** The id stored in a column or card map; the empty string when it is not a string. */
export function readRecordId(map) {
  return map instanceof Y.Map ? asString(map.get('id')) : '';
}

/** The shared array of cards of a column map; null when the field is not one. */
export function columnCards(column) {
  const cards = column instanceof Y.Map ? column.get('cards') : null;
  return cards instanceof Y.Array ? cards : null;
}

/** A plain copy of a card map, every field but `createdAt`. */
export function readCard(card) {
  const get = (key) => (card instanceof Y.Map ? card.get(key) : undefined);
  return {
    id: asString(get('id')),
    title: asString(get('title')),
    content: asString(get('content')),
    done: get('done') === true,
    labels: readLabels(get('labels')),
    start: asString(get('start')),
    due: asString(get('due')),
    noteId: asString(get('noteId')),
  };
}

function fillCard(card, id, fields, createdAt) {
  card.set('id', id);
  card.set('title', asString(fields.title));
  card.set('content', asString(fields.content));
  card.set('done', fields.done === true);
  card.set('labels', readLabels(fields.labels));
  card.set('start', asString(fields.start));
  card.set('due', asString(fields.due));
  card.set('noteId', asString(fields.noteId));
  card.set('createdAt', createdAt);
  return card;
}

/** A new card map, not yet inserted: a new id, the options or their defaults, created now. */
export function makeCard(title, content = '', options = {}) {
  return fillCard(new Y.Map(), newId(), { ...options, title, content }, Date.now());
}

/** A copy of a card map with the same id, fields and creation time (now when it has none). */
export function cloneCard(card) {
  const created = card instanceof Y.Map ? card.get('createdAt') : undefined;
  const createdAt = typeof created === 'number' && readTime(created) === created ? created : Date.now();
  const plain = readCard(card);
  return fillCard(new Y.Map(), plain.id, plain, createdAt);
}

function fillColumn(column, id, title, color, cards) {
  column.set('id', id);
  column.set('title', title);
  column.set('color', color);
  column.set('cards', cards);
  return column;
}

/** A new column map with a new id holding the given new card maps (none by default), not yet inserted. */
export function makeColumn(title, color = '', cards = []) {
  const array = new Y.Array();
  array.push(cards);
  return fillColumn(new Y.Map(), newId(), asString(title), readColourName(color), array);
}

/** A copy of a column map with the same id, title, colour and a copy of every card. */
export function cloneColumn(column) {
  const cards = new Y.Array();
  const source = columnCards(column);
  if (source) cards.push(source.toArray().filter((card) => card instanceof Y.Map).map(cloneCard));
  return fillColumn(
    new Y.Map(),
    readRecordId(column),
    asString(column instanceof Y.Map ? column.get('title') : ''),
    readColourName(column instanceof Y.Map ? column.get('color') : ''),
    cards,
  );
}
