#!/usr/bin/env node
/**
 * The web application's layer rule: reads every import of packages/app's .js/.jsx files and fails
 * when one runs against the layers. Usage: node scripts/check-layers.js [app directory]
 */
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const SKIPPED_DIRS = new Set(['node_modules', 'dist', '.git']);
const SOURCE_FILE = /\.jsx?$/;
const TEST_FILE = /(\.test|\.fixture|-fixture)\.jsx?$/;

/** Folders each layer may import besides itself; a folder missing here has no such bound. */
const ALLOWED = {
  platform: [],
  workspace: ['platform'],
  ui: ['platform'],
  actions: ['platform', 'workspace', 'ui'],
  markdown: ['platform', 'workspace', 'ui'],
  pdf: ['platform', 'workspace', 'ui', 'actions', 'markdown'],
};
const BELOW_FRAME = ['editor', 'views', 'assistant', 'note'];
/** Imports forbidden between layers that otherwise have no bound: the note view uses the editor, never the reverse. */
const FORBIDDEN = { editor: ['note'] };
/** Layers whose folders import one another in one direction only. */
const ACYCLIC_INSIDE = new Set(['platform', 'workspace', 'ui', 'actions', 'markdown', 'pdf', 'editor', 'note', 'frame']);
/** Height of each layer: inside a cycle, the imports that go up or sideways are the ones to undo. */
const RANK = {
  platform: 0,
  workspace: 1,
  ui: 1,
  actions: 2,
  markdown: 2,
  pdf: 3,
  editor: 4,
  views: 4,
  assistant: 4,
  note: 5,
  frame: 6,
};

function sourceFiles(dir) {
  const files = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    if (entry.isDirectory()) {
      if (!SKIPPED_DIRS.has(entry.name)) files.push(...sourceFiles(join(dir, entry.name)));
    } else if (SOURCE_FILE.test(entry.name)) {
      files.push(join(dir, entry.name));
    }
  }
  return files;
}

const REGEX_AFTER = new Set([...'(,=:[!&|?{};+-*%>~^']);
const REGEX_AFTER_WORDS = new Set(['return', 'typeof', 'case', 'do', 'else', 'in', 'of', 'new', 'delete', 'void', 'throw', 'yield', 'await']);

/**
 * The text with comments, regular expressions, template texts and the insides of quoted strings
 * blanked, every character at its place (newlines kept), so that import patterns match only code.
 */
export function codeSkeleton(text) {
  let out = '';
  let i = 0;
  let lastSignificant = '';
  let lastWord = '';
  // Brace depths at which a template's `${` expression ends.
  const templates = [];
  let depth = 0;
  const blank = (s) => s.replace(/[^\n]/g, ' ');

  const readTemplate = () => {
    // Positioned after a backtick or a closing `}` of an expression.
    let start = i;
    while (i < text.length) {
      const c = text[i];
      if (c === '\\') i += 2;
      else if (c === '`') {
        i += 1;
        out += blank(text.slice(start, i - 1)) + '`';
        lastSignificant = '`';
        return;
      } else if (c === '$' && text[i + 1] === '{') {
        out += blank(text.slice(start, i)) + '${';
        i += 2;
        depth += 1;
        templates.push(depth);
        lastSignificant = '{';
        return;
      } else i += 1;
    }
    out += blank(text.slice(start));
  };

  while (i < text.length) {
    const c = text[i];
    const next = text[i + 1];
    if (c === '/' && next === '/') {
      const end = text.indexOf('\n', i);
      const stop = end === -1 ? text.length : end;
      out += blank(text.slice(i, stop));
      i = stop;
    } else if (c === '/' && next === '*') {
      const end = text.indexOf('*/', i + 2);
      const stop = end === -1 ? text.length : end + 2;
      out += blank(text.slice(i, stop));
      i = stop;
    } else if (c === "'" || c === '"') {
      let j = i + 1;
      while (j < text.length && text[j] !== c && text[j] !== '\n') j += text[j] === '\\' ? 2 : 1;
      // The quotes stay and the text becomes filler of the same length, so offsets still match.
      out += c + text.slice(i + 1, j).replace(/[^\n]/g, '_') + (j < text.length ? text[j] : '');
      i = j + 1;
      lastSignificant = c;
      lastWord = '';
    } else if (c === '`') {
      out += '`';
      i += 1;
      readTemplate();
      lastWord = '';
    } else if (c === '/' && (lastSignificant === '' || REGEX_AFTER.has(lastSignificant) || REGEX_AFTER_WORDS.has(lastWord))) {
      let j = i + 1;
      let inClass = false;
      while (j < text.length && text[j] !== '\n') {
        if (text[j] === '\\') j += 1;
        else if (text[j] === '[') inClass = true;
        else if (text[j] === ']') inClass = false;
        else if (text[j] === '/' && !inClass) break;
        j += 1;
      }
      out += blank(text.slice(i, j + 1));
      i = j + 1;
      lastSignificant = ')';
      lastWord = '';
    } else if (c === '}' && templates.length > 0 && templates[templates.length - 1] === depth) {
      templates.pop();
      depth -= 1;
      out += '}';
      i += 1;
      readTemplate();
      lastWord = '';
    } else {
      if (c === '{') depth += 1;
      else if (c === '}') depth -= 1;
      if (/[A-Za-z_$0-9]/.test(c)) {
        let j = i;
        while (j < text.length && /[A-Za-z_$0-9]/.test(text[j])) j += 1;
        lastWord = text.slice(i, j);
        lastSignificant = 'a';
        out += lastWord;
        i = j;
        continue;
      }
      if (!/\s/.test(c)) {
        lastSignificant = c;
        lastWord = '';
      }
      out += c;
      i += 1;
    }
  }
  return out;
}

const SPECIFIER_PATTERNS = [
  // import x from '…', import { a } from '…', export { a } from '…', export * from '…'
  /(?:^|[^\w$.])(?:import|export)\s+(?:type\s+)?(?:[\w$*{},\s]*?)\s*from\s*(['"])([^'"\n]+)\1/g,
  // import '…'
  /(?:^|[^\w$.])import\s*(['"])([^'"\n]+)\1/g,
  // import('…')
  /(?:^|[^\w$.])import\s*\(\s*(['"])([^'"\n]+)\1/g,
  // vi.mock('…'), vi.doMock, vi.importActual, vi.importMock, vi.unmock
  /\bvi\s*\.\s*(?:mock|doMock|unmock|doUnmock|importActual|importMock)\s*\(\s*(['"])([^'"\n]+)\1/g,
];

/** Every module specifier of a source text with its line number. */
export function importSpecifiers(text) {
  const code = codeSkeleton(text);
  const found = new Map();
  for (const pattern of SPECIFIER_PATTERNS) {
    for (const match of code.matchAll(pattern)) {
      const at = match.index + match[0].lastIndexOf(match[1] + match[2]) + 1;
      const specifier = text.slice(at, at + match[2].length);
      const line = code.slice(0, at).split('\n').length;
      found.set(`${line}:${specifier}`, { line, specifier });
    }
  }
  return [...found.values()].sort((a, b) => a.line - b.line);
}

/** The top-level folder of a path inside the app, '' for the app's own root files, null outside. */
function folderOf(appDir, path) {
  const rel = relative(appDir, path);
  if (rel === '' || rel.startsWith('..') || resolve(appDir, rel) !== path) return null;
  const parts = rel.split(sep);
  return parts.length > 1 ? parts[0] : '';
}

/** The folder of a path one level inside its layer (`workspace/notes`), null for a layer's own files. */
function subfolderOf(appDir, path) {
  const parts = relative(appDir, path).split(sep);
  return parts.length > 2 ? `${parts[0]}/${parts[1]}` : null;
}

function ruleBroken(from, to) {
  if (from === to || to === '' || from === '') return null;
  if (Object.prototype.hasOwnProperty.call(ALLOWED, from) && !ALLOWED[from].includes(to)) {
    const allowed = ALLOWED[from].length > 0 ? ALLOWED[from].map((f) => `${f}/`).join(', ') : 'nothing outside itself';
    return `${from}/ may import only ${allowed}, not ${to}/`;
  }
  if (BELOW_FRAME.includes(from) && to === 'frame') return `${from}/ may not import frame/`;
  if (FORBIDDEN[from]?.includes(to)) return `${from}/ may not import ${to}/`;
  return null;
}

/** Folder cycles: each returned as the list of folders in one strongly connected group. */
function folderCycles(edges) {
  const graph = new Map();
  for (const { from, to } of edges) {
    if (!graph.has(from)) graph.set(from, new Set());
    if (!graph.has(to)) graph.set(to, new Set());
    graph.get(from).add(to);
  }
  // Tarjan's strongly connected components.
  let index = 0;
  const stack = [];
  const info = new Map();
  const groups = [];
  const visit = (node) => {
    const entry = { index, low: index, onStack: true };
    index += 1;
    info.set(node, entry);
    stack.push(node);
    for (const next of graph.get(node)) {
      if (!info.has(next)) {
        visit(next);
        entry.low = Math.min(entry.low, info.get(next).low);
      } else if (info.get(next).onStack) {
        entry.low = Math.min(entry.low, info.get(next).index);
      }
    }
    if (entry.low === entry.index) {
      const group = [];
      let member;
      do {
        member = stack.pop();
        info.get(member).onStack = false;
        group.push(member);
      } while (member !== node);
      if (group.length > 1) groups.push(group.sort());
    }
  };
  for (const node of [...graph.keys()].sort()) if (!info.has(node)) visit(node);
  return groups;
}

/**
 * The layer violations of the app in `appDir`: `{ file, line, specifier, rule }`, with `file`
 * relative to the app, in file and line order.
 */
export function checkLayers(appDir) {
  const root = resolve(appDir);
  const violations = [];
  const edges = [];
  const innerEdges = [];
  for (const file of sourceFiles(root).sort()) {
    const from = folderOf(root, file);
    const text = readFileSync(file, 'utf8');
    for (const { line, specifier } of importSpecifiers(text)) {
      if (!specifier.startsWith('.') && !specifier.startsWith('/')) continue;
      const target = specifier.startsWith('/') ? join(root, specifier) : resolve(dirname(file), specifier);
      const to = folderOf(root, target);
      if (to === null) continue;
      const site = { file: relative(root, file).split(sep).join('/'), line, specifier };
      if (from === to) {
        if (!ACYCLIC_INSIDE.has(from)) continue;
        // A test may reach its folder's subject through a higher folder's store or fixture.
        if (TEST_FILE.test(file)) continue;
        const [inner, innerTo] = [subfolderOf(root, file), subfolderOf(root, target)];
        if (inner && innerTo && inner !== innerTo) innerEdges.push({ ...site, from: inner, to: innerTo });
        continue;
      }
      const rule = ruleBroken(from, to);
      if (rule) violations.push({ ...site, rule });
      // An import that breaks a rule is reported as such; the cycles are looked for among the rest.
      else if (from !== '' && to !== '') edges.push({ ...site, from, to });
    }
  }
  for (const group of folderCycles(edges)) {
    const rule = `folders import each other: ${group.map((f) => `${f}/`).join(', ')}`;
    for (const edge of edges) {
      if (!group.includes(edge.from) || !group.includes(edge.to) || RANK[edge.from] > RANK[edge.to]) continue;
      violations.push({ file: edge.file, line: edge.line, specifier: edge.specifier, rule });
    }
  }
  // Inside a layer its folders import one another in one direction only; every import of a cycle is listed.
  for (const group of folderCycles(innerEdges)) {
    const rule = `folders import each other: ${group.map((f) => `${f}/`).join(', ')}`;
    for (const edge of innerEdges) {
      if (group.includes(edge.from) && group.includes(edge.to)) violations.push({ file: edge.file, line: edge.line, specifier: edge.specifier, rule });
    }
  }
  return violations.sort((a, b) => a.file.localeCompare(b.file) || a.line - b.line || a.rule.localeCompare(b.rule));
}

function main() {
  const here = dirname(fileURLToPath(import.meta.url));
  const appDir = process.argv[2] ? resolve(process.argv[2]) : join(here, '..', 'packages', 'app');
  const violations = checkLayers(appDir);
  if (violations.length === 0) {
    console.log('check-layers: no import crosses the layers');
    return;
  }
  for (const v of violations) console.error(`${v.file}:${v.line}: '${v.specifier}': ${v.rule}`);
  console.error(`check-layers: ${violations.length} import(s) break the layer rule`);
  process.exitCode = 1;
}

if (process.argv[1] && import.meta.url === pathToFileURL(resolve(process.argv[1])).href) main();
