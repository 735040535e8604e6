// Putting notes with known texts into the app the way a user can: the Markdown import.

/** Imports Markdown files ({ name: text }) through the hidden file input and closes the report. */
export async function importNotes(page, files) {
  const entries = Object.entries(files).map(([name, text]) => ({ name, mimeType: 'text/markdown', buffer: Buffer.from(text) }));
  await page.locator('input[type="file"]').setInputFiles(entries);
  const report = page.getByRole('alertdialog', { name: 'Import terminé' });
  await report.getByRole('button', { name: 'OK' }).click();
  await report.waitFor({ state: 'detached' });
}

/** Opens a note by title through the command palette (Ctrl+K, the title, Enter). */
export async function openWithPalette(page, title) {
  await page.keyboard.press('Control+k');
  const field = page.getByRole('textbox', { name: 'Palette de commandes' });
  await field.fill(title);
  await page.locator('.palette-row.selected .palette-label', { hasText: title }).waitFor();
  await field.press('Enter');
  await page.locator('.note-tab.active', { hasText: title }).waitFor();
}
