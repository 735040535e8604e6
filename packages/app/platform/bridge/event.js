/** Listening to the desktop program's events ("opened-file", ...). Load on first use. */
import { invoke, registerCallback } from './core.js';

/** Subscribes to a native event; resolves with a function that ends the subscription. */
export async function listen(event, handler) {
  const cb = registerCallback((msg) => handler(msg));
  let eventId;
  try {
    eventId = await invoke('plugin:event|listen', { event, target: { kind: 'Any' }, handler: cb.id });
  } catch (err) {
    cb.forget();
    throw err;
  }
  return async () => {
    cb.forget();
    await invoke('plugin:event|unlisten', { event, eventId });
  };
}
