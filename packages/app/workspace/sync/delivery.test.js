import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import WebSocket from 'ws';
import { WebsocketProvider } from 'y-websocket';
import * as Y from 'yjs';
import { startServer } from '../../../../scripts/server/server.js';
import { startWebSocketGate } from '../../../../tests/e2e/support/websocket-gate.js';
import { createDelivery } from './delivery.js';

vi.stubGlobal('WebSocket', WebSocket);

const account = { username: 'ana', password: 'pw' };
let served;
let gate;
const providers = [];

beforeAll(async () => {
  served = await startServer({ port: 0, account });
  gate = await startWebSocketGate(served.url);
});
afterAll(async () => {
  await gate.close();
  await served.close();
});
afterEach(() => {
  for (const provider of providers.splice(0)) provider.destroy();
  gate.pass();
});

async function token() {
  const response = await fetch(`${served.url}auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ ...account, client: 'desktop' }),
  });
  return (await response.json()).token;
}

/** Connects `doc` to the relay through the gate, its sockets observed by `delivery` when given. */
async function connect(doc, delivery) {
  const provider = new WebsocketProvider(gate.url.replace('http', 'ws'), 'orvanne', doc, {
    params: { token: await token() },
    disableBc: true,
    WebSocketPolyfill: delivery?.socketClass() ?? WebSocket,
  });
  providers.push(provider);
  await new Promise((resolve) => provider.once('sync', resolve));
  return provider;
}

const whenStatus = (provider, expected) => new Promise((resolve) => {
  const check = ({ status }) => status === expected && (provider.off('status', check), resolve());
  provider.on('status', check);
});

describe('what the server is known to hold of the local changes', () => {
  it('a change made before any connection is unsent until a connection has it acknowledged', async () => {
    const doc = new Y.Doc();
    const delivery = createDelivery(doc);
    doc.getText('t').insert(0, 'écrit hors ligne');
    expect([delivery.allDelivered(), await delivery.whenDelivered(50)]).toEqual([false, false]);
    await connect(doc, delivery);
    expect(await delivery.whenDelivered(10_000)).toBe(true);
    const other = new Y.Doc();
    await connect(other);
    expect(other.getText('t').toString()).toContain('écrit hors ligne');
  });

  it('a document already holding changes when tracking starts counts as unsent', () => {
    const doc = new Y.Doc();
    doc.getText('t').insert(0, 'chargé du disque');
    expect(createDelivery(doc).allDelivered()).toBe(false);
    expect(createDelivery(new Y.Doc()).allDelivered()).toBe(true);
  });

  it.each([
    ['an insertion', (text) => text.insert(0, 'mot coupé ')],
    ['a deletion alone (same state vector)', (text) => text.delete(0, 3)],
  ])('%s made while the socket is cut stays unsent until the socket is back', async (_name, edit) => {
    const doc = new Y.Doc();
    const delivery = createDelivery(doc);
    const text = doc.getText('t');
    const provider = await connect(doc, delivery);
    text.insert(0, 'base ');
    expect(await delivery.whenDelivered(10_000)).toBe(true);
    const cut = whenStatus(provider, 'disconnected');
    gate.refuse();
    await cut;
    edit(text);
    expect([delivery.allDelivered(), await delivery.whenDelivered(100)]).toEqual([false, false]);
    gate.pass();
    expect(await delivery.whenDelivered(10_000)).toBe(true);
    const other = new Y.Doc();
    await connect(other);
    expect(other.getText('t').toString()).toBe(text.toString());
  });

  it('changes that came from the server are not counted as this device’s', async () => {
    const doc = new Y.Doc();
    const delivery = createDelivery(doc);
    await connect(doc, delivery);
    const other = new Y.Doc();
    await connect(other);
    other.getText('t').insert(0, 'de l’autre appareil ');
    await vi.waitUntil(() => doc.getText('t').toString().startsWith('de l’autre appareil'));
    expect(delivery.allDelivered()).toBe(true);
  });
});
