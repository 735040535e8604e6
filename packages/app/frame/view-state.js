/** The frame's current view, kept in local storage. */
import { readText, writeText } from '../platform/local-store.js';

export const VIEW_KEY = 'orvanne.view';
export const DEFAULT_VIEW = 'home';

/** The stored view id as it is (even one that is none of the views), else the home view. */
export function loadView(storage = localStorage) {
  return readText(VIEW_KEY, storage) ?? DEFAULT_VIEW;
}

/** Stores the view id; a refused storage still changes the view for this page. */
export function saveView(view, storage = localStorage) {
  writeText(VIEW_KEY, view, storage);
}
