// Whether a piece of paragraph text parses to the same inline nodes alone as it does followed by
// any further text: nothing left open that a later character could close or extend.
//
// The inline parser reads a paragraph left to right, keeping unmatched delimiters (emphasis runs,
// link and image openers) until the end, and some constructs scan ahead (code spans, HTML, a link's
// destination or label). A piece that ends after a space or a line break, before a character that
// is not a space, is independent of what follows when none of its delimiters is still open and no
// scan ahead of it stopped at its end. The test errs on the safe side: a piece it rejects is
// merely parsed together with the next one.

/** Nodes whose text the inline parser never reads for other syntax. */
const OPAQUE = new Set([
  'InlineCode',
  'URL',
  'Autolink',
  'HTMLTag',
  'Comment',
  'ProcessingInstruction',
  'Escape',
  'Entity',
  'Emoji',
  'Subscript',
  'Superscript',
  'HardBreak',
  'LinkTitle',
  'LinkLabel',
]);
const MARKS = new Set(['EmphasisMark', 'StrikethroughMark', 'LinkMark']);
const EMPHASIS = new Set(['Emphasis', 'StrongEmphasis', 'Strikethrough']);
const LINKS = new Set(['Link', 'Image']);

const IN_LINK = 1;
const IN_EMPHASIS = 2;
const SKIPPED = 4;

const isSpace = (ch) => ch === ' ' || ch === '\t' || ch === '\n' || ch === '\r';
const isWordChar = (ch) => ch !== undefined && /[\p{L}\p{N}]/u.test(ch);

/** A link whose destination or label was cut short by the end of the text may grow with more text. */
function linkMayGrow(node, text) {
  const marks = node.getChildren('LinkMark');
  const close = marks[1];
  if (!close) return true;
  const next = text[close.to];
  if (next === '(') return !(marks[2] && marks[2].from === close.to);
  if (next === '[') return !node.getChild('LinkLabel');
  return false;
}

/**
 * Whether the run of `text[i]` from `i` may open emphasis or strikethrough: not when the run is
 * followed by a space, nor for "_" between letters or digits.
 */
function mayOpen(text, i) {
  const ch = text[i];
  let end = i + 1;
  while (text[end] === ch) end += 1;
  const after = text[end];
  if (after === undefined || isSpace(after)) return false;
  return !(ch === '_' && isWordChar(text[i - 1]) && isWordChar(after));
}

/** The class of every character: inside a link, inside emphasis, skipped by the scan (bits); null when unsure. */
function classify(paragraph, text) {
  const classes = new Uint8Array(text.length);
  const cursor = paragraph.cursor();
  if (!cursor.firstChild()) return classes;
  let enter;
  do {
    const { name, from, to } = cursor;
    enter = false;
    if (OPAQUE.has(name) || MARKS.has(name)) classes.fill(SKIPPED, from, to);
    else if (LINKS.has(name)) {
      if (linkMayGrow(cursor.node, text)) return null;
      for (let i = from; i < to; i += 1) classes[i] |= IN_LINK;
      enter = true;
    } else if (EMPHASIS.has(name)) {
      for (let i = from; i < to; i += 1) classes[i] |= IN_EMPHASIS;
      enter = true;
    } else return null;
  } while (cursor.next(enter));
  return classes;
}

/**
 * Whether `text` (the text of `paragraph`, the node of its own inline parse) leaves the parse
 * closed at its end: the pieces of a paragraph cut where this holds parse to the paragraph's nodes.
 */
export function endsClean(paragraph, text) {
  const classes = classify(paragraph, text);
  if (!classes) return false;
  let openBrackets = 0;
  for (let i = 0; i < text.length; i += 1) {
    const ch = text[i];
    const cls = classes[i];
    if (cls & SKIPPED) continue;
    switch (ch) {
      case '`':
        return false;
      case '<':
        if (/[A-Za-z!?/]/.test(text[i + 1] ?? '')) return false;
        break;
      case '[':
        if (!(cls & IN_LINK)) openBrackets += 1;
        break;
      case ']':
        if (!(cls & IN_LINK) && openBrackets > 0) openBrackets -= 1;
        break;
      case '*':
      case '_':
      case '~':
        if (!(cls & (IN_LINK | IN_EMPHASIS)) && mayOpen(text, i)) return false;
        break;
      default:
        break;
    }
  }
  return openBrackets === 0;
}
