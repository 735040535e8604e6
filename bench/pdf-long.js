// PDF export of long text benchmark of the built page: a note, a board card title and a timeline
// card title of one unbroken 200,000-character word, each beside the same number of characters in
// ordinary words exported in the same run (the reference), and a short word as a floor. For each:
// the time from the click to the downloaded file and the page's longest answer to a trivial script
// call probed from outside while the export runs (the longest time the page did not answer).
// Run from the repository root: node bench/pdf-long.js [characters] [note,board,timeline]
import { launchBrowser } from '../tests/e2e/support/browser.js';
import { selectView } from '../tests/e2e/support/frame.js';
import { foreignBoardScript, rawArray, rawMap } from '../tests/e2e/support/kanban.js';
import { importNotes, openWithPalette } from '../tests/e2e/support/notes.js';

const LENGTH = Number(process.argv[2]) || 200_000;
const ONLY = process.argv[3]?.split(',');
const TIMEOUT_MS = 180_000;
const WORDS = ['projet', 'de', 'la', 'réunion', 'semaine', 'prochaine', 'avec', 'une', 'liste', 'des', 'tâches', 'à', 'faire', 'et', 'le', 'calendrier'];

/** Ordinary words, exactly `length` characters. */
function words(length) {
  let text = '';
  for (let i = 0; text.length < length; i += 1) text += `${WORDS[(i * 7) % WORDS.length]} `;
  return text.slice(0, length - 1) + 'x';
}

const TEXTS = { 'one word': () => 'W'.repeat(LENGTH), 'ordinary words': () => words(LENGTH) };

/** Runs `start` and waits for the download while probing the page; resolves with the figures. */
async function timedExport(page, start) {
  let done = false;
  let longest = 0;
  let sent = null;
  (async () => {
    while (!done) {
      sent = Date.now();
      await page.evaluate(() => 1).catch(() => {});
      longest = Math.max(longest, Date.now() - sent);
      sent = null;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  })();
  const started = Date.now();
  let seconds = null;
  try {
    const [download] = await Promise.all([page.waitForEvent('download', { timeout: TIMEOUT_MS }), start()]);
    seconds = (Date.now() - started) / 1000;
    await download.path();
  } catch {
    // No download within the time: reported as such.
  }
  done = true;
  // A probe still unanswered counts for as long as it has waited.
  if (sent !== null) longest = Math.max(longest, Date.now() - sent);
  return { seconds, longest };
}

function boardScript(title) {
  return foreignBoardScript((boards) => {
    const card = rawMap({ id: 'k', title, content: '', done: false, labels: [], start: '2026-03-02', due: '2026-03-06', noteId: '', createdAt: 1 });
    const column = rawMap({ id: 'c', title: 'Colonne', color: 'bleu', cards: rawArray([card, rawMap({ id: 'k2', title: 'Autre', content: '', done: false, labels: [], start: '', due: '', noteId: '', createdAt: 1 })]) });
    boards.set('b', rawMap({ id: 'b', name: 'Banc', createdAt: 1, columns: rawArray([column]) }));
  });
}

const CASES = {
  async note(browser, text) {
    const app = await browser.openApp();
    const { page } = app;
    await importNotes(page, { 'Banc.md': text });
    await openWithPalette(page, 'Banc');
    await page.keyboard.press('Control+k');
    const field = page.getByRole('textbox', { name: 'Palette de commandes' });
    await field.fill('Exporter la note courante en PDF');
    await page.locator('.palette-row.selected .palette-label', { hasText: 'Exporter la note courante en PDF' }).waitFor();
    return { app, start: () => field.press('Enter') };
  },
  async board(browser, text) {
    const app = await browser.openApp({ init: [boardScript(text)] });
    const { page } = app;
    await selectView(page, 'Tableaux Kanban');
    await page.locator('.kanban-view .kanban-column').first().waitFor();
    return { app, start: () => page.locator('.kanban-actions').getByRole('button', { name: 'Exporter en PDF' }).click() };
  },
  async timeline(browser, text) {
    const app = await browser.openApp({ init: [boardScript(text)] });
    const { page } = app;
    await selectView(page, 'Diagramme de Gantt');
    await page.locator('.gantt-bar').first().waitFor();
    return { app, start: () => page.locator('.gantt-header').getByRole('button', { name: 'Exporter en PDF' }).click() };
  },
};

const browser = await launchBrowser();
try {
  console.log(`${LENGTH.toLocaleString('en')} characters`);
  for (const [where, open] of Object.entries(CASES)) {
    if (ONLY && !ONLY.includes(where)) continue;
    const figures = {};
    for (const [kind, text] of Object.entries(TEXTS)) {
      const { app, start } = await open(browser, text());
      figures[kind] = await timedExport(app.page, start);
      await app.close();
    }
    const reference = figures['ordinary words'].seconds;
    for (const [kind, { seconds, longest }] of Object.entries(figures)) {
      const time = seconds === null ? `no download within ${TIMEOUT_MS / 1000} s` : `${seconds.toFixed(2)} s`;
      const ratio = seconds !== null && reference ? ` (${(seconds / reference).toFixed(2)}x the ordinary words)` : '';
      console.log(`${where}, ${kind}: ${time}${ratio}; longest unanswered probe ${(longest / 1000).toFixed(2)} s`);
    }
  }
} finally {
  await browser.close();
}
