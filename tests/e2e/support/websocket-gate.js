// A loopback TCP proxy in front of the local server that passes HTTP but can refuse WebSocket
// upgrades and cut the sockets already open, as a network that drops only long connections does.
import net from 'node:net';

const UPGRADE = /^upgrade:\s*websocket\s*$/im;

/**
 * Starts the proxy to `target` (http://host:port). `refuse()` makes every new upgrade fail and
 * cuts the open ones; `pass()` lets them through again. `refused` counts the upgrades turned away.
 */
export async function startWebSocketGate(target) {
  const { hostname, port } = new URL(target);
  const upgrades = new Set();
  const all = new Set();
  let refusing = false;
  const gate = { refused: 0, passed: 0 };

  const server = net.createServer((client) => {
    all.add(client);
    client.on('close', () => all.delete(client));
    client.on('error', () => {});
    client.once('data', (first) => {
      const head = first.toString('latin1');
      const end = head.indexOf('\r\n\r\n');
      const upgrade = UPGRADE.test(end === -1 ? head : head.slice(0, end));
      if (upgrade && refusing) {
        gate.refused += 1;
        client.destroy();
        return;
      }
      if (upgrade) {
        gate.passed += 1;
        upgrades.add(client);
        client.on('close', () => upgrades.delete(client));
      }
      const upstream = net.connect(Number(port), hostname, () => {
        upstream.write(first);
        client.pipe(upstream);
        upstream.pipe(client);
      });
      upstream.on('error', () => client.destroy());
      upstream.on('close', () => client.destroy());
      client.on('close', () => upstream.destroy());
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));

  return Object.assign(gate, {
    url: `http://127.0.0.1:${server.address().port}`,
    /** Refuses new upgrades and cuts every WebSocket open through the proxy. */
    refuse() {
      refusing = true;
      for (const socket of upgrades) socket.destroy();
    },
    pass() {
      refusing = false;
    },
    /** Whether a WebSocket is open through the proxy now. */
    get open() {
      return upgrades.size;
    },
    close() {
      for (const socket of all) socket.destroy();
      return new Promise((resolve) => server.close(resolve));
    },
  });
}
