// Every extension of the note editor, in the order they take effect.
import { closeBrackets } from '@codemirror/autocomplete';
import { indentUnit } from '@codemirror/language';
import {
  EditorView,
  crosshairCursor,
  drawSelection,
  dropCursor,
  highlightActiveLine,
  placeholder,
  rectangularSelection,
} from '@codemirror/view';
import { highlightSelectionMatches } from '@codemirror/search';
import { yCollab } from 'y-codemirror.next';
import { blockHandle } from './block-handle/block-handle.js';
import { caretBlink } from './caret-blink.js';
import { clipboardHandlers } from './clipboard-handlers.js';
import { codeBlockDecorations } from './code-blocks/code-block-decorations.js';
import { editorCompletion } from './editor-completion.js';
import { editorHighlightStyle } from './editor-highlight-style.js';
import { editorKeymap } from './editor-keymap.js';
import { editorTheme } from './editor-theme.js';
import { fileDrops } from './file-drops.js';
import { formattingKeymap } from './formatting-keymap.js';
import { frontMatterGuard } from './front-matter/front-matter-guard.js';
import { hideFrontMatter } from './front-matter/hide-front-matter.js';
import { imageHandlers } from './images/image-handlers.js';
import { editorLineEnds } from './line-ends.js';
import { linkAndTagClicks } from './link-and-tag-clicks.js';
import { livePreviewCompartment, livePreviewContent } from './live-preview-compartment.js';
import { noteMarkdown } from './markdown-language.js';
import { searchPhrases } from './search-phrases.js';
import { tableTools } from './tables/table-equipment.js';
import { keepTypedRunsWhole } from './typed-run.js';
import { viewportHighlighting } from './viewport-highlighting.js';

const editorSyntaxHighlighting = viewportHighlighting(editorHighlightStyle);

/** The accessible name of the note's text. */
export const EDITOR_LABEL = 'Texte de la note';

export const EDITOR_PLACEHOLDER = 'Commencez à écrire… (Markdown, / pour les commandes, [[liens]], #tags)';

/**
 * The extension list of a note editor bound to `ytext`: `live` picks the view mode at creation,
 * `callbacks()` gives the current { onNavigate, onTagClick }, `bump` is the modification-time listener.
 */
export function noteEditorExtensions({ ytext, awareness, undoManager, live, callbacks, bump }) {
  return [
    editorLineEnds,
    formattingKeymap,
    editorKeymap,
    searchPhrases,
    noteMarkdown,
    editorSyntaxHighlighting,
    hideFrontMatter,
    frontMatterGuard,
    codeBlockDecorations,
    editorCompletion,
    closeBrackets(),
    livePreviewCompartment.of(livePreviewContent(live)),
    tableTools,
    blockHandle,
    editorTheme,
    EditorView.lineWrapping,
    drawSelection(),
    caretBlink,
    dropCursor(),
    rectangularSelection(),
    crosshairCursor(),
    highlightActiveLine(),
    highlightSelectionMatches(),
    indentUnit.of('  '),
    placeholder(EDITOR_PLACEHOLDER),
    EditorView.contentAttributes.of({ 'aria-label': EDITOR_LABEL }),
    clipboardHandlers,
    linkAndTagClicks(callbacks),
    imageHandlers,
    fileDrops,
    yCollab(ytext, awareness ?? null, { undoManager }),
    keepTypedRunsWhole,
    bump,
  ];
}
