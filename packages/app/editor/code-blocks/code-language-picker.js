// The language selector drawn at the head of a fenced code block.
import { WidgetType } from '@codemirror/view';
import { CODE_BLOCK_LANGUAGES } from './code-block-languages.js';
import { infoWord } from './fence-info-word.js';

const PICKER_TITLE = 'Langage du bloc de code';

function option(value, label) {
  const element = document.createElement('option');
  element.value = value;
  element.textContent = label;
  return element;
}

/**
 * Widget holding a select that rewrites the fence's info word with the chosen language; `from`
 * and `to` are the word's range when the widget was made.
 */
export class CodeLanguagePicker extends WidgetType {
  constructor(word, from, to) {
    super();
    this.word = word;
    this.from = from;
    this.to = to;
  }

  eq(other) {
    return other.word === this.word && other.from === this.from && other.to === this.to;
  }

  toDOM(view) {
    const wrap = document.createElement('span');
    wrap.className = 'cm-lang-picker';
    wrap.contentEditable = 'false';
    wrap.setAttribute('aria-hidden', 'true');
    const select = document.createElement('select');
    select.className = 'cm-lang-select';
    select.title = PICKER_TITLE;
    for (const { value, label } of CODE_BLOCK_LANGUAGES) select.append(option(value, label));
    if (this.word && !CODE_BLOCK_LANGUAGES.some(({ value }) => value === this.word)) {
      select.append(option(this.word, this.word));
    }
    select.value = this.word;
    select.addEventListener('mousedown', (event) => event.stopPropagation());
    select.addEventListener('change', () => {
      // Read where the fence stands now: text typed above it moves the widget along unchanged.
      const { from, to } = infoWord(view.state.doc.lineAt(view.posAtDOM(wrap)));
      view.dispatch({ changes: { from, to, insert: select.value }, userEvent: 'input' });
      view.focus();
    });
    wrap.append(select);
    return wrap;
  }

  ignoreEvent() {
    return true;
  }
}
