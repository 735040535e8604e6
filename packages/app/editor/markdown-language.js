// The notes' Markdown in the editor: GitHub extensions, sub- and superscript, emoji shortcodes,
// fenced code coloured by languages loaded on first use, and very long paragraphs parsed in pieces.
import { commonmarkLanguage, markdown } from '@codemirror/lang-markdown';
import { foldNodeProp, Language, LanguageSupport } from '@codemirror/language';
import { languages } from '@codemirror/language-data';
import { Autolink, Emoji, Strikethrough, Subscript, Superscript, TaskList } from '@lezer/markdown';
import { quickFragmentEnds } from './fragment-ends.js';
import { gfmTable } from './gfm-table.js';
import { longParagraphs } from './long-paragraphs/index.js';

// CodeMirror's `markdownLanguage` built again on CommonMark in the same order, its table
// extension swapped for one that tests a paragraph's lines faster: the same syntax tree.
const GFM = [gfmTable, TaskList, Strikethrough, Autolink];
const NOTE_SYNTAX = [...GFM, Subscript, Superscript, Emoji];

/** The notes' Markdown parser without nested languages: the syntax of the text itself. */
export const noteSyntaxParser = commonmarkLanguage.parser.configure(NOTE_SYNTAX);
const tableFolding = { props: [foldNodeProp.add({ Table: (tree, state) => ({ from: state.doc.lineAt(tree.from).to, to: tree.to }) })] };

const { language, support } = markdown({
  base: commonmarkLanguage,
  codeLanguages: languages,
  extensions: [...NOTE_SYNTAX, tableFolding, longParagraphs(noteSyntaxParser)],
});

/**
 * CodeMirror's Markdown language with its keymap, set up for the notes' dialect; its parser finds
 * at once where an edit stops the reuse of the tree before it. Of the same language data, so that
 * Markdown commands and completions take it as theirs.
 */
export const noteMarkdown = new LanguageSupport(new Language(language.data, quickFragmentEnds(language.parser), [], language.name), support);
