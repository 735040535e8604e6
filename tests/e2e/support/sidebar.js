// Reading and driving the sidebar tree the way a user sees it.

/** The sidebar's folder row of a name. */
export function sidebarFolder(page, name) {
  return page.locator(`.sidebar .tree-item.folder[title="${name.replace(/"/g, '\\"')}"]`);
}

/** The titles (or names) of the selected rows, in document order. */
export function selectedRows(page) {
  return page.locator('.sidebar .tree-item.selected').evaluateAll((rows) => rows.map((row) => row.title));
}

/** The shown search results as [title]. */
export function resultTitles(page) {
  return page.locator('.sidebar .search-result .result-title').evaluateAll((titles) => titles.map((t) => t.firstChild.textContent));
}

/** Types a search query into the sidebar's field and waits for its results heading (no longer busy). */
export async function search(page, text) {
  await page.getByRole('searchbox', { name: 'Recherche plein texte' }).fill(text);
  await page.locator('.sidebar-scroll section:not([aria-busy]) > .section-title', { hasText: /résultat/ }).first().waitFor();
}

/** Creates a root note from the header button and gives it a title; waits for its row. */
export async function newRootNote(page, title) {
  await page.locator('.sidebar-header').getByRole('button', { name: 'Nouvelle note', exact: true }).click();
  const field = page.getByRole('textbox', { name: 'Titre de la note' });
  await field.fill(title);
  await page.locator(`.sidebar .tree-item.note[title="${title}"]`).first().waitFor();
}

/** Answers the open prompt dialog with a text. */
export async function answerPrompt(page, text) {
  const dialog = page.locator('.dialog-card');
  await dialog.locator('input').fill(text);
  await dialog.locator('button[type="submit"]').click();
  await dialog.waitFor({ state: 'detached' });
}

/** Opens a row's context menu and picks an item. */
export async function rowMenu(row, label) {
  await row.click({ button: 'right' });
  await row.page().locator('.menu .menu-item', { hasText: label }).click();
}

/** { title, message, confirm } of the dialog shown. */
export async function readDialog(page) {
  const dialog = page.locator('.dialog-card');
  await dialog.waitFor();
  return {
    title: await dialog.locator('h3').textContent(),
    message: await dialog.locator('p').textContent(),
    confirm: await dialog.locator('button[type="submit"]').textContent(),
  };
}

/** Drags with the mouse from one point to another in a few steps. */
export async function dragMouse(page, from, to, { steps = 4 } = {}) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps });
  await page.mouse.up();
}
