// The property block at the head of a note: "---" lines around a small subset of YAML.
// Lines this parser does not understand are kept verbatim as raw entries.

export const ISO_DATE_RE = /^\d{4}-\d{2}-\d{2}$/;

const NUMBER_RE = /^-?\d+(?:\.\d+)?$/;
const PROPERTY_LINE_RE = /^[^\s:-][^:]*:(.*)$/;
const LIST_ITEM_RE = /^\s+-\s/;
const INDENTED_LINE_RE = /^\s+\S/;
const WIKILINK_RE = /^\[\[[^\]]+\]\]$/;
// Characters that make a bare scalar read back as something else.
const QUOTE_IF_CONTAINS_RE = /[:#"'[\]{}\t]/;
// What ends a property line, or makes it no property line.
const LINE_BREAKS_RE = /\r\n|[\n\r\u2028\u2029]/g;
const HAS_LINE_BREAK_RE = /[\n\r\u2028\u2029]/;
const QUOTE_IF_STARTS_RE = /^[\s>|*&!%@`-]/;
const QUOTE_IF_ENDS_RE = /\s$/;

const EMPTY = Object.freeze({ exists: false, end: 0, entries: Object.freeze([]) });

function isClosingLine(line) {
  const t = line.trim();
  return t === '---' || t === '...';
}

/** Parses the front-matter block at the head of a note's text. */
export function parseFrontMatter(text) {
  const source = String(text ?? '');
  if (!source.startsWith('---\n') && source.trim() !== '---') return { ...EMPTY, entries: [] };
  // Lines up to the closing one only: a long note is not cut into lines for its head.
  const lines = [];
  let closing = -1;
  let closedAtEnd = false;
  for (let start = 0; ; ) {
    const lineEnd = source.indexOf('\n', start);
    lines.push(lineEnd === -1 ? source.slice(start) : source.slice(start, lineEnd));
    if (lines.length > 1 && isClosingLine(lines[lines.length - 1])) {
      closing = lines.length - 1;
      closedAtEnd = lineEnd === -1;
      break;
    }
    if (lineEnd === -1) break;
    start = lineEnd + 1;
  }
  if (closing < 0) return { ...EMPTY, entries: [] };

  const entries = [];
  let i = 1;
  while (i < closing) {
    const line = lines[i];
    const match = PROPERTY_LINE_RE.exec(line);
    if (!match) {
      entries.push({ kind: 'raw', line });
      i++;
      continue;
    }
    const key = line.slice(0, line.indexOf(':')).trim();
    const valueText = match[1].trim();
    if (valueText !== '') {
      entries.push({ kind: 'prop', prop: { key, value: parsePropertyValue(valueText) } });
      i++;
      continue;
    }
    let next = i + 1;
    const items = [];
    while (next < closing && LIST_ITEM_RE.test(lines[next])) {
      items.push(unquoteScalar(lines[next].replace(LIST_ITEM_RE, '')));
      next++;
    }
    if (items.length > 0) {
      entries.push({ kind: 'prop', prop: { key, value: items } });
      i = next;
      continue;
    }
    if (next < closing && INDENTED_LINE_RE.test(lines[next])) {
      entries.push({ kind: 'raw', line });
      while (next < closing && INDENTED_LINE_RE.test(lines[next])) {
        entries.push({ kind: 'raw', line: lines[next] });
        next++;
      }
      i = next;
      continue;
    }
    entries.push({ kind: 'prop', prop: { key, value: null } });
    i++;
  }

  let end;
  if (closedAtEnd) {
    end = source.length;
  } else {
    end = 0;
    for (let k = 0; k <= closing; k++) end += lines[k].length + 1;
  }
  return { exists: true, end, entries };
}

/** Length of the front-matter block including its closing line break, 0 without one. */
export function frontMatterLength(text) {
  return parseFrontMatter(text).end;
}

/** The note's text without its front-matter block. */
export function stripFrontMatter(text) {
  const source = String(text ?? '');
  return source.slice(frontMatterLength(source));
}

/** Writes entries back as a block; an empty list gives the empty string. */
export function serializeFrontMatter(entries) {
  if (!entries || entries.length === 0) return '';
  const body = entries
    .map((entry) => (entry.kind === 'raw' ? entry.line : serializeProperty(entry.prop.key, entry.prop.value)))
    .join('\n');
  return `---\n${body}\n---\n`;
}

/** The line or lines of one property. */
export function serializeProperty(key, value) {
  if (value === null || value === undefined) return `${key}:`;
  if (typeof value === 'boolean' || typeof value === 'number') return `${key}: ${String(value)}`;
  if (Array.isArray(value)) {
    if (value.length === 0) return `${key}: []`;
    // Items with line breaks keep them in a flow list, whose JSON escapes are read back.
    if (value.some((item) => HAS_LINE_BREAK_RE.test(String(item)))) return `${key}: ${jsonLine(value.map(String))}`;
    return [`${key}:`, ...value.map((item) => `  - ${quoteScalar(String(item))}`)].join('\n');
  }
  return `${key}: ${quoteScalar(String(value))}`;
}

/** Reads one value text as null, a boolean, a number, a list of strings or a string. */
export function parsePropertyValue(text) {
  const t = String(text ?? '').trim();
  if (t === '') return null;
  if (t === 'true') return true;
  if (t === 'false') return false;
  if (NUMBER_RE.test(t)) return Number(t);
  if (t.startsWith('[') && t.endsWith(']')) {
    const json = parseJsonArray(t);
    if (json) return json.map(flattenListItem);
    // A wikilink typed by hand reads as YAML would: a list holding that link.
    if (WIKILINK_RE.test(t)) return [t];
    return t
      .slice(1, -1)
      .split(',')
      .filter((piece) => piece.trim() !== '')
      .map(unquoteScalar);
  }
  return unquoteScalar(t);
}

// JSON leaves U+2028 and U+2029 bare, but they would end the property line.
const jsonLine = (value) => JSON.stringify(value).replace(/\u2028/g, '\\u2028').replace(/\u2029/g, '\\u2029');

function parseJsonArray(text) {
  try {
    const value = JSON.parse(text);
    return Array.isArray(value) ? value : null;
  } catch {
    return null;
  }
}

/** Turns one item of a JSON list into a string; a nested list becomes a wikilink. */
export function flattenListItem(item) {
  if (Array.isArray(item)) return `[[${item.map(scalarString).join('')}]]`;
  return scalarString(item);
}

function scalarString(item) {
  if (item !== null && typeof item === 'object' && !Array.isArray(item)) return JSON.stringify(item);
  return String(item);
}

/**
 * Writes a string so that reading it back gives the same string: in double quotes, each inner
 * double quote after a backslash, when it would read back as something else. A line break cannot
 * stand in a one-line value and becomes a blank.
 */
export function quoteScalar(value) {
  const s = String(value ?? '').replace(LINE_BREAKS_RE, ' ');
  if (s === '') return '""';
  const needsQuotes =
    QUOTE_IF_CONTAINS_RE.test(s) ||
    QUOTE_IF_STARTS_RE.test(s) ||
    QUOTE_IF_ENDS_RE.test(s) ||
    s === 'true' ||
    s === 'false' ||
    NUMBER_RE.test(s);
  if (!needsQuotes) return s;
  return `"${s.replace(/"/g, '\\"')}"`;
}

/** Removes one pair of surrounding quotes; inside, a backslash before a double quote is dropped. */
export function unquoteScalar(text) {
  const t = String(text ?? '').trim();
  if (t.length < 2) return t;
  const first = t[0];
  const last = t[t.length - 1];
  if ((first === '"' && last === '"') || (first === "'" && last === "'")) return t.slice(1, -1).replace(/\\"/g, '"');
  return t;
}

/** The kind of editor the properties panel shows for a value. */
export function propertyKind(value) {
  if (typeof value === 'boolean') return 'checkbox';
  if (typeof value === 'number') return 'number';
  if (Array.isArray(value)) return 'list';
  if (typeof value === 'string' && ISO_DATE_RE.test(value)) return 'date';
  return 'text';
}

/** Whether the trimmed string is one wikilink. */
export function isWikiLink(value) {
  return WIKILINK_RE.test(String(value ?? '').trim());
}
