/** Label of a code block's language chip, by lower-cased fence word. */
export const CODE_LANGUAGE_LABELS = Object.freeze(
  Object.fromEntries(
    [
      ['Shell', 'sh bash shell zsh console'],
      ['PowerShell', 'ps1 powershell pwsh'],
      ['JavaScript', 'js javascript jsx'],
      ['TypeScript', 'ts typescript tsx'],
      ['Python', 'py python'],
      ['Ruby', 'rb ruby'],
      ['Rust', 'rs rust'],
      ['Go', 'go golang'],
      ['C', 'c'],
      ['C++', 'cpp c++'],
      ['C#', 'cs csharp'],
      ['Java', 'java'],
      ['Kotlin', 'kotlin kt'],
      ['Swift', 'swift'],
      ['PHP', 'php'],
      ['JSON', 'json'],
      ['YAML', 'yaml yml'],
      ['TOML', 'toml'],
      ['INI', 'ini'],
      ['XML', 'xml'],
      ['HTML', 'html'],
      ['CSS', 'css'],
      ['SCSS', 'scss'],
      ['SQL', 'sql'],
      ['Markdown', 'md markdown'],
      ['Dockerfile', 'dockerfile docker'],
      ['Nginx', 'nginx'],
      ['Diff', 'diff'],
      ['Texte', 'text txt'],
    ].flatMap(([label, words]) => words.split(' ').map((word) => [word, label])),
  ),
);

/** The chip label of a fence word; an unknown word is shown as written. */
export function codeLanguageLabel(word) {
  const key = String(word ?? '').toLowerCase();
  return Object.hasOwn(CODE_LANGUAGE_LABELS, key) ? CODE_LANGUAGE_LABELS[key] : String(word ?? '');
}
