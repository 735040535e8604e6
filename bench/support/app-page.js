// The built page the benchmarks load, and the shell it runs in. BENCH_DIST=<folder> loads another
// build (an earlier one, for figures before and after a change); BENCH_SHELL=desktop runs the page
// as inside the desktop program (the test bridge plays the program; no sign-in, no sync with the
// page's own server), else it is the web page served with its sign-in and document relay.
import { DIST } from '../../tests/e2e/support/browser.js';
import { installTestBridge } from '../../tests/e2e/support/page-bridge.js';

export const BENCH_DIST = process.env.BENCH_DIST || DIST;
export const BENCH_SHELL = process.env.BENCH_SHELL === 'desktop' ? 'desktop' : 'web';

/** Prepares a new page for the shell chosen, before its first navigation. */
export async function prepareShell(page) {
  if (BENCH_SHELL === 'desktop') await installTestBridge(page);
}

/** The words that say which page and shell were measured. */
export const measuredPage = () => `${BENCH_SHELL === 'desktop' ? 'as in the desktop program' : 'as a web page'}${process.env.BENCH_DIST ? `, build ${BENCH_DIST}` : ''}`;
