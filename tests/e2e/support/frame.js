// Reading and driving the frame the way a user sees it.

/** The tab strip as [{ title, active }]. */
export function readTabs(page) {
  return page.locator('.note-tab').evaluateAll((tabs) =>
    tabs.map((tab) => ({ title: tab.title, active: tab.getAttribute('aria-selected') === 'true' })),
  );
}

/** Switches to a view through its rail button. */
export function selectView(page, label) {
  return page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: label, exact: true }).click();
}

/** Creates a note from the empty card and gives it a title. */
export async function newNoteFromEmptyCard(page, title) {
  await page.locator('.empty-card .primary-btn').click();
  await page.getByRole('textbox', { name: 'Titre de la note' }).fill(title);
}

/** Closes the tab at an index with its close mark. */
export function closeTabAt(page, index) {
  return page.locator('.note-tab').nth(index).locator('.note-tab-close[title="Fermer l\'onglet"]').click();
}

/** The sidebar's note row of a title. */
export function sidebarNote(page, title) {
  return page.locator(`.sidebar .tree-item.note[title="${title.replace(/"/g, '\\"')}"]`);
}
