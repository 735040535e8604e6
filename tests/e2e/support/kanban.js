// Driving the Kanban view the way a user does, and boards as another device would send them.
import * as Y from 'yjs';
import { selectView } from './frame.js';

const UNSAVED_UPDATES_KEY = 'orvanne.unsavedUpdates';

/** Goes to the Kanban view. */
export async function openKanban(page) {
  await selectView(page, 'Tableaux Kanban');
  await page.locator('.kanban-view').waitFor();
}

/** Answers the open prompt with a text. */
export async function answerPrompt(page, title, text) {
  const dialog = page.getByRole('dialog', { name: title });
  await dialog.getByRole('textbox').fill(text);
  await dialog.getByRole('button', { name: 'Valider' }).click();
  await dialog.waitFor({ state: 'detached' });
}

/** Creates a board from the empty state or the tabs' "+" and waits for its tab. */
export async function createBoard(page, name) {
  const empty = page.getByRole('button', { name: 'Créer un tableau' });
  if (await empty.isVisible()) await empty.click();
  else await page.getByRole('button', { name: 'Nouveau tableau', exact: true }).click();
  await answerPrompt(page, 'Nouveau tableau', name);
  await page.getByRole('tab', { name, selected: true }).waitFor();
}

/** The column section of a title. */
export function column(page, title) {
  return page.locator('.kanban-column', { has: page.locator('.kanban-col-title', { hasText: new RegExp(`^${title}$`) }) });
}

/** The card of a title. */
export function card(page, title) {
  return page.locator('.kanban-card', { has: page.locator('.kanban-card-title', { hasText: new RegExp(`^${title}$`) }) });
}

/** Adds cards to a column through its add field, one Enter each, then closes the field. */
export async function addCards(page, columnTitle, titles) {
  const col = column(page, columnTitle);
  await col.getByRole('button', { name: 'Ajouter une carte' }).click();
  const field = col.getByPlaceholder('Titre de la carte');
  for (const title of titles) {
    await field.fill(title);
    await field.press('Enter');
    await card(page, title).waitFor();
  }
  await field.press('Escape');
}

/** The board as shown: [{ title, cards: [titles] }] in column order. */
export function readBoard(page) {
  return page.locator('.kanban-column').evaluateAll((columns) =>
    columns.map((col) => ({
      title: col.querySelector('.kanban-col-title').textContent,
      cards: [...col.querySelectorAll('.kanban-card-title')].map((title) => title.textContent),
    })),
  );
}

/** Waits until the board shows these columns and cards. */
export async function waitForBoard(page, expected) {
  const wanted = JSON.stringify(expected);
  await page.waitForFunction(
    (json) =>
      JSON.stringify(
        [...document.querySelectorAll('.kanban-column')].map((col) => ({
          title: col.querySelector('.kanban-col-title').textContent,
          cards: [...col.querySelectorAll('.kanban-card-title')].map((title) => title.textContent),
        })),
      ) === json,
    wanted,
  );
}

/** Drags a locator with the mouse onto a point of another, as a user does. */
export async function dragOnto(page, source, target, where = 'lower') {
  const box = await target.boundingBox();
  const y = where === 'upper' ? 4 : where === 'lower' ? box.height - 4 : box.height / 2;
  await source.dragTo(target, { targetPosition: { x: box.width / 2, y } });
}

/**
 * An init script that merges a board record into the workspace of the page, as a change from
 * another device: `fill` gets a Y.Doc and the boards map to put raw values in.
 */
export function foreignBoardScript(fill) {
  const doc = new Y.Doc();
  doc.transact(() => fill(doc.getMap('boards')));
  const update = Buffer.from(Y.encodeStateAsUpdate(doc)).toString('base64');
  return `try { localStorage.setItem(${JSON.stringify(UNSAVED_UPDATES_KEY)}, ${JSON.stringify(update)}); } catch {}`;
}

/** A shared map of raw field values. */
export function rawMap(fields) {
  const map = new Y.Map();
  for (const [key, value] of Object.entries(fields)) map.set(key, value);
  return map;
}

/** A shared array of items. */
export function rawArray(items) {
  const array = new Y.Array();
  array.push(items);
  return array;
}

/** A card record of every field with its default, titled by its id unless `fields` say otherwise. */
export function cardRecord(id, fields = {}) {
  return rawMap({ id, title: id, content: '', done: false, labels: [], start: '', due: '', noteId: '', createdAt: 1, ...fields });
}
