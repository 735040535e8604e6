// The notes' Markdown in the editor: GitHub extensions, sub- and superscript, emoji shortcodes,
// and fenced code coloured by languages loaded on first use.
import { markdown, markdownLanguage } from '@codemirror/lang-markdown';
import { languages } from '@codemirror/language-data';
import { Emoji, Subscript, Superscript } from '@lezer/markdown';

/** CodeMirror's Markdown language with its keymap, set up for the notes' dialect. */
export const noteMarkdown = markdown({
  base: markdownLanguage,
  codeLanguages: languages,
  extensions: [Subscript, Superscript, Emoji],
});
