// Test support: a note holding the constructs that the highlighting colours, a fence of code among them.

export const HIGHLIGHT_NOTE = [
  '# Titre **gras**',
  '',
  'Un paragraphe avec du **gras**, de l’*italique*, du `code` et [un lien](https://exemple.fr).',
  '',
  '```js',
  'const x = "texte"; // note',
  'function f(a) { return a * 2; }',
  '```',
  '',
  '> Une citation avec ~~barré~~',
  '',
  '| a | b |',
  '|---|---|',
  '| **c** | d |',
  '',
  '- point *un*',
  '  - point imbriqué `x`',
].join('\n');
