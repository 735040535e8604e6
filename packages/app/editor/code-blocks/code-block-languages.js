// The choices of the code-block language picker, in the order shown.

/** [value, label] pairs; the empty value is plain text. */
export const CODE_BLOCK_LANGUAGES = Object.freeze(
  [
    ['', 'Texte brut'],
    ['bash', 'Bash / Shell'],
    ['c', 'C'],
    ['cpp', 'C++'],
    ['csharp', 'C#'],
    ['css', 'CSS'],
    ['dockerfile', 'Dockerfile'],
    ['go', 'Go'],
    ['html', 'HTML'],
    ['java', 'Java'],
    ['javascript', 'JavaScript'],
    ['json', 'JSON'],
    ['kotlin', 'Kotlin'],
    ['markdown', 'Markdown'],
    ['php', 'PHP'],
    ['python', 'Python'],
    ['ruby', 'Ruby'],
    ['rust', 'Rust'],
    ['sql', 'SQL'],
    ['swift', 'Swift'],
    ['typescript', 'TypeScript'],
    ['xml', 'XML'],
    ['yaml', 'YAML'],
  ].map(([value, label]) => Object.freeze({ value, label })),
);
