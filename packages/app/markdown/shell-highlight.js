// A small line scanner that colours shell code with highlight.js class names.
import { escapeHtml } from './escape-html.js';

/** Fence words whose code is coloured as shell (compared in lower case). */
export const SHELL_LANGUAGES = new Set(['sh', 'bash', 'shell', 'zsh', 'console']);

// One alternative per token kind, tried in this order.
const TOKEN_RE = new RegExp(
  [
    "(?<string>'[^']*(?:'|$)|\"(?:\\\\.|[^\"\\\\])*(?:\"|\\\\?$))",
    '(?<comment>\\s+#.*)',
    '(?<separator>&&|\\|\\||\\||;|\\$\\()',
    '(?<option>(?<=^|\\s)--?[A-Za-z][\\w-]*)',
    '(?<operator>=)',
    '(?<number>\\b\\d+)',
    '(?<space>\\s+)',
    '(?<word>[^\\s\'"|&;=#]+)',
    '(?<other>[\\s\\S])',
  ].join('|'),
  'y',
);
const COMMAND_NAME_RE = /^[A-Za-z_][\w.-]*$/;

const span = (kind, text) => `<span class="hljs-${kind}">${escapeHtml(text)}</span>`;

function highlightShellLine(line) {
  if (line.trimStart().startsWith('#')) return span('comment', line);
  let out = '';
  let commandPosition = true;
  TOKEN_RE.lastIndex = 0;
  while (TOKEN_RE.lastIndex < line.length) {
    const match = TOKEN_RE.exec(line);
    const text = match[0];
    const { string, comment, separator, option, operator, number, space } = match.groups;
    if (space !== undefined) {
      out += text;
      continue;
    }
    if (separator !== undefined) {
      out += escapeHtml(text);
      commandPosition = true;
      continue;
    }
    if (string !== undefined) out += span('string', text);
    else if (comment !== undefined) out += span('comment', text);
    else if (option !== undefined) out += span('built_in', text);
    else if (operator !== undefined) out += span('operator', text);
    else if (number !== undefined && !commandPosition) out += span('number', text);
    else if (commandPosition && COMMAND_NAME_RE.test(text)) out += span('built_in', text);
    else out += escapeHtml(text);
    commandPosition = false;
  }
  return out;
}

/** Colours shell code line by line into highlight.js-style spans. */
export function highlightShell(code) {
  return String(code ?? '').split('\n').map(highlightShellLine).join('\n');
}
