#!/usr/bin/env node
// Screenshots of every screen of a built page, for a person to look at (no comparison).
// Usage: node scripts/screenshots.js [folder] [--desktop] [--only=TEXT]
// The page is ORVANNE_DIST or packages/app/dist, built beforehand; PNGs go to the folder
// (default /tmp/orvanne-shots). --desktop also shoots the real program under Xvfb; --only keeps
// the variants whose name (such as "390-dark-compact") contains TEXT.
import fs from 'node:fs/promises';
import path from 'node:path';
import { startServer } from './server/server.js';
import { DIST, launchBrowser } from '../tests/e2e/support/browser.js';
import { selectView } from '../tests/e2e/support/frame.js';
import { addCards, card, createBoard } from '../tests/e2e/support/kanban.js';
import { aiSettingsScript } from '../tests/e2e/support/ai-peers.js';

const GUIDE = "Guide d'Orvanne Notes";
const ACCOUNT = { username: 'ana', password: 'mot de passe 1' };
const OPENED_FILE = {
  name: 'lecture.md',
  path: '/home/camille/Documents/projets/un/chemin/assez/long/pour/être/coupé/lecture.md',
  content: '# Lecture\n\nUn fichier ouvert **en lecture seule**, avec `du code` et une liste :\n\n- un\n- deux\n\n| a | b |\n|---|---|\n| 1 | 2 |\n',
};
// The assistant points at a closed local port: the panel opens, nothing is sent.
const ASSISTANT = { enabled: true, bubble: true, provider: 'local', baseUrl: 'http://127.0.0.1:9/v1', model: 'essai' };

const SIZES = [
  { name: '1280', width: 1280, height: 820 },
  { name: '900', width: 900, height: 820 },
  { name: '768', width: 768, height: 820 },
  { name: '760', width: 760, height: 820 },
  { name: '390', width: 390, height: 844, touch: true },
];

/** Every size in both themes and densities, then the preferences at two sizes. */
function variants() {
  const list = [];
  for (const size of SIZES) {
    for (const theme of ['light', 'dark']) {
      for (const density of ['comfortable', 'compact']) list.push({ size, theme, density, features: [] });
    }
  }
  for (const size of [SIZES[0], SIZES[4]]) {
    for (const theme of ['light', 'dark']) {
      list.push({ size, theme, density: 'comfortable', tag: 'reduced-motion', features: [{ name: 'prefers-reduced-motion', value: 'reduce' }] });
      list.push({ size, theme, density: 'comfortable', tag: 'reduced-transparency', features: [{ name: 'prefers-reduced-transparency', value: 'reduce' }] });
    }
  }
  return list;
}

const variantName = (v) => [v.size.name, v.theme, v.density, v.tag].filter(Boolean).join('-');

/** Sets the window, the emulated preferences and the root attributes of one variant. */
async function applyVariant(page, cdp, v) {
  await page.setViewportSize({ width: v.size.width, height: v.size.height });
  // Touch emulation is what makes (hover: none) and (pointer: coarse) match. Once on it stays on:
  // switching it off again leaves Chromium without hover.
  if (v.size.touch) await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
  await cdp.send('Emulation.setEmulatedMedia', { features: v.features });
  await page.evaluate(({ theme, density }) => {
    document.documentElement.dataset.theme = theme;
    document.documentElement.dataset.density = density;
  }, v);
}

const isNarrow = (page) => page.locator('.mobile-topbar').isVisible();

async function openDrawer(page) {
  if (!(await isNarrow(page))) return;
  const menu = page.locator('.mobile-topbar .mobile-hamburger');
  if ((await menu.getAttribute('aria-expanded')) !== 'true') await menu.click();
}

async function closeDrawer(page) {
  if ((await page.locator('.drawer-backdrop').count()) > 0) await page.locator('.drawer-backdrop').click({ position: { x: 5, y: 5 }, force: true });
}

/** Goes to a view through the rail, opening the drawer first on a narrow screen. */
async function goTo(page, label) {
  await openDrawer(page);
  await selectView(page, label);
  await closeDrawer(page);
}


/** Closes menus, dialogs (the settings stay open on Escape: their close button) and the drawer. */
async function escapeAll(page) {
  for (let i = 0; i < 3; i += 1) await page.keyboard.press('Escape');
  for (let i = 0; i < 3 && (await page.locator('.modal-backdrop').count()) > 0; i += 1) {
    const close = page.locator('.modal-backdrop').last().getByRole('button', { name: 'Fermer', exact: true });
    if ((await close.count()) > 0) await close.first().click();
    else await page.mouse.click(2, 2);
  }
  await closeDrawer(page);
}

async function openGuide(page) {
  await goTo(page, 'Notes');
  if ((await page.locator('.note-tab.active', { hasText: GUIDE }).count()) > 0) return;
  await page.keyboard.press('Control+k');
  await page.getByRole('textbox', { name: 'Palette de commandes' }).fill(GUIDE);
  await page.locator('.palette-row.selected .palette-label', { hasText: GUIDE }).waitFor();
  await page.keyboard.press('Enter');
  await page.locator('.note-tab.active', { hasText: GUIDE }).waitFor();
}

/** The screens of the main app: each puts the page in its state; the next starts with Escape. */
const SCREENS = [
  { name: 'notes', show: openGuide },
  {
    name: 'sidebar',
    async show(page) {
      await openGuide(page);
      await openDrawer(page);
    },
  },
  {
    name: 'context-menu',
    async show(page) {
      await openGuide(page);
      await openDrawer(page);
      await page.locator(`.sidebar .tree-item.note[title="${GUIDE}"]`).click({ button: 'right' });
      await page.locator('.menu').waitFor();
    },
  },
  {
    name: 'palette',
    async show(page) {
      await openGuide(page);
      await page.keyboard.press('Control+k');
      await page.locator('.palette').waitFor();
    },
  },
  {
    name: 'settings',
    async show(page) {
      await openDrawer(page);
      await page.getByRole('button', { name: 'Réglages', exact: true }).click();
      await page.locator('.settings').waitFor();
    },
  },
  {
    name: 'history',
    async show(page) {
      await openGuide(page);
      await page.getByRole('button', { name: "Plus d'actions" }).click();
      await page.getByRole('menuitem', { name: 'Historique des versions…' }).click();
      await page.locator('.history-modal').waitFor();
    },
  },
  {
    name: 'assistant',
    async show(page) {
      await openGuide(page);
      await page.keyboard.press('Control+j');
      await page.getByRole('dialog', { name: 'Assistant IA' }).waitFor();
    },
  },
  {
    name: 'vexlo',
    async show(page) {
      await openDrawer(page);
      await page.getByRole('button', { name: 'Ouvrir Vexlo' }).click();
      await page.getByRole('dialog').first().waitFor();
    },
  },
  { name: 'dashboard', show: (page) => goTo(page, 'Accueil') },
  { name: 'board', show: (page) => goTo(page, 'Tableaux Kanban') },
  {
    name: 'card-editor',
    async show(page) {
      await goTo(page, 'Tableaux Kanban');
      await card(page, 'Écrire le plan').click();
      await page.getByRole('dialog').first().waitFor();
    },
  },
  { name: 'timeline', show: (page) => goTo(page, 'Diagramme de Gantt') },
  { name: 'graph', show: (page) => goTo(page, 'Vue graphe') },
];

/** Puts a board with cards into a fresh app. */
async function seed(page) {
  await goTo(page, 'Tableaux Kanban');
  await createBoard(page, 'Projet');
  const first = await page.locator('.kanban-col-title').first().textContent();
  await addCards(page, first, ['Écrire le plan', 'Relire les notes', 'Une carte au titre assez long pour passer à la ligne']);
}

/** Finite animations and transitions are run to their end before the picture is taken. */
async function shoot(page, folder, name) {
  await page.evaluate(() => document.fonts.ready);
  await page.screenshot({ path: path.join(folder, `${name}.png`), animations: 'disabled' });
}

async function browserShots(folder, only) {
  const chosen = variants().filter((v) => variantName(v).includes(only));
  if (chosen.length === 0) return 0;
  const browser = await launchBrowser({ viewport: { width: SIZES[0].width, height: SIZES[0].height } });
  const signIn = await startServer({ root: DIST, port: 0, account: ACCOUNT });
  let count = 0;
  try {
    const app = await browser.openApp({ init: [aiSettingsScript(ASSISTANT)] });
    const opened = await browser.openApp({ desktop: true, bridge: { commands: { take_opened_file: () => OPENED_FILE } } });
    const login = await browser.context.newPage();
    await login.goto(signIn.url);
    await login.locator('.login-form').waitFor();
    await seed(app.page);
    await opened.page.locator('.opened-file-viewer').waitFor();

    const pages = [app.page, opened.page, login];
    for (const page of pages) page.setDefaultTimeout(8000);
    const sessions = new Map();
    for (const page of pages) sessions.set(page, await page.context().newCDPSession(page));

    for (const v of chosen) {
      const name = variantName(v);
      for (const page of pages) await applyVariant(page, sessions.get(page), v);
      for (const screen of SCREENS) {
        const started = Date.now();
        try {
          await escapeAll(app.page);
          await screen.show(app.page);
          await shoot(app.page, folder, `${screen.name}-${name}`);
          count += 1;
          if (process.env.SHOTS_TIMING) console.log(screen.name, name, Date.now() - started);
        } catch (err) {
          console.error(`${screen.name}-${name}: ${err.message.split('\n')[0]}`);
        }
      }
      await escapeAll(app.page);
      await shoot(opened.page, folder, `opened-file-${name}`);
      await shoot(login, folder, `sign-in-${name}`);
      count += 2;
    }
    if (app.errors.length > 0) console.error('page errors:', app.errors.map((e) => e.message));
  } finally {
    await signIn.close();
    await browser.close();
  }
  return count;
}

/** The real desktop window under Xvfb, through WebKitWebDriver's screenshot endpoint. */
async function desktopShots(folder) {
  const session = await import('../tests/e2e/support/desktop-session.js');
  const missing = session.missingTools();
  if (missing) {
    console.error(`desktop shots skipped: ${missing}`);
    return 0;
  }
  const desktop = await session.startDesktop({ frame: true });
  let count = 0;
  try {
    const { app } = desktop;
    await app.setRect({ width: SIZES[0].width, height: SIZES[0].height });
    const guide = await app.waitFor(async () => (await app.find(`.sidebar .tree-item.note[title="${GUIDE}"]`))[0], 'the guide note');
    await app.click(guide);
    await app.waitFor(async () => (await app.find('.cm-content')).length === 1, 'the editor');
    for (const theme of ['light', 'dark']) {
      for (const density of ['comfortable', 'compact']) {
        await app.execute('document.documentElement.dataset.theme = arguments[0]; document.documentElement.dataset.density = arguments[1];', [theme, density]);
        await app.executeAsync('requestAnimationFrame(() => requestAnimationFrame(arguments[0]));');
        await fs.writeFile(path.join(folder, `desktop-notes-${theme}-${density}.png`), await app.screenshot());
        count += 1;
      }
    }
  } finally {
    await session.stopDesktop(desktop);
  }
  return count;
}

async function main() {
  const args = process.argv.slice(2);
  const folder = path.resolve(args.find((a) => !a.startsWith('--')) ?? '/tmp/orvanne-shots');
  await fs.mkdir(folder, { recursive: true });
  const only = args.find((a) => a.startsWith('--only='))?.slice('--only='.length) ?? '';
  let count = await browserShots(folder, only);
  if (args.includes('--desktop')) count += await desktopShots(folder);
  console.log(`${count} screenshots in ${folder}`);
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
