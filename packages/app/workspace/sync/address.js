/** The two base addresses of the user's server, derived from the address as typed. */

const PLAIN_SCHEME = /^(http|ws):\/\//i;
const ANY_SCHEME = /^(https?|wss?):\/\//i;

/** { httpBase, wsUrl } for a typed address: plain only when it says http:// or ws://, secure otherwise. */
export function normaliseServerUrl(address) {
  const trimmed = String(address ?? '').trim().replace(/\/+$/, '');
  const plain = PLAIN_SCHEME.test(trimmed);
  const rest = trimmed.replace(ANY_SCHEME, '');
  return plain ? { httpBase: `http://${rest}`, wsUrl: `ws://${rest}` } : { httpBase: `https://${rest}`, wsUrl: `wss://${rest}` };
}

/** The socket address of the page's own server, for a page loaded from `location`. */
export function sameOriginServerUrl(location) {
  return `${location.protocol === 'https:' ? 'wss:' : 'ws:'}//${location.host}`;
}
