// A seeded run of clicks and keys in live mode over notes holding every inline construct, each
// followed by a typed word: the word must land whole where the caret was shown, and every
// construct must keep its target and text. LP_RANDOM_SEED picks another seed, LP_RANDOM_CASES
// another number of cases.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { exportedMarkdown, openNewNote, pasteIntoEditor } from './support/note-editor.js';

const SEED = Number(process.env.LP_RANDOM_SEED ?? 20261217);
const CASES = Number(process.env.LP_RANDOM_CASES ?? 80);
// No letter of the marker appears in the notes, so the typed word is found without doubt.
const MARKER = 'ZQW';

const WORDS = [
  'pomme', 'carnet', 'rivière', 'étoile', 'lundi', 'jardin', 'bleu', 'ville', 'trace', 'sable', 'forêt', 'moulin',
  'cerise', 'nuage', 'phare', 'orage', 'tilleul', 'verger', 'hiver', 'menthe', 'colline', 'plume', 'lampe', 'sentier',
];

/** A pseudo-random sequence of numbers in [0, 1) fixed by the seed. */
function randomFrom(seed) {
  let s = seed >>> 0 || 1;
  return () => {
    s ^= s << 13;
    s >>>= 0;
    s ^= s >>> 17;
    s ^= s << 5;
    s >>>= 0;
    return s / 4294967296;
  };
}

/**
 * The inline constructs: each gives its source and, within it, where the text it shows starts and
 * ends (the rest is markup hidden off the caret line).
 */
const INLINE = {
  link: (w) => ({ source: `[${w}](https://exemple.fr/${w})`, text: [1, 1 + w.length], target: `https://exemple.fr/${w}` }),
  wikilink: (w) => ({ source: `[[Projet ${w}]]`, text: [2, 9 + w.length], target: `Projet ${w}` }),
  alias: (w) => ({ source: `[[Projet ${w}|le ${w}]]`, text: [10 + w.length, 13 + 2 * w.length], target: `Projet ${w}` }),
  bold: (w) => ({ source: `**${w}**`, text: [2, 2 + w.length] }),
  italic: (w) => ({ source: `*${w}*`, text: [1, 1 + w.length] }),
  strike: (w) => ({ source: `~~${w}~~`, text: [2, 2 + w.length] }),
  code: (w) => ({ source: `\`${w}\``, text: [1, 1 + w.length] }),
  tag: (w) => ({ source: `#${w}`, text: [0, 1 + w.length] }),
  image: (w) => ({ source: `![${w}](images/${w}.png)`, text: null, target: `images/${w}.png` }),
};
const KINDS = Object.keys(INLINE);

/**
 * The marks that open a list item: each gives its source and where, within it, the marks that are
 * hidden or drawn as a widget start (a number stays shown).
 */
const LIST_ITEMS = [
  () => ({ source: '- [ ] ', hiddenFrom: 0 }),
  () => ({ source: '- [x] ', hiddenFrom: 0 }),
  () => ({ source: '- ', hiddenFrom: 0 }),
  (n) => ({ source: `${n}. `, hiddenFrom: null }),
  (n) => ({ source: `${n}. [ ] `, hiddenFrom: `${n}. `.length }),
  (n) => ({ source: `${n}. [x] `, hiddenFrom: `${n}. `.length }),
];

/**
 * A note of paragraphs, headings, quotes, lists and tasks, a table, a fence and a toggle, ending on the line "fin":
 * { text, constructs: [{kind, from, to, textFrom, textTo, target}], hidden: [{from, to}] per line }.
 */
function makeNote(next) {
  const pick = (list) => list[Math.floor(next() * list.length)];
  const words = [...WORDS].sort(() => next() - 0.5);
  let w = 0;
  const word = () => words[w++ % words.length];
  let text = '';
  const constructs = [];
  const hidden = [];
  const add = (piece) => {
    text += piece;
  };
  const inlineLine = () => {
    const parts = Math.max(1, Math.floor(next() * 4));
    for (let i = 0; i < parts; i += 1) {
      if (i > 0) add(' ');
      if (next() < 0.3) {
        add(word());
        continue;
      }
      const kind = pick(KINDS);
      const made = INLINE[kind](word());
      const from = text.length;
      const to = from + made.source.length;
      const [textFrom, textTo] = made.text ? made.text.map((at) => from + at) : [to, to];
      constructs.push({ kind, from, to, textFrom, textTo, target: made.target ?? null, source: made.source });
      if (made.text) {
        if (textFrom > from) hidden.push({ from, to: textFrom });
        if (to > textTo) hidden.push({ from: textTo, to });
      } else {
        hidden.push({ from, to, widget: true });
      }
      add(made.source);
    }
  };
  const listItem = (marks) => {
    const { source, hiddenFrom } = marks;
    if (hiddenFrom !== null) {
      const from = text.length + hiddenFrom;
      const textFrom = text.length + source.length;
      constructs.push({ kind: 'prefix', from, to: textFrom, textFrom, textTo: textFrom, target: null, source: source.slice(hiddenFrom) });
      hidden.push({ from, to: textFrom });
    }
    add(source);
    inlineLine();
  };
  const block = (kind, source, textFrom, textTo) => {
    const from = text.length;
    constructs.push({ kind, from, to: from + source.length, textFrom: from + textFrom, textTo: from + textTo, target: null, source });
    add(source);
  };
  add(`${word()} `);
  inlineLine();
  const blocks = 4 + Math.floor(next() * 4);
  for (let b = 0; b < blocks; b += 1) {
    add('\n\n');
    const roll = next();
    if (roll < 0.4) inlineLine();
    else if (roll < 0.55) {
      // One list: bullets and tasks, or numbered items and tasks counted from 1.
      const family = next() < 0.6 ? LIST_ITEMS.slice(0, 3) : LIST_ITEMS.slice(3);
      const items = 1 + Math.floor(next() * 3);
      for (let i = 0; i < items; i += 1) {
        if (i > 0) add('\n');
        listItem(pick(family)(i + 1));
      }
    } else if (roll < 0.64) {
      const prefix = next() < 0.5 ? '## ' : '> ';
      constructs.push({ kind: 'prefix', from: text.length, to: text.length + prefix.length, textFrom: text.length + prefix.length, textTo: text.length + prefix.length, target: null, source: prefix });
      hidden.push({ from: text.length, to: text.length + prefix.length });
      add(prefix);
      inlineLine();
    } else if (roll < 0.76) {
      const head = `| ${word()} | ${word()} |`;
      const source = `${head}\n|---|---|\n| ${word()} | ${word()} |`;
      block('table', source, 0, 0);
    } else if (roll < 0.87) {
      const code = `${word()} ${word()}`;
      block('fence', `\`\`\`\n${code}\n\`\`\``, 4, 4 + code.length);
    } else {
      const title = word();
      hidden.push({ from: text.length, to: text.length + 10, widget: true });
      block('toggle', `:::toggle ${title}\n${word()}\n:::`, 10, 10 + title.length);
    }
  }
  add('\n\nfin');
  return { text, constructs, hidden };
}

/** The zones where a caret or a selection end must not be put: the hidden markup of each construct. */
function forbidden(construct, x, caret) {
  const { kind, from, to, textFrom, textTo } = construct;
  // Typing before a hidden "## ", "> ", bullet or task box would end the heading, the quote, the item or the task.
  if (kind === 'prefix') return caret ? x >= from && x < textFrom : x > from && x < textFrom;
  if (kind === 'table') return x > from && x < to;
  if (kind === 'toggle') return x > from && x < textFrom;
  return (x > from && x < textFrom) || (x > textTo && x < to);
}

/** The number of characters shown before `pos` on its line while the line hides its markup. */
function shownBefore(note, pos) {
  const lineStart = note.text.lastIndexOf('\n', pos - 1) + 1;
  let count = pos - lineStart;
  for (const range of note.hidden) {
    const from = Math.max(range.from, lineStart);
    const to = Math.min(range.to, pos);
    if (to > from) count -= to - from;
  }
  return count;
}

const lineEndAt = (text, pos) => {
  const end = text.indexOf('\n', pos);
  return end < 0 ? text.length : end;
};

/** The inline constructs of a text, as the dialect writes them, by their start. */
function parseInline(text) {
  const re = /!\[([^\]\n]*)\]\(([^)\s]+)\)|\[\[([^\]\n|]+)(?:\|([^\]\n]+))?\]\]|\[([^\]\n]+)\]\(([^)\s]+)\)|\*\*([^*\n]+)\*\*|\*([^*\n]+)\*|~~([^~\n]+)~~|`([^`\n]+)`|(?<=^|[\s(])#[\p{L}\p{N}_\-/]+/gu;
  const found = new Map();
  for (const m of text.matchAll(re)) {
    let parsed;
    if (m[2] !== undefined) parsed = { kind: 'image', target: m[2], text: m[1] };
    else if (m[3] !== undefined) parsed = { kind: m[4] === undefined ? 'wikilink' : 'alias', target: m[3], text: m[4] ?? m[3] };
    else if (m[6] !== undefined) parsed = { kind: 'link', target: m[6], text: m[5] };
    else if (m[7] !== undefined) parsed = { kind: 'bold', target: null, text: m[7] };
    else if (m[8] !== undefined) parsed = { kind: 'italic', target: null, text: m[8] };
    else if (m[9] !== undefined) parsed = { kind: 'strike', target: null, text: m[9] };
    else if (m[10] !== undefined) parsed = { kind: 'code', target: null, text: m[10] };
    else parsed = { kind: 'tag', target: null, text: m[0] };
    found.set(m.index, parsed);
  }
  return found;
}


/**
 * The faults of one case: the note before, the exported Markdown after, and what the action
 * promised (`lineEnd`: the caret goes to the end of its line; `atLineStart`: before the text its
 * line shows; `shown`: after that many shown characters of the line starting at `lineStart`).
 */
function faultsOf(note, after, intent) {
  const faults = [];
  const before = note.text;
  const at = after.indexOf(MARKER);
  if (at < 0 || after.indexOf(MARKER, at + 1) >= 0) return [`the marker is not found once, whole: ${JSON.stringify(after)}`];
  const tail = after.slice(at + MARKER.length);
  const a = at;
  const b = before.length - tail.length;
  if (b < a || before.slice(0, a) !== after.slice(0, a) || before.slice(b) !== tail) return [`the text changed beyond the typed word: ${JSON.stringify(after)}`];
  const caret = a === b;
  for (const c of note.constructs) {
    for (const x of caret ? [a] : [a, b]) {
      if (forbidden(c, x, caret)) faults.push(`${caret ? 'caret' : 'selection end'} ${x} inside the markup of ${c.kind} ${JSON.stringify(c.source)}`);
    }
  }
  if (intent.lineEnd && !(caret && a === lineEndAt(before, a))) faults.push(`typed at ${a}–${b}, not at the end of the line (${lineEndAt(before, a)})`);
  if (intent.atLineStart && !(caret && shownBefore(note, a) === 0)) faults.push(`typed at ${a}–${b}, not before the shown text of the line`);
  if (intent.shown !== undefined) {
    const inLine = a >= intent.lineStart && a <= lineEndAt(before, intent.lineStart);
    if (!caret || !inLine || shownBefore(note, a) !== intent.shown) faults.push(`typed at ${a}–${b}, not after ${intent.shown} shown characters of the line at ${intent.lineStart}`);
  }
  // Every construct outside the replaced text, or holding it in its text, keeps its target and text.
  const shift = MARKER.length - (b - a);
  const parsedBefore = parseInline(before);
  const parsedAfter = parseInline(after);
  for (const c of note.constructs) {
    let source;
    let from = c.from;
    if (c.to <= a) source = c.source;
    else if (c.from >= b) {
      source = c.source;
      from += shift;
    } else if (c.textFrom <= a && b <= c.textTo) source = before.slice(c.from, a) + MARKER + before.slice(b, c.to);
    else continue;
    // A word typed right before a tag joins it: the tag is no longer one, as the user sees.
    if (c.kind === 'tag' && c.from === b) continue;
    const now = after.slice(from, from + source.length);
    if (now !== source) {
      faults.push(`${c.kind} ${JSON.stringify(c.source)} became ${JSON.stringify(now)}`);
      continue;
    }
    if (!INLINE[c.kind]) continue;
    const was = parsedBefore.get(c.from);
    const meant = parsedAfter.get(from) ?? { kind: 'nothing' };
    const target = c.kind === 'wikilink' ? meant.target?.replace(MARKER, '') : meant.target;
    if (meant.kind !== was.kind || target !== was.target || meant.text.replace(MARKER, '') !== was.text) {
      faults.push(`${c.kind} ${JSON.stringify(c.source)} parses as ${JSON.stringify(meant)}`);
    }
  }
  return faults;
}

/** Replaces the note by `note`, the caret on its last line, and waits until its blocks and images are drawn. */
async function showNote(page, note) {
  await page.locator('.editor-host .cm-content').focus();
  await page.keyboard.press('Control+a');
  await pasteIntoEditor(page, note.text);
  const counts = { table: 0, fence: 0, toggle: 0, image: 0 };
  for (const c of note.constructs) if (c.kind in counts) counts[c.kind] += 1;
  await page.waitForFunction((expected) => {
    const content = document.querySelector('.editor-host .cm-content');
    const lines = content.querySelectorAll(':scope > .cm-line');
    const images = content.querySelectorAll('.cm-lp-image img');
    return (
      lines[lines.length - 1]?.textContent === 'fin' &&
      content.querySelectorAll('.cm-lp-table').length === expected.table &&
      content.querySelectorAll('.cm-lp-block').length === expected.table + expected.fence &&
      content.querySelectorAll('.cm-lp-toggle-chevron').length === expected.toggle &&
      images.length === expected.image &&
      [...images].every((img) => img.complete)
    );
  }, counts);
}

/**
 * The places a click may go on the shown lines: before a shown character (outside wikilinks and
 * tags, which a click follows), right after a line's text and in the empty space right of it.
 */
function clickPlaces(page) {
  return page.evaluate(() => {
    const places = [];
    const lines = document.querySelectorAll('.editor-host .cm-content > .cm-line');
    for (const line of lines) {
      const text = line.textContent;
      if (text === '' || text === 'fin') continue;
      const box = line.getBoundingClientRect();
      const y = box.top + box.height / 2;
      const walker = document.createTreeWalker(line, NodeFilter.SHOW_TEXT);
      let shown = 0;
      let right = box.left;
      // A bullet and the space after it stand for the hidden "- ": neither counts as shown text.
      let afterBullet = false;
      let shownText = '';
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        if (node.parentElement.closest('.cm-lp-bullet')) {
          afterBullet = true;
          continue;
        }
        const skip = afterBullet && node.nodeValue.startsWith(' ') ? 1 : 0;
        afterBullet = false;
        const clickable = !node.parentElement.closest('.cm-lp-wikilink, .cm-lp-tag');
        for (let i = skip; i < node.length; i += 1) {
          const range = document.createRange();
          range.setStart(node, i);
          range.setEnd(node, i + 1);
          const rect = range.getBoundingClientRect();
          if (clickable && rect.width > 2) places.push({ x: rect.left + 1, y: rect.top + rect.height / 2, shown: shown + i - skip, kind: 'char' });
          right = Math.max(right, rect.right);
        }
        shown += node.length - skip;
        shownText += node.nodeValue.slice(skip);
      }
      for (const element of line.querySelectorAll('.cm-lp-image')) right = Math.max(right, element.getBoundingClientRect().right);
      if (right + 4 < box.right - 12) places.push({ x: right + 3, y, kind: 'end' });
      places.push({ x: box.right - 10, y, kind: 'right' });
      for (let i = places.length - 1; i >= 0 && places[i].text === undefined; i -= 1) places[i].text = shownText;
    }
    return places;
  });
}

/** The start of the line of `note` whose shown text is `shownText`, or -1 when none or several show it. */
function lineStartShowing(note, shownText) {
  const starts = [];
  let start = 0;
  for (const line of note.text.split('\n')) {
    let shown = '';
    for (let i = 0; i < line.length; i += 1) {
      const pos = start + i;
      if (!note.hidden.some((range) => pos >= range.from && pos < range.to)) shown += line[i];
    }
    if (shown === shownText) starts.push(start);
    start += line.length + 1;
  }
  return starts.length === 1 ? starts[0] : -1;
}

const SHIFT_MOVES = ['Shift+ArrowLeft', 'Shift+ArrowRight', 'Shift+Home', 'Shift+End', 'Shift+Control+ArrowLeft', 'Shift+Control+ArrowRight', 'Shift+ArrowUp', 'Shift+ArrowDown'];
const FINAL_KEYS = [null, 'End', 'Home', 'ArrowLeft', 'ArrowRight', 'Control+ArrowLeft', 'Control+ArrowRight', 'ArrowUp', 'ArrowDown'];

/** Runs one case on `page` and answers its description and faults. */
async function runCase(page, next, n) {
  const pick = (list) => list[Math.floor(next() * list.length)];
  const note = makeNote(next);
  await showNote(page, note);
  const steps = [];
  const intent = {};
  const press = async (key) => {
    steps.push(key);
    await page.keyboard.press(key);
  };
  const roll = next();
  if (roll < 0.45) {
    // A click on a line that hides its markup; the line then shows it, so the case ends there.
    const place = pick(await clickPlaces(page));
    const extend = next() < 0.25;
    steps.push(`${extend ? 'shift-click' : 'click'} ${place.kind} ${place.kind === 'char' ? place.shown : ''} of ${JSON.stringify(place.text)}`);
    if (extend) await page.keyboard.down('Shift');
    await page.mouse.click(place.x, place.y);
    if (extend) await page.keyboard.up('Shift');
    const lineStart = lineStartShowing(note, place.text);
    if (!extend && lineStart >= 0) {
      if (place.kind === 'char') Object.assign(intent, { shown: place.shown, lineStart });
      else Object.assign(intent, { lineEnd: true });
    }
  } else if (roll < 0.6) {
    // Plain moves up from the last line: each line is entered while it hides its markup.
    const ups = 1 + Math.floor(next() * 10);
    for (let i = 0; i < ups; i += 1) await press('ArrowUp');
  } else {
    // A selection keeps the lines it covers hidden, until it shrinks to a caret, which ends the moves.
    const ups = 1 + Math.floor(next() * 10);
    const moves = [...Array(ups).fill('Shift+ArrowUp'), ...Array.from({ length: Math.floor(next() * 4) }, () => pick(SHIFT_MOVES))];
    let collapsed = false;
    for (const move of moves) {
      await press(move);
      collapsed = await page.evaluate(() => document.getSelection().isCollapsed);
      if (collapsed) break;
    }
    const key = collapsed ? null : pick(FINAL_KEYS);
    if (key) await press(key);
    if (key === 'End') intent.lineEnd = true;
    if (key === 'Home') intent.atLineStart = true;
  }
  await page.keyboard.type(MARKER);
  const after = await exportedMarkdown(page);
  return { description: `case ${n}: ${steps.join(', ')}\n${note.text}`, faults: faultsOf(note, after, intent) };
}

describe('typing in live mode after random clicks and keys', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser({ viewport: { width: 1280, height: 1600 } });
  });
  after(() => browser?.close());

  it(`lands each typed word where the caret is shown, constructs intact (seed ${SEED}, ${CASES} cases)`, async (t) => {
    t.diagnostic(`seed ${SEED}, ${CASES} cases`);
    const app = await browser.openApp();
    const { page } = app;
    await openNewNote(page, 'Hasard');
    await page.locator('.editor-host .cm-content').click();
    const next = randomFrom(SEED);
    const failures = [];
    for (let n = 0; n < CASES; n += 1) {
      const { description, faults } = await runCase(page, next, n);
      if (faults.length > 0) failures.push(`${description}\n  ${faults.join('\n  ')}`);
    }
    t.diagnostic(`${failures.length} of ${CASES} cases failed`);
    assert.deepEqual(failures, []);
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
