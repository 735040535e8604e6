// Vite plugin: the page asks for the web fonts of its first screen before its script runs.
// A font that the stylesheet only asks for at the first layout arrives after the first paint, and
// all the text is laid out and painted again when it swaps in; WebKit, painting on the CPU, takes
// about a quarter of a second for each full paint of the frame.

// The hash that the build puts in an asset's name.
const HASH = '[\\w-]{8}';

/** The preload tags of the built font files (`fileNames`, from the output folder) named after one of `families`. */
export function fontPreloadTags(fileNames, families) {
  return families.map((family) => {
    const named = new RegExp(`^assets/${family.replace(/[^\w-]/g, '\\$&')}-${HASH}\\.woff2$`);
    const file = fileNames.find((name) => named.test(name));
    if (!file) throw new Error(`no built font file for ${family}`);
    return {
      tag: 'link',
      attrs: { rel: 'preload', href: `./${file}`, as: 'font', type: 'font/woff2', crossorigin: true },
      injectTo: 'head',
    };
  });
}

/** The plugin for vite.config.js, preloading the font files of `families` (a file name up to its hash). */
export function preloadFonts(families) {
  return {
    name: 'orvanne-preload-fonts',
    apply: 'build',
    transformIndexHtml: { order: 'post', handler: (html, { bundle }) => fontPreloadTags(Object.keys(bundle ?? {}), families) },
  };
}
