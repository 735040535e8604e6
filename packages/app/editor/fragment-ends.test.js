import { describe, expect, it } from 'vitest';
import { TreeFragment } from '@lezer/common';
import { parser as commonmark } from '@lezer/markdown';
import { lastBlankLine, outermostSpans, quickFragmentEnds } from './fragment-ends.js';
import { syntaxNodes as nodes } from './syntax-nodes.fixture.js';

// A fixed pseudo-random sequence, so that a failure repeats.
function random(seed) {
  let state = seed >>> 0;
  return (n) => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state % n;
  };
}

/** The last blank line as the Markdown parser finds it: backwards, one character at a time. */
function blankLineByHand(text, from, to) {
  for (let pos = to - 1, closing = -1; pos >= from; pos -= 1) {
    const ch = text[pos];
    if (ch === '\n') {
      if (closing >= 0) return { start: pos, end: closing + 1 };
      closing = pos;
    } else if (!' \t\r>'.includes(ch)) closing = -1;
  }
  return null;
}

const input = (text) => ({ read: (from, to) => text.slice(from, to) });

describe('the last blank line before a reused fragment ends', () => {
  it('is the one the parser finds, with or without a span known to hold none', () => {
    const next = random(7);
    const alphabet = ['a', 'b', ' ', '\t', '\r', '>', '\n'];
    for (let round = 0; round < 400; round += 1) {
      const sparse = round % 2 === 0;
      const length = 1 + next(sparse ? 9000 : 300);
      const text = Array.from({ length }, () => (sparse && next(400) !== 0 ? 'a' : alphabet[next(alphabet.length)])).join('');
      const from = next(length);
      const to = from + 1 + next(length - from);
      // A span from `from` that truly holds no whole blank line.
      let clearTo = from + next(to - from + 1);
      while (clearTo > from && blankLineByHand(text, from, clearTo)) clearTo -= 1;
      const expected = blankLineByHand(text, from, to);
      expect(lastBlankLine(input(text), from, to)).toEqual(expected);
      expect(lastBlankLine(input(text), from, to, clearTo)).toEqual(expected);
    }
  });

  // A line of spaces longer than the searches before the whole text, with a span known to hold
  // no whole blank line reaching into it.
  const run = `${'a'.repeat(3000)}\n${' '.repeat(6000)}\n${'a'.repeat(3000)}`;
  it.each([
    ['a blank line reaching past the known span', run, 4500],
    ['a blank line ending just past the known span', run, 9000],
    ['no blank line, the known span ending in a line of spaces', run.replace('\n', 'a'), 8000],
  ])('is found across %s', (_, text, clearTo) => {
    expect(lastBlankLine(input(text), 0, text.length, clearTo)).toEqual(blankLineByHand(text, 0, text.length));
  });
});

/** `parser` counting the blocks it starts to read. */
function counting(parser) {
  const counted = { blocks: 0 };
  counted.parser = parser.configure({
    parseBlock: [{ name: 'CountedBlock', before: 'IndentedCode', parse: () => ((counted.blocks += 1), false) }],
  });
  return counted;
}

const longLines = (count, start) => Array.from({ length: count }, (_, i) => `ligne ${start + i} avec [un lien](https://x.fr/${i}) et du texte`).join('\n');
/** Long paragraphs between short blocks, every two blocks parted by `blank`. */
const blocks = (blank) => [longLines(80, 0), 'court', '# titre', longLines(80, 80), '- point', 'fin'].join(`\n${blank}\n`);
// Paragraphs of thousands of characters without a blank line, and the kinds of blank line the parser knows.
const TEXTS = [
  ['one long paragraph', longLines(400, 0)],
  ['short blocks without a blank line', Array.from({ length: 300 }, (_, i) => [`# titre ${i}`, `- point ${i}`, `> citation ${i}`][i % 3]).join('\n')],
  ['blocks between empty lines', blocks('')],
  ['blocks between lines of spaces and tabs', blocks('  \t ')],
  ['a quote with empty quoted lines', `> ${blocks('>').replaceAll('\n', '\n> ')}`],
  ['lines ending in carriage returns', blocks('\r').replaceAll('\n', '\r\n')],
  ['a list and code', `- point\n\n  suite\n${longLines(150, 0)}\n\n\`\`\`\ncode\n\n\`\`\`\n${blocks('')}`],
];
const TYPED = ['x', ' ', '\n', '\n\n', '>', '- ', '```', ''];

describe('the spans known to hold no blank line, as kept with a tree', () => {
  const span = (from, to) => ({ from, to });
  it.each([
    ['none', [], []],
    ['the same span learnt again', [span(10, 900), span(10, 900)], [span(10, 900)]],
    ['spans from one place, as keystrokes after it learn them', [span(10, 500), span(10, 900), span(10, 700)], [span(10, 900)]],
    ['a span inside another', [span(200, 300), span(100, 900)], [span(100, 900)]],
    ['overlapping spans, which may not be joined', [span(500, 1500), span(100, 900)], [span(100, 900), span(500, 1500)]],
    ['apart', [span(2000, 3000), span(0, 1000)], [span(0, 1000), span(2000, 3000)]],
  ])('drop those inside another: %s', (_, spans, kept) => {
    expect(outermostSpans(spans)).toEqual(kept);
  });
});

describe('the Markdown parser handed fragments ending at their blank line', () => {
  it.each(TEXTS)('reads the same blocks into the same tree as the parser alone, typing in %s', (_, text) => {
    const next = random(text.length);
    const ours = counting(quickFragmentEnds(commonmark));
    const theirs = counting(commonmark);
    const chains = [ours, theirs].map((counted) => ({ counted, tree: counted.parser.parse(text), fragments: [] }));
    let doc = text;
    let at = doc.length >> 1;
    for (let step = 0; step < 60; step += 1) {
      // Mostly keystrokes in one place, as typing goes, sometimes a jump or a deletion.
      if (next(8) === 0) at = next(doc.length);
      const removed = next(6) === 0 ? Math.min(doc.length - at, 1 + next(3)) : 0;
      const insert = removed ? '' : TYPED[next(TYPED.length)];
      const change = { fromA: at, toA: at + removed, fromB: at, toB: at + insert.length };
      doc = doc.slice(0, at) + insert + doc.slice(at + removed);
      at += insert.length;
      const read = chains.map((chain) => {
        chain.fragments = TreeFragment.applyChanges(TreeFragment.addTree(chain.tree, chain.fragments), [change]);
        chain.counted.blocks = 0;
        chain.tree = chain.counted.parser.parse(doc, chain.fragments);
        return { blocks: chain.counted.blocks, nodes: nodes(chain.tree) };
      });
      expect(read[0]).toEqual(read[1]);
    }
    expect(nodes(chains[0].tree)).toEqual(nodes(commonmark.parse(doc)));
  });
});
