/** The frame's current view, kept in local storage. */

export const VIEW_KEY = 'orvanne.view';
export const DEFAULT_VIEW = 'home';

/** The stored view id as it is (even one that is none of the views), else the home view. */
export function loadView(storage = localStorage) {
  try {
    return storage.getItem(VIEW_KEY) ?? DEFAULT_VIEW;
  } catch {
    return DEFAULT_VIEW;
  }
}

/** Stores the view id. */
export function saveView(view, storage = localStorage) {
  try {
    storage.setItem(VIEW_KEY, view);
  } catch {
    // Storage refused: the view still changes for this page.
  }
}
