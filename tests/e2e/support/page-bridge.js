// Plays the desktop program's page-side bridge for end-to-end tests. The page gets the bridge object
// before its own scripts run; every call goes to Node, which holds the state (commands, event
// listeners, channels, the in-memory Documents folder), so it survives reloads and tests can inspect it.
import { GRANTED_COMMANDS, isFrameworkCommand } from './acl.js';
import { FsError, MemoryFs, scopedPath } from './memory-fs.js';

const BRIDGE_GLOBAL = '__ORVANNE_BRIDGE__';
const CALL_BINDING = '__orvanneTestBridgeCall';
const DELIVER_GLOBAL = '__orvanneTestBridgeDeliver';
const DOCUMENT_BASE = 'Document';

/** Runs in the page, top frame only, before any page script. */
function pageBridge({ bridgeGlobal, callBinding, deliverGlobal }) {
  if (window.top !== window) return;
  const doc = `${Date.now()}-${Math.random()}`;
  const callbacks = new Map();
  let nextCallback = 1;
  const bridge = {
    invoke(cmd, args = {}) {
      let json;
      try {
        json = JSON.parse(JSON.stringify(args ?? {}));
      } catch (err) {
        return Promise.reject(String(err?.message ?? err));
      }
      return window[callBinding](doc, String(cmd), json).then((answer) =>
        answer.ok ? answer.value : Promise.reject(answer.error),
      );
    },
    callback(fn) {
      const id = nextCallback++;
      callbacks.set(id, fn);
      return id;
    },
    forget(id) {
      callbacks.delete(id);
    },
  };
  Object.defineProperty(window, bridgeGlobal, { value: Object.freeze(bridge) });
  Object.defineProperty(window, deliverGlobal, {
    value(targetDoc, id, message) {
      const fn = targetDoc === doc ? callbacks.get(id) : undefined;
      if (!fn) return false;
      fn(message);
      return true;
    },
  });
}

const fail = (message) => {
  throw new FsError(message);
};

/** The Node side of one page's bridge. */
class TestBridge {
  /** Every call as { cmd, args }, in order. */
  calls = [];
  #page;
  #handlers = new Map();
  #listeners = new Map();
  #nextEventId = 1;
  #channelIndex = new Map();
  #watches = new Map();
  #nextResource = 1;
  #doc = null;

  constructor(page, { fs = new MemoryFs(), commands = {} } = {}) {
    this.#page = page;
    /** The in-memory Documents folder. */
    this.fs = fs;
    for (const [name, fn] of Object.entries(commands)) this.handle(name, fn);
  }

  /** Registers a program command: `fn(args)` answers (or throws its error text). */
  handle(name, fn) {
    this.#handlers.set(name, fn);
  }

  /** Sends a program event to every page listener of it; resolves with the number reached. */
  async emit(event, payload) {
    const targets = [...this.#listeners.entries()].filter(([, l]) => l.event === event && l.doc === this.#doc);
    const reached = await Promise.all(targets.map(([id, l]) => this.#deliver(l.handler, { event, id, payload })));
    return reached.filter(Boolean).length;
  }

  /** Sends the next message of a channel as { index, message }. */
  send(channelId, message) {
    const index = this.#channelIndex.get(channelId) ?? 0;
    this.#channelIndex.set(channelId, index + 1);
    return this.#deliver(channelId, { index, message });
  }

  /** The events that the current page listens to, with their counts. */
  listenedEvents() {
    const counts = {};
    for (const l of this.#listeners.values()) if (l.doc === this.#doc) counts[l.event] = (counts[l.event] ?? 0) + 1;
    return counts;
  }

  #deliver(callbackId, message) {
    const doc = this.#doc;
    return this.#page
      .evaluate(([name, d, id, m]) => window[name]?.(d, id, m) ?? false, [DELIVER_GLOBAL, doc, callbackId, message])
      .catch(() => false);
  }

  #enterDocument(doc) {
    if (doc === this.#doc) return;
    this.#doc = doc;
    this.#listeners.clear();
    this.#channelIndex.clear();
    for (const watchIds of this.#watches.values()) watchIds.forEach((id) => this.fs.unwatch(id));
    this.#watches.clear();
  }

  /** Answers one call from the page: { ok, value } or { ok: false, error }. */
  async call(doc, cmd, args) {
    this.#enterDocument(doc);
    this.calls.push({ cmd, args });
    try {
      return { ok: true, value: (await this.#dispatch(cmd, args ?? {})) ?? null };
    } catch (err) {
      return { ok: false, error: typeof err === 'string' ? err : String(err?.message ?? err) };
    }
  }

  async #dispatch(cmd, args) {
    if (!isFrameworkCommand(cmd)) {
      const handler = this.#handlers.get(cmd);
      if (!handler) throw `Command ${cmd} not found`;
      return handler(args);
    }
    if (!GRANTED_COMMANDS.has(cmd)) throw `Command ${cmd} not allowed by ACL`;
    const framework = this.#framework[cmd];
    if (!framework) throw `Command ${cmd} is not played by the test bridge`;
    return framework(args);
  }

  #path(args) {
    if (args.options?.baseDir !== DOCUMENT_BASE) fail(`forbidden path: ${args.path}`);
    return scopedPath(args.path);
  }

  #endWatch({ rid }) {
    const watchIds = this.#watches.get(rid);
    if (!watchIds) fail('resource not found');
    for (const id of watchIds) this.fs.unwatch(id);
    this.#watches.delete(rid);
  }

  #framework = {
    'plugin:event|listen': ({ event, handler }) => {
      const id = this.#nextEventId++;
      this.#listeners.set(id, { event, handler, doc: this.#doc });
      return id;
    },
    'plugin:event|unlisten': ({ eventId }) => {
      this.#listeners.delete(eventId);
    },
    'plugin:fs|mkdir': (args) => this.fs.mkdir(this.#path(args), { recursive: Boolean(args.options?.recursive) }),
    'plugin:fs|read_dir': (args) => this.fs.readDir(this.#path(args)),
    'plugin:fs|stat': (args) => this.fs.stat(this.#path(args)),
    'plugin:fs|exists': (args) => this.fs.exists(this.#path(args)),
    'plugin:fs|read_text_file': (args) => this.fs.readTextFile(this.#path(args)),
    'plugin:fs|write_text_file': (args) => this.fs.writeTextFile(this.#path(args), String(args.data ?? '')),
    'plugin:fs|write_file': (args) => this.fs.writeFile(this.#path(args), Buffer.from(String(args.data ?? ''), 'base64')),
    'plugin:fs|remove': (args) => this.fs.remove(this.#path(args), { recursive: Boolean(args.options?.recursive) }),
    'plugin:fs|watch': (args) => {
      const channelId = args.onEvent?.__channel__;
      if (typeof channelId !== 'number') fail('missing channel onEvent');
      const paths = (args.paths ?? []).map((path) => this.#path({ path, options: args.options }));
      const ids = paths.map((path) =>
        this.fs.watch(path, { recursive: args.options?.recursive !== false }, (event) => this.send(channelId, event)),
      );
      const rid = this.#nextResource++;
      this.#watches.set(rid, ids);
      return rid;
    },
    'plugin:fs|unwatch': (args) => this.#endWatch(args),
    'plugin:resources|close': (args) => this.#endWatch(args),
  };
}

/**
 * Gives the page a desktop bridge before its scripts run. Options: `fs` (a MemoryFs) and `commands`
 * (program command name -> handler). Returns the Node side: `handle`, `emit`, `send`, `fs`, `calls`.
 */
export async function installTestBridge(page, options = {}) {
  const bridge = new TestBridge(page, options);
  await page.exposeBinding(CALL_BINDING, (_source, doc, cmd, args) => bridge.call(doc, cmd, args));
  await page.addInitScript(pageBridge, { bridgeGlobal: BRIDGE_GLOBAL, callBinding: CALL_BINDING, deliverGlobal: DELIVER_GLOBAL });
  return bridge;
}
