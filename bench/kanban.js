// Kanban board benchmark of the built page, over a board of 50 columns and 5,000 cards beside a
// board of one card: the view's first render (from the rail button's click to the painted board,
// switching from the notes view each time), and a card drag (the pick-up with the pointer over
// another column up to the painted drop line, then the drop up to the painted board with the card
// moved). Drags are played as the browser's drag events inside the page, so that the figures hold
// the page's own work and no input delivery. The window is tall enough for the columns to be on
// screen below the indicators' chart of 50 bars (off screen they would be neither laid out nor
// painted). Prints median and 99th percentile with ratios, then the main thread's time per
// interaction by stage, from a trace of a few more renders and drags, and the main thread's busy time
// from each input to its painted frame: the work that must fit in one frame, without the idle wait
// for the frame to begin (which alone takes most of a frame when the input comes right after one).
// Run from the repository root: node bench/kanban.js
import { startServer } from '../scripts/server/server.js';
import { BENCH_DIST, measuredPage, prepareShell } from './support/app-page.js';
import { bigBoardUpdate } from './support/big-board.js';
import { recordLongTasks, settled } from './support/page-timing.js';
import { storeWorkspace } from './support/stored-workspace.js';
import { boardSessions, boardTable, columnsOnScreen } from './support/board-page.js';
import { perInteraction, traceBusyTime, traceMainThread } from './support/main-thread.js';

const COLUMNS = 50;
const CARDS_PER_COLUMN = 100;
const RENDERS = 20;
// At least 100 of each, so that the 99th percentile is not simply the slowest one.
const DRAGS = 200;
const TRACED_RENDERS = 5;
const TRACED_DRAGS = 20;
const BUSY_RENDERS = 10;
const BUSY_DRAGS = 100;

function openKanbanView() {
  localStorage.setItem('orvanne.view', 'kanban');
}

/** An init script: `window.__painted()` resolves once the next frame has been painted. */
function installPaintWait() {
  window.__painted = () =>
    new Promise((resolve) =>
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve();
        channel.port2.postMessage(null);
      }),
    );
}

/** In the page: clicks the rail's Kanban button and times it up to the painted board. */
function renderOnce() {
  const button = document.querySelector('nav.left-rail button[aria-label="Tableaux Kanban"]');
  performance.mark('render:start');
  const start = performance.now();
  button.click();
  return window.__painted().then(() => {
    performance.mark('render:end');
    if (!document.querySelector('.kanban-card')) throw new Error('the board was not drawn in the frame after the click');
    return performance.now() - start;
  });
}

/** Times `count` first renders; with `stages`, traces each render and adds its stages into it. */
async function timeFirstRenders(page, count, stages = null) {
  const rail = page.getByRole('navigation', { name: 'Navigation principale' });
  const times = [];
  for (let i = 0; i < count; i += 1) {
    await rail.getByRole('button', { name: 'Notes', exact: true }).click();
    await page.locator('.kanban-view').waitFor({ state: 'detached' });
    await settled(page, 300);
    const trace = stages ? await traceMainThread(page) : null;
    times.push(await page.evaluate(renderOnce));
    if (trace) addInto(stages, await trace.stop());
  }
  return times;
}

function addInto(sums, totals) {
  for (const [stage, ms] of Object.entries(totals)) sums[stage] = (sums[stage] ?? 0) + ms;
}

/** Drags cards back and forth between the first two columns, so that every drag moves a card. */
async function timeDrags(page, columns, count, result) {
  for (let i = 0; i < count; i += 1) {
    const [from, to] = columns > 1 ? (i % 2 === 0 ? [0, 1] : [1, 0]) : [0, 0];
    const { pickUp, drop } = await page.evaluate(dragOnce, [from, to]);
    result.pickUp.push(pickUp);
    result.drop.push(drop);
  }
}

/** In the page: drags the first card of column `from` onto the first card of column `to`. */
function dragOnce([from, to]) {
  const column = (index) => document.querySelectorAll('.kanban-column')[index];
  const source = column(from).querySelector('.kanban-card');
  const target = column(to).querySelector('.kanban-card');
  const data = new DataTransfer();
  const rect = target.getBoundingClientRect();
  const at = { clientX: rect.left + rect.width / 2, clientY: rect.top + 2 };
  const fire = (node, type, init = {}) => node.dispatchEvent(new DragEvent(type, { dataTransfer: data, bubbles: true, cancelable: true, ...init }));
  performance.mark('pickUp:start');
  const pickStart = performance.now();
  fire(source, 'dragstart');
  fire(target, 'dragenter', at);
  fire(target, 'dragover', at);
  return window.__painted().then(() => {
    const pickUp = performance.now() - pickStart;
    performance.mark('pickUp:end');
    performance.mark('drop:start');
    const dropStart = performance.now();
    fire(target, 'drop', at);
    fire(source, 'dragend');
    return window.__painted().then(() => {
      performance.mark('drop:end');
      return { pickUp, drop: performance.now() - dropStart };
    });
  });
}

async function session(browser, columns, perColumn) {
  const served = await startServer({ root: BENCH_DIST, port: 0 });
  const page = await browser.context.newPage();
  await prepareShell(page);
  await page.addInitScript(recordLongTasks);
  await page.addInitScript(openKanbanView);
  await page.addInitScript(installPaintWait);
  await storeWorkspace(page, served.url, bigBoardUpdate(columns, perColumn));
  await page.goto(served.url);
  await page.locator('.kanban-card').first().waitFor({ timeout: 120000 });
  await settled(page);

  const onScreen = await columnsOnScreen(page);
  const result = { onScreen, render: await timeFirstRenders(page, RENDERS), pickUp: [], drop: [], stages: {} };
  result.stages.render = {};
  await timeFirstRenders(page, TRACED_RENDERS, result.stages.render);
  let busyTrace = await traceBusyTime(page);
  await timeFirstRenders(page, BUSY_RENDERS);
  result.busy = await busyTrace.stop();
  await page.locator('.kanban-card').first().waitFor();
  await settled(page, 500);
  await timeDrags(page, columns, DRAGS, result);
  const trace = await traceMainThread(page);
  await timeDrags(page, columns, TRACED_DRAGS, { pickUp: [], drop: [] });
  result.stages.drag = await trace.stop();
  busyTrace = await traceBusyTime(page);
  await timeDrags(page, columns, BUSY_DRAGS, { pickUp: [], drop: [] });
  Object.assign(result.busy, await busyTrace.stop());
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
      `The Kanban view ${measuredPage()}, headless Chromium, with a board of ${COLUMNS} columns and ${cards} cards;`,
      `reference: a board of one card. ${RENDERS} first renders, ${DRAGS} card drags; each up to the painted frame.`,
    ],
    cards,
    widths: [36, 16, 14, 8],
    run,
  });
  const figures = [['first render', 'render'], ['card pick-up and hover', 'pickUp'], ['card drop', 'drop']];
  rows(figures, (result, key) => result[key]);
  console.log(`main thread busy from the input to its painted frame, without the idle wait for that frame (traced, ${BUSY_RENDERS} renders, ${BUSY_DRAGS} drags):`);
  rows(figures, (result, key) => result.busy[key], '  ');
  console.log('main thread per interaction (ms, traced runs):');
  for (const [label, key, count] of [['first render', 'render', TRACED_RENDERS], ['card drag (pick-up + drop)', 'drag', TRACED_DRAGS]]) {
    console.log(`  ${label}, ${cards} cards: ${perInteraction(full.stages[key], count)}`);
    console.log(`  ${label}, reference: ${perInteraction(bare.stages[key], count)}`);
  }
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
