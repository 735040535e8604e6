// Fenced code inside a frame with a language chip and a copy button.
import { escapeHtml } from './escape-html.js';
import { codeHighlighter } from './highlighter.js';
import { highlightShell, SHELL_LANGUAGES } from './shell-highlight.js';
import { codeLanguageLabel } from './code-language-labels.js';
import { COPY_BUTTON_HTML } from './code-copy.js';

function colourCode(content, word, language) {
  if (SHELL_LANGUAGES.has(word.toLowerCase())) return highlightShell(content.replace(/\n$/, ''));
  if (language) {
    try {
      return codeHighlighter().highlight(content, { language, ignoreIllegals: true }).value;
    } catch {
      // fall through to plain text
    }
  }
  return escapeHtml(content);
}

/** markdown-it plugin rendering fences as code frames. */
export function codeFramePlugin(md) {
  md.renderer.rules.fence = (tokens, idx) => {
    const token = tokens[idx];
    const word = md.utils.unescapeAll(token.info || '').trim().split(/\s+/)[0] || '';
    const language = word && codeHighlighter().getLanguage(word) ? word : null;
    const chip = word ? `<span class="code-lang">${escapeHtml(codeLanguageLabel(word))}</span>` : '';
    const languageClass = language ? ` language-${escapeHtml(language)}` : '';
    return (
      `<div class="code-block"><div class="code-tools">${chip}${COPY_BUTTON_HTML}</div>` +
      `<pre><code class="hljs${languageClass}">${colourCode(token.content, word, language)}</code></pre></div>\n`
    );
  };
}
