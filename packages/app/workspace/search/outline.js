/** The outline of a note: its Markdown headings outside fenced code. */
import { WIKILINK_RE } from './wikilinks.js';

// Whitespace inside the line only: a "#" alone on its line is no heading of the next one.
export const HEADING_RE = /^(#{1,6})[^\S\r\n]+(.+)$/gm;

const WHOLE_HEADING_RE = new RegExp(HEADING_RE.source);
const FENCE = '```';

/** The heading text with each wikilink replaced by its target. */
function headingText(raw) {
  return raw.replace(WIKILINK_RE, (_, target) => target.trim());
}

/** { level, text, line } for every heading, line indexes counted from the text's start. */
export function extractOutline(text) {
  const headings = [];
  let inFence = false;
  String(text ?? '').split('\n').forEach((rawLine, line) => {
    // A carriage return before the line feed is part of the line break, not of the heading.
    const content = rawLine.endsWith('\r') ? rawLine.slice(0, -1) : rawLine;
    if (content.trim().startsWith(FENCE)) {
      inFence = !inFence;
      return;
    }
    if (inFence) return;
    const match = WHOLE_HEADING_RE.exec(content);
    if (match) headings.push({ level: match[1].length, text: headingText(match[2]), line });
  });
  return headings;
}
