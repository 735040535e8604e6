// The notes' Markdown in the editor: GitHub extensions, sub- and superscript, emoji shortcodes,
// fenced code coloured by languages loaded on first use, and very long paragraphs parsed in pieces.
import { markdown, markdownLanguage } from '@codemirror/lang-markdown';
import { languages } from '@codemirror/language-data';
import { Emoji, Subscript, Superscript } from '@lezer/markdown';
import { longParagraphs } from './long-paragraphs/index.js';

const NOTE_SYNTAX = [Subscript, Superscript, Emoji];

/** The notes' Markdown parser without nested languages: the syntax of the text itself. */
export const noteSyntaxParser = markdownLanguage.parser.configure(NOTE_SYNTAX);

/** CodeMirror's Markdown language with its keymap, set up for the notes' dialect. */
export const noteMarkdown = markdown({
  base: markdownLanguage,
  codeLanguages: languages,
  extensions: [...NOTE_SYNTAX, longParagraphs(noteSyntaxParser)],
});
