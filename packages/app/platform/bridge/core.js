/**
 * The page's client of the desktop program's bridge: the only module that calls the bridge object.
 * Load it on first use (`await import('./bridge/core.js')`).
 *
 * The contract that the desktop program injects, and that the test bridge plays, at
 * `window.__ORVANNE_BRIDGE__` before any page script runs (top frame of the program's own pages only):
 *
 *   invoke(cmd, args, { pieces }) -> Promise
 *     Calls a native command by name with one JSON object of arguments (camelCase keys).
 *     Resolves with the answer decoded from JSON; with `pieces`, a long string answer (sent in
 *     parts) may come as the array of its pieces in order instead of one string. Rejects with a
 *     plain string:
 *       "Command <cmd> not found"           unknown command
 *       "Command <cmd> not allowed by ACL"  framework command the access tables refuse
 *       "forbidden path: <path>"            file-system path outside the granted folder
 *       any other text                      the command's own error (French for the program's own)
 *     Framework commands are named "plugin:<facility>|<command>"; the program's own have bare names.
 *   callback(fn) -> id
 *     Registers a page function that the native side may call with one JSON value.
 *   forget(id)
 *     Unregisters it.
 *
 * Channels: a `Channel` in the arguments travels as {"__channel__": id}. The native side sends each
 * message as { index, message } with index 0, 1, 2 ...; this client hands them on in index order.
 *
 * Events: "plugin:event|listen" {event, target: {kind: "Any"}, handler: id} answers an event id;
 * the handler receives { event, id, payload }. "plugin:event|unlisten" {event, eventId} ends it.
 *
 * File system ("plugin:fs|…", see fs.js): every path is relative to options.baseDir ("Document",
 * the user's documents folder) with "/" separators; binary data travels as base64 text.
 * A watch's channel receives { type, paths } with type "create", "modify" or "remove" and the
 * paths relative to the base directory ("OrvanneNotes/Idée.md").
 */
import { BRIDGE_GLOBAL } from '../desktop-shell.js';

function bridge() {
  const b = typeof window !== 'undefined' ? window[BRIDGE_GLOBAL] : null;
  if (!b) throw new Error('Pont natif indisponible');
  return b;
}

/**
 * Calls a native command; the promise rejects with the command's error text. With `pieces`, a long
 * string answer may come as an array of strings (see above).
 */
export function invoke(cmd, args = {}, { pieces = false } = {}) {
  try {
    return pieces ? bridge().invoke(cmd, args, { pieces }) : bridge().invoke(cmd, args);
  } catch (err) {
    return Promise.reject(String(err?.message ?? err));
  }
}

/** An ordered stream of messages from the native side, passed to a command as an argument. */
export class Channel {
  #id;
  #next = 0;
  #pending = new Map();
  onmessage = () => {};

  constructor(onmessage) {
    if (onmessage) this.onmessage = onmessage;
    this.#id = bridge().callback((packet) => this.#receive(packet));
  }

  #receive(packet) {
    if (!packet || typeof packet.index !== 'number') return;
    this.#pending.set(packet.index, packet.message);
    while (this.#pending.has(this.#next)) {
      const message = this.#pending.get(this.#next);
      this.#pending.delete(this.#next);
      this.#next += 1;
      this.onmessage(message);
    }
  }

  get id() {
    return this.#id;
  }

  /** Stops receiving. */
  close() {
    bridge().forget(this.#id);
  }

  toJSON() {
    return { __channel__: this.#id };
  }
}

/** Registers a plain callback for the native side; returns its id and a way to forget it. */
export function registerCallback(fn) {
  const id = bridge().callback(fn);
  return { id, forget: () => bridge().forget(id) };
}
