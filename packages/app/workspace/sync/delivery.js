/**
 * What the server is known to hold of this device's changes. The server answers each sync request
 * (step 1) with a step 2, in order, once it has applied every message sent before it on that
 * socket. Once the socket's reply to the server's own request has gone out (its state for what the
 * server lacked), every later local change is sent as it is made; so the answer to a request sent
 * after that reply acknowledges every local change made until the request.
 */
import * as decoding from 'lib0/decoding';
import * as encoding from 'lib0/encoding';
import * as syncProtocol from 'y-protocols/sync';
import { WebsocketProvider } from 'y-websocket';
import * as Y from 'yjs';

const MESSAGE_SYNC = 0;

/** The sync message type (step 1, step 2, update) of a message, or null for any other message. */
function syncTypeOf(data) {
  try {
    const decoder = decoding.createDecoder(data instanceof Uint8Array ? data : new Uint8Array(data));
    if (decoding.readVarUint(decoder) !== MESSAGE_SYNC) return null;
    return decoding.readVarUint(decoder);
  } catch {
    return null;
  }
}

// Whether a transaction changed the document, as yjs decides whether to emit its update.
function changedDocument(transaction) {
  if (transaction.deleteSet.clients.size > 0) return true;
  for (const [client, clock] of transaction.afterState) if (transaction.beforeState.get(client) !== clock) return true;
  return false;
}

/**
 * Tracks `doc`'s local changes (every update not applied by a sync provider) against the server's
 * acknowledgements, seen through the sockets of `socketClass()`.
 */
export function createDelivery(doc) {
  // A document that already holds something when tracking starts counts as one change unsent.
  let made = Y.encodeStateVector(doc).length > 1 ? 1 : 0;
  let acknowledged = 0;
  const states = new WeakMap(); // socket → { replied, asked: [local changes covered, or null] }
  const ready = new Set(); // open sockets whose reply to the server's request has gone out
  const listeners = new Set();
  const classes = new Map();

  const changed = () => {
    for (const listener of [...listeners]) listener();
  };

  // Counted without an update listener: one would have yjs encode every transaction, the start's
  // read of the stored workspace included (half a second with 10,000 notes).
  doc.on('afterTransactionCleanup', (transaction) => {
    if (!(transaction.origin instanceof WebsocketProvider) && changedDocument(transaction)) made += 1;
  });

  function sent(socket, data) {
    const state = states.get(socket);
    const type = syncTypeOf(data);
    if (!state || type === null) return;
    if (type === syncProtocol.messageYjsSyncStep1) state.asked.push(state.replied ? made : null);
    else if (type === syncProtocol.messageYjsSyncStep2 && !state.replied) {
      state.replied = true;
      ready.add(socket);
      changed();
    }
  }

  function received(socket, data) {
    const state = states.get(socket);
    if (!state || syncTypeOf(data) !== syncProtocol.messageYjsSyncStep2) return;
    const covered = state.asked.shift();
    if (typeof covered === 'number' && covered > acknowledged) {
      acknowledged = covered;
      changed();
    }
  }

  /** The WebSocket class for the provider: the page's own, observed (none where there is none). */
  function socketClass() {
    const Base = globalThis.WebSocket;
    if (typeof Base !== 'function') return undefined;
    if (!classes.has(Base)) {
      classes.set(
        Base,
        class DeliverySocket extends Base {
          constructor(url, protocols) {
            super(url, protocols);
            states.set(this, { replied: false, asked: [] });
            this.addEventListener('message', (event) => received(this, event.data));
            this.addEventListener('close', () => ready.delete(this));
          }

          send(data) {
            sent(this, data);
            super.send(data);
          }
        },
      );
    }
    return classes.get(Base);
  }

  /** Asks the server, on every socket ready, to acknowledge what it holds now. */
  function requestAcknowledgement() {
    for (const socket of ready) {
      if (socket.readyState !== socket.OPEN) continue;
      const { asked } = states.get(socket);
      if (asked.includes(made)) continue;
      const encoder = encoding.createEncoder();
      encoding.writeVarUint(encoder, MESSAGE_SYNC);
      syncProtocol.writeSyncStep1(encoder, doc);
      socket.send(encoding.toUint8Array(encoder));
    }
  }

  return {
    socketClass,
    /** Whether every local change made so far is known to be on the server. */
    allDelivered: () => acknowledged >= made,
    /**
     * Resolves true once the server has acknowledged every local change made so far, asking it on
     * every socket that opens meanwhile; false when `timeoutMs` passes first.
     */
    whenDelivered(timeoutMs) {
      return new Promise((resolve) => {
        let timer = null;
        const check = () => {
          if (acknowledged < made) {
            requestAcknowledgement();
            return;
          }
          listeners.delete(check);
          clearTimeout(timer);
          resolve(true);
        };
        timer = setTimeout(() => {
          listeners.delete(check);
          resolve(acknowledged >= made);
        }, timeoutMs);
        listeners.add(check);
        check();
      });
    },
  };
}
