// Driving the note editor and reading a note back the way a user gets it: the Markdown export.
import fs from 'node:fs/promises';
import { closeTabAt, newNoteFromEmptyCard, selectView } from './frame.js';

/** The notes view with the seeded welcome tab closed and a new note titled `title` open. */
export async function openNewNote(page, title) {
  await selectView(page, 'Notes');
  await page.locator('.note-tab', { hasText: 'Bienvenue dans Orvanne Notes' }).waitFor();
  await closeTabAt(page, 0);
  await newNoteFromEmptyCard(page, title);
  await page.locator('.editor-host .cm-content').waitFor();
}

/** Puts the keyboard focus in the editor with the caret at the end of the text. */
export async function focusEditorEnd(page) {
  await page.locator('.editor-host .cm-content').focus();
  await page.keyboard.press('Control+End');
}

/** Pastes plain text into the editor, as the clipboard would. */
export function pasteIntoEditor(page, text) {
  return page.locator('.editor-host .cm-content').evaluate((content, pasted) => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    content.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

/** The open note's Markdown, as "Exporter en .md" downloads it. */
export async function exportedMarkdown(page) {
  await page.getByRole('button', { name: "Plus d'actions" }).click();
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('menuitem', { name: 'Exporter en .md' }).click(),
  ]);
  return fs.readFile(await download.path(), 'utf8');
}

/** The screen centre of the editor's rendered table cell at row r (header row 0) and column c. */
export function tableCellCentre(page, r, c) {
  return page.locator('.editor-host .cm-lp-table table').evaluate(
    (table, [row, column]) => {
      const rect = table.rows[row].cells[column].getBoundingClientRect();
      return { x: rect.left + rect.width / 2, y: rect.top + rect.height / 2 };
    },
    [r, c],
  );
}
