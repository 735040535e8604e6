// A second device in Node: its own yjs document synced through the local server's relay with
// y-websocket's provider, signed in the way the desktop program does.
import WebSocket from 'ws';
import * as Y from 'yjs';
import { WebsocketProvider } from 'y-websocket';
import { Awareness } from 'y-protocols/awareness';

/** Signs in at `base` (http://host:port) as the desktop program does; resolves with the token. */
export async function desktopToken(base, { username = 'ana', password = 'x' } = {}) {
  const response = await fetch(new URL('/auth/login', base), {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ username, password, client: 'desktop' }),
  });
  const body = await response.json();
  if (typeof body.token !== 'string') throw new Error(`no token (${response.status})`);
  return body.token;
}

/** Resolves once `provider` has exchanged the document state with the server. */
export function whenSynced(provider) {
  if (provider.synced) return Promise.resolve();
  return new Promise((resolve) => {
    const done = (state) => {
      if (!state) return;
      provider.off('sync', done);
      resolve();
    };
    provider.on('sync', done);
  });
}

/**
 * A device with `doc` (a new one by default) connected to the server at `base` with a fresh token.
 * `connect()` signs in again and opens a new connection, as after a restart of the server.
 */
export async function startSyncPeer(base, { doc = new Y.Doc(), account } = {}) {
  const peer = { doc, provider: null, awareness: new Awareness(doc) };
  peer.connect = async () => {
    peer.provider?.destroy();
    const token = await desktopToken(base, account);
    const wsBase = String(base).replace(/^http/, 'ws').replace(/\/+$/, '');
    peer.provider = new WebsocketProvider(wsBase, 'orvanne', doc, { params: { token }, awareness: peer.awareness, WebSocketPolyfill: WebSocket, disableBc: true });
    await whenSynced(peer.provider);
  };
  peer.close = () => {
    peer.provider?.destroy();
    peer.awareness.destroy();
    peer.provider = null;
  };
  await peer.connect();
  return peer;
}

/** The shared text of the note titled `title` in `doc`, or null. */
export function noteText(doc, title) {
  for (const [id, note] of doc.getMap('notes')) {
    if (note instanceof Y.Map && note.get('title') === title) {
      const text = doc.getMap('contents').get(id);
      return text instanceof Y.Text ? text : null;
    }
  }
  return null;
}

/** Resolves with the value `read()` gives once it is not null, checked after every change of `doc`. */
export function whenDoc(doc, read) {
  const now = read();
  if (now != null) return Promise.resolve(now);
  return new Promise((resolve) => {
    const check = () => {
      const value = read();
      if (value == null) return;
      doc.off('afterTransaction', check);
      resolve(value);
    };
    doc.on('afterTransaction', check);
  });
}
