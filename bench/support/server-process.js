// The local server in a process of its own, so that driving the browsers does not delay its relay.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { BENCH_DIST } from './app-page.js';

/** Starts scripts/server/main.js on a free port; resolves with { url, close }. */
export async function startServerProcess() {
  const child = spawn(process.execPath, ['scripts/server/main.js', BENCH_DIST, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  let output = '';
  for await (const chunk of child.stdout) {
    output += chunk;
    const url = output.match(/http:\/\/127\.0\.0\.1:\d+\//);
    if (url) return { url: url[0], close: async () => { child.kill('SIGTERM'); await once(child, 'exit'); } };
  }
  throw new Error('the server did not start');
}
