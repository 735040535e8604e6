// The window of the board benchmarks and a check that the board is measured on screen.

/** Tall enough for the columns to show below the indicators' chart of a board of 50 columns. */
export const BOARD_VIEWPORT = { width: 1280, height: 2000 };

/** Describes the columns' area within the window; throws when the columns are not on screen. */
export async function columnsOnScreen(page) {
  const shown = await page.evaluate(() => {
    const area = document.querySelector('.kanban-columns').getBoundingClientRect();
    const card = document.querySelector('.kanban-card').getBoundingClientRect();
    const visible = Math.max(0, Math.min(area.bottom, window.innerHeight) - Math.max(area.top, 0));
    return { top: Math.round(area.top), visible: Math.round(visible), cardOnScreen: card.top >= 0 && card.bottom <= window.innerHeight };
  });
  if (shown.visible < 300 || !shown.cardOnScreen) throw new Error(`the columns are not on screen: ${JSON.stringify(shown)}`);
  return `${shown.visible}px high from y=${shown.top}`;
}
