// Vite plugin: the page's module script holds back the first paint until it has run.
// The preferences write the theme onto the root element while that script is evaluated, so without
// this a page with the dark theme would first paint light. Vite rewrites the entry tag and drops
// the attribute from the source page, hence the post-order transform.

const MODULE_SCRIPT_TAG = /<script type="module"(?![^>]*\bblocking=)/g;

/** Adds blocking="render" to every module script tag of a built page. */
export function markModuleScriptsRenderBlocking(html) {
  return html.replace(MODULE_SCRIPT_TAG, '<script type="module" blocking="render"');
}

/** The plugin for vite.config.js. */
export function renderBlockingEntry() {
  return {
    name: 'orvanne-render-blocking-entry',
    transformIndexHtml: { order: 'post', handler: markModuleScriptsRenderBlocking },
  };
}
