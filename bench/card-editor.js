// Card editor benchmark of the built page: the Kanban view showing a board of 50 columns and 5,000
// cards, the card editor open on one of its cards. Times each key from the key event to the frame
// painted after it (median and 99th percentile) in the title field and the description (typed on a
// draft, the board is not drawn again) and in a label's text field (written to the card at every
// key, so the board is drawn again), beside the same keys with a board of one column and one card.
// The window is tall enough for the columns to be on screen below the indicators' chart of 50 bars.
// Prints figures, references and ratios, then the main thread's busy time from each key to its
// painted frame (the work that must fit in one frame, without the idle wait for the frame to
// begin), then its time per label key by stage, from traces of more keys.
// Run from the repository root: node bench/card-editor.js
import { startServer } from '../scripts/server/server.js';
import { BENCH_DIST, measuredPage, prepareShell } from './support/app-page.js';
import { bigBoardUpdate } from './support/big-board.js';
import { recordLongTasks, settled } from './support/page-timing.js';
import { storeWorkspace } from './support/stored-workspace.js';
import { boardSessions, boardTable, columnsOnScreen } from './support/board-page.js';
import { perInteraction, traceBusyTime, traceMainThread } from './support/main-thread.js';

const COLUMNS = 50;
const CARDS_PER_COLUMN = 100;
const KEYS = 150;
const TRACED_KEYS = 40;
const BUSY_KEYS = 40;
const TYPED = 'lorem ipsum dolor sit amet ';
const EDITED_CARD = 'Carte 0-0';

/** Records, for every key pressed, the time from its event to the frame painted after it. */
function recordKeys() {
  window.__keys = [];
  window.addEventListener(
    'keydown',
    () => {
      performance.mark('key:start');
      const start = performance.now();
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => {
          performance.mark('key:end');
          window.__keys.push(performance.now() - start);
        };
        channel.port2.postMessage(null);
      });
    },
    true,
  );
}

function openKanbanView() {
  localStorage.setItem('orvanne.view', 'kanban');
}

async function typeKeys(page, count) {
  const before = await page.evaluate(() => window.__keys.length);
  for (let i = 0; i < count; i += 1) {
    const ch = TYPED[i % TYPED.length];
    await page.keyboard.press(ch === ' ' ? 'Space' : ch);
    await page.waitForFunction((n) => window.__keys.length >= n, before + i + 1, { polling: 'raf' });
  }
  return page.evaluate((from) => window.__keys.slice(from), before);
}

async function session(browser, columns, perColumn) {
  const served = await startServer({ root: BENCH_DIST, port: 0 });
  const page = await browser.context.newPage();
  await prepareShell(page);
  await page.addInitScript(recordLongTasks);
  await page.addInitScript(recordKeys);
  await page.addInitScript(openKanbanView);
  await storeWorkspace(page, served.url, bigBoardUpdate(columns, perColumn));
  await page.goto(served.url);
  const card = page.locator('.kanban-card', { has: page.locator('.kanban-card-title', { hasText: new RegExp(`^${EDITED_CARD}$`) }) });
  await card.waitFor({ timeout: 120000 });
  await settled(page);
  const onScreen = await columnsOnScreen(page);
  await card.locator('.kanban-card-title').click();
  const editor = page.getByRole('dialog', { name: 'Modifier la carte' });
  await editor.waitFor();
  await settled(page, 500);

  const result = { onScreen, busy: {} };
  const fields = [
    ['title', editor.getByPlaceholder('Titre', { exact: true })],
    ['body', editor.locator('.kanban-editor-body')],
    ['label', editor.getByPlaceholder('étiquette').first()],
  ];
  for (const [key, field] of fields) {
    await field.focus();
    result[key] = await typeKeys(page, KEYS);
    const busy = await traceBusyTime(page);
    await typeKeys(page, BUSY_KEYS);
    result.busy[key] = (await busy.stop()).key;
  }
  const trace = await traceMainThread(page);
  await typeKeys(page, TRACED_KEYS);
  result.labelStages = await trace.stop();
  await page.close();
  await served.close();
  return result;
}

async function main() {
  const run = await boardSessions(session, COLUMNS, CARDS_PER_COLUMN);
  const { bare, full } = run;
  const cards = COLUMNS * CARDS_PER_COLUMN;
  const rows = boardTable({
    title: [
      `The card editor ${measuredPage()}, headless Chromium, over a board of ${COLUMNS} columns and ${cards} cards;`,
      `reference: a board of one card. Key event -> painted frame, ${KEYS} keys per field.`,
    ],
    cards,
    widths: [44, 16, 14, 8],
    run,
  });
  const fields = [
    ['title (draft)', 'title'],
    ['description (draft)', 'body'],
    ['label text (written at each key)', 'label'],
  ];
  rows(fields, (result, key) => result[key]);
  console.log(`main thread busy from the key to its painted frame, without the idle wait for that frame (traced, ${BUSY_KEYS} keys per field):`);
  rows(fields, (result, key) => result.busy[key], '  ');
  console.log('main thread per label key (ms, traced keys):');
  console.log(`  ${cards} cards: ${perInteraction(full.labelStages, TRACED_KEYS)}`);
  console.log(`  reference: ${perInteraction(bare.labelStages, TRACED_KEYS)}`);
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
