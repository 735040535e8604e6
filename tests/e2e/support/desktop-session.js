// Runs the desktop program under Xvfb and drives it through WebKitWebDriver (W3C WebDriver over
// HTTP on 127.0.0.1), each run in a temporary HOME with its own XDG folders (its runtime folder,
// which holds the program's single-instance socket, among them), a session bus with an unlocked
// keyring and, where the system allows it, a /tmp of its own (so that nothing the program puts
// there meets another run's, or a program the user runs).
import { spawn, spawnSync } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = resolve(fileURLToPath(new URL('../../..', import.meta.url)));
/** The program under test; ORVANNE_PROGRAM names another build of it. */
export const PROGRAM = process.env.ORVANNE_PROGRAM || join(ROOT, 'build/desktop/shell/orvanne-notes');
const XVFB = '/usr/bin/Xvfb';
const DRIVER = '/usr/bin/WebKitWebDriver';
const SCREEN = '1920x1080x24';
/** The name of the program's single-instance socket, in its XDG_RUNTIME_DIR (or in /tmp without one). */
export const SINGLE_INSTANCE_SOCKET = 'fr_orvanne_notes_si.sock';

// Mounts a private /tmp that holds only this run's HOME (the same folder, at the same path), the
// X server sockets and, when the checkout itself lies in /tmp, the checkout; then runs the command
// (its first argument is the checkout). Needs a mount namespace of its own.
const PRIVATE_TMP = `set -e
root="$1"; shift
home="$HOME"
private="$home/.private-tmp"
mkdir -p "$private"
mount -t tmpfs -o mode=1777 orvanne-e2e "$private"
mkdir -p "$private/$(basename "$home")" "$private/.X11-unix"
mount --bind "$home" "$private/$(basename "$home")"
mount --bind /tmp/.X11-unix "$private/.X11-unix"
case "$root" in
  /tmp/*) mkdir -p "$private/\${root#/tmp/}"; mount --bind "$root" "$private/\${root#/tmp/}" ;;
esac
mount --move "$private" /tmp
exec "$@"`;

// Unlocks a fresh keyring on the session bus that dbus-run-session started, then runs the command.
const WITH_KEYRING = 'echo -n e2e | gnome-keyring-daemon --unlock --components=secrets >/dev/null; exec "$@"';

const hasTool = (name) => spawnSync('sh', ['-c', `command -v ${name}`], { stdio: 'ignore' }).status === 0;

let privateTmpWorks;
/** Whether a run can have a /tmp of its own (a private mount namespace; root only). */
function privateTmpAvailable() {
  privateTmpWorks ??= hasTool('unshare') && hasTool('nsenter') &&
    spawnSync('unshare', ['--mount', '--propagation', 'private', 'true'], { stdio: 'ignore' }).status === 0;
  return privateTmpWorks;
}

/** The command that runs `argv` for a HOME: in a private /tmp when possible, on a bus with a keyring when installed. */
function wrapped(argv, home) {
  let command = argv;
  if (hasTool('dbus-run-session') && hasTool('gnome-keyring-daemon')) {
    command = ['dbus-run-session', '--', 'sh', '-c', WITH_KEYRING, 'sh', ...command];
  }
  const isolated = privateTmpAvailable() && dirname(home) === '/tmp';
  if (isolated) command = ['unshare', '--mount', '--propagation', 'private', 'sh', '-c', PRIVATE_TMP, 'sh', ROOT, ...command];
  return { command, isolated };
}

function stopGroup(child) {
  if (!child || child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  const signal = (name) => {
    try {
      process.kill(-child.pid, name);
    } catch {
      // already gone
    }
  };
  return new Promise((done) => {
    const timer = setTimeout(() => signal('SIGKILL'), 3000);
    child.once('exit', () => { clearTimeout(timer); done(); });
    signal('SIGTERM');
  });
}

/** Why the desktop tests cannot run here, or null when they can. */
export function missingTools() {
  if (!existsSync(XVFB)) return 'Xvfb is not installed (Debian package xvfb)';
  if (!existsSync(DRIVER)) return 'WebKitWebDriver is not installed (Debian package webkit2gtk-driver)';
  if (!existsSync(PROGRAM)) return `the desktop program is not built (${PROGRAM}); run make desktop`;
  return null;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The bounds here are only for what never comes: far above the time a loaded machine takes.
async function waitFor(check, what, timeoutMs = 30_000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(25);
  }
}

/** A free TCP port on 127.0.0.1. */
export function freePort() {
  return new Promise((resolvePort, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolvePort(port));
    });
  });
}

function stop(child) {
  if (!child || child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((done) => {
    const timer = setTimeout(() => child.kill('SIGKILL'), 3000);
    child.once('exit', () => { clearTimeout(timer); done(); });
    child.kill('SIGTERM');
  });
}

/** An X server of its own on a free display number. */
export async function startXvfb() {
  for (let attempt = 0; attempt < 20; attempt += 1) {
    const display = 100 + Math.floor(Math.random() * 800);
    if (existsSync(`/tmp/.X11-unix/X${display}`) || existsSync(`/tmp/.X${display}-lock`)) continue;
    const child = spawn(XVFB, [`:${display}`, '-screen', '0', SCREEN, '-nolisten', 'tcp'], { stdio: 'ignore' });
    try {
      await waitFor(() => existsSync(`/tmp/.X11-unix/X${display}`) || child.exitCode !== null, 'Xvfb', 5000);
    } catch {
      await stop(child);
      continue;
    }
    if (child.exitCode !== null) continue;
    return { display: `:${display}`, stop: () => stop(child) };
  }
  throw new Error('no free X display');
}

/**
 * A temporary HOME with XDG folders; its Documents folder is the user's documents directory and
 * its runtime folder (`runtime`, private to the user as the program requires) lies inside it.
 */
export function makeHome() {
  const home = mkdtempSync(join(tmpdir(), 'orvanne-desktop-'));
  const dirs = { config: join(home, '.config'), data: join(home, '.local/share'), cache: join(home, '.cache') };
  for (const dir of Object.values(dirs)) mkdirSync(dir, { recursive: true });
  const runtime = join(home, '.runtime');
  mkdirSync(runtime);
  chmodSync(runtime, 0o700);
  mkdirSync(join(home, 'Documents'), { recursive: true });
  writeFileSync(join(dirs.config, 'user-dirs.dirs'), 'XDG_DOCUMENTS_DIR="$HOME/Documents"\n');
  return {
    home,
    documents: join(home, 'Documents'),
    runtime,
    env: {
      HOME: home,
      XDG_CONFIG_HOME: dirs.config,
      XDG_DATA_HOME: dirs.data,
      XDG_CACHE_HOME: dirs.cache,
      XDG_RUNTIME_DIR: runtime,
    },
    remove: () => rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 }),
  };
}

// The single-instance socket of a program run with `env`, as seen from here: in its runtime folder
// when that is one the program takes (an absolute path), else in its /tmp.
function socketPath(env, tmp) {
  const runtime = env.XDG_RUNTIME_DIR;
  return runtime?.startsWith('/') ? join(runtime, SINGLE_INSTANCE_SOCKET) : join(tmp, SINGLE_INSTANCE_SOCKET);
}

/**
 * A WebKitWebDriver serving on a free port, launching the program with the given environment (its
 * HOME is the run's). Also answers `launch(args, env, { cwd })`, which starts the program directly,
 * beside the driver's (same /tmp, no WebDriver), from the folder `cwd` when given, and resolves
 * with { code, signal, stderr } when it ends,
 * and `socketPath`, the single-instance socket as seen from here.
 */
export async function startDriver(env) {
  const port = await freePort();
  const { command, isolated } = wrapped([DRIVER, `--port=${port}`, '--host=127.0.0.1'], env.HOME);
  const child = spawn(command[0], command.slice(1), {
    env: { PATH: process.env.PATH, ...env },
    stdio: ['ignore', 'ignore', 'pipe'],
    detached: true,
  });
  let log = '';
  child.stderr.on('data', (chunk) => { log += chunk; if (process.env.ORVANNE_E2E_CONSOLE) process.stderr.write(chunk); });
  const base = `http://127.0.0.1:${port}`;
  await waitFor(async () => {
    try {
      const res = await fetch(`${base}/status`);
      return res.ok;
    } catch {
      return false;
    }
  }, 'WebKitWebDriver');
  const launch = (args = [], launchEnv = {}, { cwd } = {}) => new Promise((done, fail) => {
    // Entering the mount namespace moves to its root unless a working directory is named.
    const enter = ['nsenter', `--mount=/proc/${child.pid}/ns/mnt`, ...(cwd ? [`--wd=${cwd}`] : []), '--'];
    const argv = isolated ? [...enter, PROGRAM, ...args] : [PROGRAM, ...args];
    const run = spawn(argv[0], argv.slice(1), { cwd, env: { PATH: process.env.PATH, ...launchEnv }, stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    run.stderr.on('data', (chunk) => { stderr += chunk; });
    const timer = setTimeout(() => run.kill('SIGKILL'), 30_000);
    run.once('error', fail);
    run.once('exit', (code, signal) => { clearTimeout(timer); done({ code, signal, stderr }); });
  });
  return {
    base,
    log: () => log,
    launch,
    socketPath: socketPath(env, isolated ? `/proc/${child.pid}/root/tmp` : '/tmp'),
    stop: () => stopGroup(child),
  };
}

async function request(base, method, path, body) {
  const res = await fetch(base + path, {
    method,
    headers: { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await res.json();
  if (!res.ok) throw new Error(`${method} ${path}: ${answer.value?.error} ${answer.value?.message}`);
  return answer.value;
}

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

/** Starts the program (or another build of it, `program`) through the driver and answers a session with the calls the tests use. */
export async function openProgram(driver, args = [], { program = PROGRAM } = {}) {
  const started = Date.now();
  const created = await request(driver.base, 'POST', '/session', {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: program, args: ['--automation', ...args] } } },
  });
  const id = created.sessionId;
  const call = (method, path, body) => request(driver.base, method, `/session/${id}${path}`, body);
  const session = {
    startedInMs: Date.now() - started,
    url: () => call('GET', '/url'),
    title: () => call('GET', '/title'),
    rect: () => call('GET', '/window/rect'),
    setRect: (rect) => call('POST', '/window/rect', rect),
    windowHandles: () => call('GET', '/window/handles'),
    execute: (script, args = []) => call('POST', '/execute/sync', { script, args }),
    /** Runs an async script whose last argument is the callback `done`. */
    executeAsync: (script, args = []) => call('POST', '/execute/async', { script, args }),
    /** Calls a native command from the page; answers {ok, value} or {ok: false, error}. */
    invoke: (cmd, args = {}) => call('POST', '/execute/async', {
      script: `const [cmd, args, done] = arguments;
        window.__ORVANNE_BRIDGE__.invoke(cmd, args).then((value) => done({ ok: true, value }), (error) => done({ ok: false, error }));`,
      args: [cmd, args],
    }),
    find: async (css) => {
      const found = await call('POST', '/elements', { using: 'css selector', value: css });
      return found.map((e) => e[ELEMENT]);
    },
    click: (element) => call('POST', `/element/${element}/click`, {}),
    screenshot: async () => Buffer.from(await call('GET', '/screenshot'), 'base64'),
    waitFor: (check, what, timeoutMs) => waitFor(check, what, timeoutMs),
    close: async () => {
      try {
        await call('DELETE', '');
      } catch {
        // the program may already be gone
      }
      // A program that is still ending keeps its single-instance socket: a launch meanwhile would
      // hand over to it instead of starting.
      await waitFor(() => !existsSync(driver.socketPath), 'the program to end', 5000).catch(() => {});
    },
  };
  await waitFor(async () => (await session.execute('return document.readyState')) === 'complete', 'the page');
  return session;
}

/**
 * An X server, a temporary HOME and a driver launching the program there with `env` added, and,
 * unless `open` is false, the program opened with `args` (once its frame shows when `frame`);
 * first, given `server` (its options), the local server on a free port. Answers
 * { served, xvfb, home, driver, app }; what started is stopped again when a later step fails.
 */
export async function startDesktop({ env = {}, open = true, args = [], frame = false, server } = {}) {
  const run = {};
  try {
    if (server) {
      // Loaded only here: the other users of this module have no server to start.
      const { startServer } = await import('../../../scripts/server/server.js');
      run.served = await startServer({ port: 0, ...server });
    }
    run.xvfb = await startXvfb();
    run.home = makeHome();
    run.driver = await startDriver({ ...run.home.env, DISPLAY: run.xvfb.display, ...env });
    if (open) {
      run.app = await openProgram(run.driver, args);
      if (frame) await run.app.waitFor(async () => (await run.app.find('nav.left-rail')).length === 1, 'the frame');
    }
    return run;
  } catch (error) {
    await stopDesktop(run);
    throw error;
  }
}

/** Ends what `startDesktop` started (with the program the test has open now), the last first. */
export async function stopDesktop({ app, driver, xvfb, home, served } = {}) {
  await app?.close();
  await driver?.stop();
  await xvfb?.stop();
  home?.remove();
  await served?.close();
}
