/** The user's display name: typed in the settings, else the system's user name, else a generated one. */
import { useSyncExternalStore } from 'react';
import { isDesktopShell } from '../../platform/desktop-shell.js';
import { readText, writeText } from '../../platform/local-store.js';

export const USER_NAME_KEY = 'orvanne.user';
export const OS_USER_NAME_KEY = 'orvanne.user.os';
export const FALLBACK_USER_NAME_KEY = 'orvanne.user.fallback';

const listeners = new Set();
// Kept when local storage refuses, so that the name at least stays the same for this page.
let unsavedFallback = '';

let osUserName = (readText(OS_USER_NAME_KEY) ?? '').trim();

/** The name typed in the settings, trimmed; the empty string when none. */
export function getExplicitUserName() {
  return (readText(USER_NAME_KEY) ?? '').trim();
}

/** The operating system's user name last received; the empty string when none. */
export function getOsUserName() {
  return osUserName;
}

function fallbackName() {
  const stored = readText(FALLBACK_USER_NAME_KEY);
  if (stored) return stored;
  if (!unsavedFallback) unsavedFallback = `Utilisateur ${Math.floor(Math.random() * 1000)}`;
  writeText(FALLBACK_USER_NAME_KEY, unsavedFallback);
  return unsavedFallback;
}

/** The name shown to the user and to the other devices. */
export function getDisplayName() {
  return getExplicitUserName() || osUserName || fallbackName();
}

function tellListeners() {
  const name = getDisplayName();
  for (const listener of [...listeners]) listener(name);
}

/** Stores the typed name (blank removes it) and tells every listener. */
export function setUserName(name) {
  const trimmed = String(name ?? '').trim();
  writeText(USER_NAME_KEY, trimmed || null);
  tellListeners();
}

/** Adds a listener of display-name changes; returns the function that removes it. */
export function subscribeDisplayName(listener) {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** The current display name, re-rendered when it changes. */
export function useDisplayName() {
  return useSyncExternalStore(subscribeDisplayName, getDisplayName);
}

/** Asks the desktop program for the system's user name, once at start-up; failures keep the cached one. */
export async function fetchOsUserName() {
  if (!isDesktopShell) return;
  try {
    const { invoke } = await import('../../platform/bridge/core.js');
    const answer = await invoke('get_os_username');
    const name = typeof answer === 'string' ? answer.trim() : '';
    if (!name || name === osUserName) return;
    osUserName = name;
    writeText(OS_USER_NAME_KEY, name);
    tellListeners();
  } catch {
    // the cached name stays
  }
}

