// Headless Chromium against the built page, one browser per test file and one fresh origin per app.
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../../../scripts/server/server.js';
import { installTestBridge } from './page-bridge.js';

const REPO = fileURLToPath(new URL('../../../', import.meta.url));
export const DIST = process.env.ORVANNE_DIST || path.join(REPO, 'packages/app/dist');
export const CHROMIUM = '/usr/bin/chromium';
export const CHROMIUM_FLAGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
];

/**
 * Launches headless Chromium with a fresh profile; `close` also removes the profile. `args` are
 * more command-line switches (such as a fake microphone).
 */
export async function launchBrowser({ viewport = { width: 1280, height: 800 }, args = [] } = {}) {
  try {
    await fs.access(path.join(DIST, 'index.html'));
  } catch {
    throw new Error(`No built page in ${DIST}: run "npm run build -w packages/app" first`);
  }
  const userDataDir = await fs.mkdtemp(path.join(os.tmpdir(), 'orvanne-e2e-'));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: CHROMIUM,
    headless: true,
    args: [...CHROMIUM_FLAGS, ...args],
    viewport,
  });
  const servers = new Set();
  const pages = context.pages();

  /**
   * Opens the app on an origin of its own (a new server port: empty storage) in a new page.
   * With `desktop` the test bridge plays the desktop program; `init` scripts run before the page's.
   */
  async function openApp({ desktop = false, bridge: bridgeOptions, init = [], waitForFrame = true } = {}) {
    const served = await startServer({ root: DIST, port: 0 });
    servers.add(served);
    const page = pages.length > 0 ? pages.pop() : await context.newPage();
    const errors = [];
    const consoleMessages = [];
    page.on('pageerror', (err) => errors.push(err));
    page.on('console', (message) => consoleMessages.push({ type: message.type(), text: message.text() }));
    const bridge = desktop ? await installTestBridge(page, bridgeOptions) : null;
    for (const script of init) await page.addInitScript(script);
    await page.goto(served.url);
    if (waitForFrame) await page.locator('.app').waitFor();
    return {
      page,
      bridge,
      url: served.url,
      errors,
      consoleMessages,
      /** Reloads the page and waits for the frame again. */
      async reload() {
        await page.reload();
        if (waitForFrame) await page.locator('.app').waitFor();
      },
      /** Closes the page and stops its server. */
      async close() {
        await page.close();
        await served.close();
        servers.delete(served);
      },
    };
  }

  return {
    context,
    openApp,
    /** Closes the browser, every server and removes the profile. */
    async close() {
      await context.close();
      await Promise.all([...servers].map((served) => served.close()));
      await fs.rm(userDataDir, { recursive: true, force: true });
    },
  };
}
