// Command line: node scripts/server/main.js [root] [--host H] [--port P] [--locked]
// HOST and PORT work as well; ORVANNE_USER with ORVANNE_PASSWORD sets the one account.
import { parseArgs } from 'node:util';
import { DEFAULT_HOST, DEFAULT_PORT, DEFAULT_ROOT, startServer } from './server.js';

function fail(message) {
  console.error(message);
  process.exit(1);
}

let parsed;
try {
  parsed = parseArgs({
    allowPositionals: true,
    options: { host: { type: 'string' }, port: { type: 'string' }, locked: { type: 'boolean', default: false } },
  });
} catch (err) {
  fail(err.message);
}
const { values, positionals } = parsed;
const host = values.host ?? process.env.HOST ?? DEFAULT_HOST;
const portText = values.port ?? process.env.PORT ?? String(DEFAULT_PORT);
const port = Number(portText);
if (!Number.isInteger(port) || port < 0 || port > 65535) fail(`Port invalide : ${portText}`);

const username = process.env.ORVANNE_USER ?? '';
const password = process.env.ORVANNE_PASSWORD ?? '';
if ((username === '') !== (password === '')) fail('ORVANNE_USER et ORVANNE_PASSWORD se donnent ensemble.');
const account = username ? { username, password } : null;

let running;
try {
  running = await startServer({ root: positionals[0] ?? DEFAULT_ROOT, host, port, account, loginEnabled: !values.locked });
} catch (err) {
  fail(err.message);
}
console.log(`Orvanne Notes est servi sur ${running.url}`);
console.log(account ? `Compte : ${account.username}` : 'Sans compte : chaque visiteur est connecté.');
if (values.locked) console.log('Connexions désactivées.');

for (const signal of ['SIGINT', 'SIGTERM']) {
  process.once(signal, () => running.close().then(() => process.exit(0)));
}
