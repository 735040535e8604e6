/** The sync status and the last error, with their listeners. */
import { useSyncExternalStore } from 'react';

export const SYNC_STATUSES = Object.freeze(['off', 'connecting', 'connected', 'disconnected']);

let status = 'off';
let lastError = null;
const listeners = new Set();
const errorListeners = new Set();

/** The current status: "off", "connecting", "connected" or "disconnected". */
export function getSyncStatus() {
  return status;
}

/** Sets the status and tells every listener. */
export function setSyncStatus(next) {
  status = SYNC_STATUSES.includes(next) ? next : 'off';
  for (const listener of [...listeners]) listener(status);
}

/** Adds a status listener; returns the function that removes it. */
export function subscribeSyncStatus(listener) {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** The current status, re-rendered on every change. */
export function useSyncStatus() {
  return useSyncExternalStore(subscribeSyncStatus, getSyncStatus);
}

/** The French sentence of the last failure, or null. */
export function getSyncError() {
  return lastError;
}

/** Records the last failure (null clears it). */
export function setSyncError(text) {
  const next = typeof text === 'string' && text !== '' ? text : null;
  if (next === lastError) return;
  lastError = next;
  for (const listener of [...errorListeners]) listener(lastError);
}

function subscribeSyncError(listener) {
  errorListeners.add(listener);
  return () => errorListeners.delete(listener);
}

/** The last failure's text, re-rendered when it changes. */
export function useSyncError() {
  return useSyncExternalStore(subscribeSyncError, getSyncError);
}
