// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { clearAttachments, TINY_PNG_BASE64, putRawAttachment as putAttachment } from '../workspace/notes/attachment-fixture.js';
import { renderMarkdown } from './renderer.js';
import { highlightShell } from './shell-highlight.js';
import { codeLanguageLabel, CODE_LANGUAGE_LABELS } from './code-language-labels.js';
import { escapeHtml } from './escape-html.js';

const PNG = TINY_PNG_BASE64;

function dom(markdown) {
  const root = document.createElement('div');
  root.className = 'markdown-body';
  root.innerHTML = renderMarkdown(markdown);
  return root;
}

beforeEach(clearAttachments);

describe('wikilinks', () => {
  it.each([
    ['[[Projet|le projet]]', 'Projet', 'le projet'],
    ['[[Projet|]]', 'Projet', 'Projet'],
    ['[[ Projet ]]', 'Projet', 'Projet'],
    ['[[a|b|c]]', 'a', 'b|c'],
    ['[[Note]b]]', 'Note]b', 'Note]b'],
  ])('renders %s', (md, target, text) => {
    const a = dom(md).querySelector('a.wikilink');
    expect(a.getAttribute('data-target')).toBe(target);
    expect(a.getAttribute('href')).toBe('#');
    expect(a.textContent).toBe(text);
    expect(a.hasAttribute('target')).toBe(false);
  });

  it.each(['[[   ]]', '[[a[b]]', '[[Projet\nsuite]]', '[[sans fin'])('leaves %j as text', (md) => {
    expect(dom(md).querySelector('a')).toBeNull();
  });
});

describe('tags', () => {
  it.each([
    ['voir #idée-2024/q1 ici', ['idée-2024/q1']],
    ['#début de ligne', ['début']],
    ['(#x)', ['x']],
    ['#a #b\n#c', ['a', 'b', 'c']],
    ['#2024 et #12', []],
    ['mot#collé', []],
    ['#', []],
    ['\\#échappé', []],
    ['#a_1-b', ['a_1-b']],
    ['#tag😀suite', ['tag']],
    ['*#x*', []],
  ])('finds the tags of %j', (md, tags) => {
    const chips = [...dom(md).querySelectorAll('span.tag-chip')];
    expect(chips.map((c) => c.getAttribute('data-tag'))).toEqual(tags);
    expect(chips.map((c) => c.textContent)).toEqual(tags.map((t) => `#${t}`));
  });

  it('keeps a hash followed by a blank at a line start a heading', () => {
    expect(dom('# Titre #tag').querySelector('h1 .tag-chip').dataset.tag).toBe('tag');
  });
});

describe('toggle blocks', () => {
  it('renders a lone head line as a details block titled "Détails"', () => {
    expect(renderMarkdown(':::toggle\ncorps\n:::\n')).toBe(
      '<details class="md-toggle"><summary>Détails</summary>\n<p>corps</p>\n</details>\n',
    );
  });

  it('nests toggles and ends the outer one at its own closing line', () => {
    const root = dom(':::toggle Extérieur\navant\n\n:::toggle Intérieur\ndedans\n:::\n\naprès\n:::\n\nhors');
    const outer = root.querySelector(':scope > details.md-toggle');
    expect(outer.querySelector(':scope > summary').textContent).toBe('Extérieur');
    const inner = outer.querySelector(':scope > details.md-toggle');
    expect(inner.querySelector('summary').textContent).toBe('Intérieur');
    expect(inner.querySelector('p').textContent).toBe('dedans');
    expect([...outer.querySelectorAll(':scope > p')].map((p) => p.textContent)).toEqual(['avant', 'après']);
    expect(root.querySelector(':scope > p').textContent).toBe('hors');
  });

  it('runs an unclosed toggle to the end of the text', () => {
    const root = dom(':::toggle Ouvert\nun\n\ndeux');
    expect([...root.querySelectorAll('details > p')].map((p) => p.textContent)).toEqual(['un', 'deux']);
  });

  it('ends an unclosed toggle with its list item and keeps the next items', () => {
    const root = dom('- :::toggle A\n  dedans\n- suivant\n\n:::\n');
    const items = root.querySelectorAll('ul > li');
    expect(items).toHaveLength(2);
    expect(items[0].querySelector('details p').textContent).toBe('dedans');
    expect(items[1].textContent).toBe('suivant');
  });

  it('ends a toggle inside a quote with the quote', () => {
    const root = dom('> :::toggle Q\n> cité\n\nhors');
    expect(root.querySelector('blockquote details p').textContent).toBe('cité');
    expect(root.querySelector(':scope > p').textContent).toBe('hors');
  });

  it.each([
    ['a head directly under a paragraph line', 'texte\n:::toggle T\ncorps\n:::'],
    ['a head indented four columns', '    :::toggle T\n    corps'],
  ])('leaves %s alone', (_name, md) => {
    expect(dom(md).querySelector('details')).toBeNull();
  });

  it('writes the title as plain text', () => {
    expect(renderMarkdown(':::toggle **gras** <b>x</b>\n:::')).toContain('<summary>**gras** &lt;b&gt;x&lt;/b&gt;</summary>');
  });
});

describe('code frames', () => {
  it('colours a Bash fence as shell, labels it Shell and keeps the language class', () => {
    const root = dom("```Bash\ngit commit -m 'msg' && ls -la\n```");
    const block = root.querySelector('div.code-block');
    expect(block.querySelector('.code-tools .code-lang').textContent).toBe('Shell');
    expect(block.querySelector('.code-tools button.code-copy').getAttribute('aria-label')).toBe('Copier le code');
    const code = block.querySelector('pre > code');
    expect(code.className).toBe('hljs language-Bash');
    expect(code.innerHTML).toBe(highlightShell("git commit -m 'msg' && ls -la"));
  });

  it.each([
    ['shell', 'Shell', 'hljs'],
    ['console', 'Shell', 'hljs'],
    ['js', 'JavaScript', 'hljs language-js'],
    ['Python', 'Python', 'hljs language-Python'],
    ['html', 'HTML', 'hljs language-html'],
    ['toml', 'TOML', 'hljs'],
    ['mermaid', 'mermaid', 'hljs'],
    ['txt', 'Texte', 'hljs language-txt'],
    ['ini', 'INI', 'hljs'],
    ['constructor', 'constructor', 'hljs'],
    ['__proto__', '__proto__', 'hljs'],
  ])('gives a %s fence the chip %s and the classes %j', (word, label, classes) => {
    const block = dom(`\`\`\`${word} extra\nx = 1\n\`\`\``).querySelector('.code-block');
    expect(block.querySelector('.code-lang').textContent).toBe(label);
    expect(block.querySelector('code').className).toBe(classes);
  });

  it('colours known languages with highlight.js and escapes unknown ones', () => {
    expect(dom('```js\nconst a = "<b>";\n```').querySelector('code .hljs-keyword').textContent).toBe('const');
    const unknown = renderMarkdown('```mermaid\na --> <b>\n```');
    expect(unknown).toContain('<code class="hljs">a --&gt; &lt;b&gt;\n</code>');
  });

  it('shows no chip without a fence word', () => {
    const block = dom('```\nplain\n```').querySelector('.code-block');
    expect(block.querySelector('.code-lang')).toBeNull();
    expect(block.querySelector('.code-copy')).not.toBeNull();
    expect(renderMarkdown('```\nplain\n```')).toMatch(/<\/div>\n$/);
  });

  it('labels the fence words of the table in any case', () => {
    expect(Object.keys(CODE_LANGUAGE_LABELS)).toHaveLength(50);
    expect(codeLanguageLabel('ZSH')).toBe('Shell');
    expect(codeLanguageLabel('C++')).toBe('C++');
    expect(codeLanguageLabel('Elixir')).toBe('Elixir');
    expect(codeLanguageLabel('constructor')).toBe('constructor');
  });
});

describe('highlightShell', () => {
  it.each([
    [
      "git commit -m 'msg' && ls -la",
      '<span class="hljs-built_in">git</span> commit <span class="hljs-built_in">-m</span> <span class="hljs-string">\'msg\'</span> &amp;&amp; <span class="hljs-built_in">ls</span> <span class="hljs-built_in">-la</span>',
    ],
    ['  # commentaire <b>', '<span class="hljs-comment">  # commentaire &lt;b&gt;</span>'],
    [
      'echo "a \\"b\\"" x=1 2 # fin',
      '<span class="hljs-built_in">echo</span> <span class="hljs-string">&quot;a \\&quot;b\\&quot;&quot;</span> x<span class="hljs-operator">=</span><span class="hljs-number">1</span> <span class="hljs-number">2</span><span class="hljs-comment"> # fin</span>',
    ],
    [
      'cat f | grep --count x; 42',
      '<span class="hljs-built_in">cat</span> f | <span class="hljs-built_in">grep</span> <span class="hljs-built_in">--count</span> x; 42',
    ],
    ["echo 'ouvert", '<span class="hljs-built_in">echo</span> <span class="hljs-string">\'ouvert</span>'],
    ['./run.sh a-b', './run.sh a-b'],
    ['a\n\n# b', '<span class="hljs-built_in">a</span>\n\n<span class="hljs-comment"># b</span>'],
  ])('colours %j', (code, html) => {
    expect(highlightShell(code)).toBe(html);
  });
});

describe('links, task lists and images', () => {
  it('opens links in a new context without an opener', () => {
    for (const md of ['[x](https://exemple.fr)', '<https://exemple.fr>', 'voir https://exemple.fr']) {
      const a = dom(md).querySelector('a');
      expect(a.getAttribute('href')).toBe('https://exemple.fr');
      expect(a.getAttribute('target')).toBe('_blank');
      expect(a.getAttribute('rel')).toBe('noopener noreferrer');
    }
  });

  it('renders task items as enabled checkboxes inside labels', () => {
    const root = dom('- [ ] à faire\n- [X] fait\n- simple');
    expect(root.querySelector('ul').className).toBe('contains-task-list');
    const items = root.querySelectorAll('li.task-list-item.enabled');
    expect(items).toHaveLength(2);
    const boxes = [...root.querySelectorAll('li > label > input.task-list-item-checkbox')];
    expect(boxes.map((b) => [b.disabled, b.checked])).toEqual([
      [false, false],
      [false, true],
    ]);
  });

  it('shows a stored attachment and keeps the written source of a missing one', () => {
    putAttachment('0123abcd-4ef.png', { mime: 'image/png', data: PNG, createdAt: 1 });
    expect(dom('![a](assets/0123abcd-4ef.png)').querySelector('img').getAttribute('src')).toBe(`data:image/png;base64,${PNG}`);
    expect(dom('![a](./assets/ffffffff-fff.png)').querySelector('img').getAttribute('src')).toBe('./assets/ffffffff-fff.png');
  });

  it('applies the typographer and keeps single newlines as spaces', () => {
    expect(renderMarkdown('"a" -- b...\nc')).toBe('<p>“a” – b…\nc</p>\n');
  });

  it('escapes HTML special characters but leaves the apostrophe', () => {
    expect(escapeHtml(`<a href="x">&'`)).toBe('&lt;a href=&quot;x&quot;&gt;&amp;\'');
  });
});

// Every element and attribute the renderer may produce; anything else is a leak.
const ALLOWED_TAGS = new Set(
  'p h1 h2 h3 h4 h5 h6 ul ol li a img code pre em strong s blockquote hr br table thead tbody tr th td div span button svg path rect details summary label input'.split(' '),
);
const SAFE_IMAGE_DATA_RE = /^data:image\/(?:png|gif|jpeg|webp);/;
const SAFE_URL_RE = /^(?:https?:|mailto:|#|\.{0,2}\/|[^:]*$)/;

function assertInert(root) {
  for (const el of root.querySelectorAll('*')) {
    const tag = el.tagName.toLowerCase();
    expect(ALLOWED_TAGS.has(tag), `element <${tag}>`).toBe(true);
    if (['svg', 'path', 'rect'].includes(tag)) expect(el.closest('button.code-copy')).not.toBeNull();
    if (tag === 'input') expect(el.getAttribute('type')).toBe('checkbox');
    for (const attr of el.attributes) {
      expect(attr.name.startsWith('on'), `attribute ${attr.name}`).toBe(false);
      expect(['style', 'srcset', 'formaction', 'xlink:href'].includes(attr.name), `attribute ${attr.name}`).toBe(false);
      if (attr.name === 'href' || attr.name === 'src') {
        const url = attr.value.replace(/[\u0000-\u0020]/g, '').toLowerCase();
        const ok = SAFE_URL_RE.test(url) || (tag === 'img' && attr.name === 'src' && SAFE_IMAGE_DATA_RE.test(url));
        expect(ok, `${tag} ${attr.name}="${attr.value}"`).toBe(true);
      }
    }
  }
}

describe('hostile input never runs', () => {
  it.each([
    ['a script tag', '<script>alert(1)</script>', '&lt;script&gt;alert(1)&lt;/script&gt;'],
    ['a script block', '<script>\nalert(1)\n</script>\n\ntexte', '&lt;script&gt;'],
    ['an event attribute', '<img src=x onerror=alert(1)>', '&lt;img src=x onerror=alert(1)&gt;'],
    ['an inline event handler in a block', '<div onclick="alert(1)">\n\ntexte\n</div>', '&lt;div onclick='],
    ['an svg with onload', '<svg onload=alert(1)>', '&lt;svg onload=alert(1)&gt;'],
    ['an iframe', '<iframe src="javascript:alert(1)"></iframe>', '&lt;iframe'],
    ['a raw anchor with javascript:', '<a href="javascript:alert(1)">x</a>', '&lt;a href='],
    ['a javascript: link', '[x](javascript:alert(1))', '[x](javascript:alert(1))'],
    ['a mixed-case javascript: link', '[x](JaVaScRiPt:alert(1))', '[x](JaVaScRiPt:alert(1))'],
    ['an entity-encoded javascript: link', '[x](&#106;avascript:alert(1))', '[x]('],
    ['a vbscript: link', '[x](vbscript:msgbox(1))', '[x](vbscript:'],
    ['a data: link', '[x](data:text/html;base64,PHNjcmlwdD5hbGVydCgxKTwvc2NyaXB0Pg==)', '[x](data:text/html'],
    ['a javascript: autolink', '<javascript:alert(1)>', '&lt;javascript:alert(1)&gt;'],
    ['a javascript: reference', '[x]\n\n[x]: javascript:alert(1)', '[x]'],
    ['a bare javascript: address', 'javascript:alert(1)', 'javascript:alert(1)'],
    ['a link title breaking out', '[x](https://a.fr "t\\" onmouseover=\\"alert(1)")', 'title="t&quot; onmouseover=&quot;alert(1)"'],
    ['a javascript: image', '![x](javascript:alert(1))', '![x](javascript:alert(1))'],
    ['a data: SVG image', '![x](data:image/svg+xml;base64,PHN2ZyBvbmxvYWQ9YWxlcnQoMSk+)', '![x](data:image/svg+xml'],
    ['a data: HTML image', '![x](data:text/html,<script>alert(1)</script>)', '&lt;script&gt;'],
    ['an image source breaking out', '![x](x" onerror="alert(1))', '![x](x'],
    ['an image alt breaking out', '![x" onerror="alert(1)](y.png)', 'alt="x&quot; onerror=&quot;alert(1)"'],
    ['an image of an attachment path outside assets', '![x](assets/../../secret.png)', 'src="assets/../../secret.png"'],
    ['a fence word that is a tag', '```<img/src/onerror=alert(1)>\ncode\n```', '<span class="code-lang">&lt;img/src/onerror=alert(1)&gt;</span>'],
    ['a fence word breaking out of the attribute', '```js"onmouseover="alert(1)\ncode\n```', '<span class="code-lang">js&quot;onmouseover=&quot;alert(1)</span>'],
    ['a fence word with a script', '```"><script>alert(1)</script>\nx\n```', '&quot;&gt;&lt;script&gt;'],
    ['a fence word with entities', '```&lt;script&gt;\nx\n```', '<span class="code-lang">&lt;script&gt;</span>'],
    ['HTML in fenced code', '```\n<script>alert(1)</script>\n```', '&lt;script&gt;alert(1)&lt;/script&gt;'],
    ['HTML in shell code', '```sh\necho "<script>" <img src=x onerror=alert(1)>\n```', '&lt;script&gt;'],
    ['HTML in highlighted code', '```xml\n<script>alert(1)</script>\n```', '&lt;'],
    ['a wikilink with markup', '[[<img src=x onerror=alert(1)>|<b>x</b>]]', 'data-target="&lt;img src=x onerror=alert(1)&gt;"'],
    ['a wikilink target breaking out', '[["onmouseover="alert(1)]]', 'data-target="&quot;onmouseover=&quot;alert(1)"'],
    ['a toggle title with markup', ':::toggle <img src=x onerror=alert(1)>\n:::', '<summary>&lt;img src=x onerror=alert(1)&gt;</summary>'],
    ['a tag next to markup', '#tag<script>alert(1)</script>', '&lt;script&gt;'],
    ['a task item with markup', '- [ ] <img src=x onerror=alert(1)>', '&lt;img'],
  ])('renders %s inert', (_name, md, expected) => {
    const html = renderMarkdown(md);
    expect(html).toContain(expected);
    assertInert(dom(md));
  });

  it.each([
    ['a type that is no image', { mime: 'text/html', data: 'PHNjcmlwdD4=' }],
    ['a type that breaks out of the address', { mime: 'image/png" onerror="alert(1)', data: PNG }],
    ['data that breaks out of the address', { mime: 'image/png', data: `${PNG}" onerror="alert(1)` }],
  ])('keeps the written source for an attachment record with %s', (_name, fields) => {
    putAttachment('0123abcd-4ef.png', fields);
    const root = dom('![x](assets/0123abcd-4ef.png)');
    expect(root.querySelector('img').getAttribute('src')).toBe('assets/0123abcd-4ef.png');
    assertInert(root);
  });

  it('shows a stored SVG attachment only as an image source', () => {
    putAttachment('0123abcd-4ef.svg', { mime: 'image/svg+xml', data: btoa('<svg onload="alert(1)"/>') });
    const root = dom('![x](assets/0123abcd-4ef.svg)');
    expect(root.querySelectorAll('*')).toHaveLength(2);
    expect(root.querySelector('img').getAttribute('src')).toMatch(/^data:image\/svg\+xml;base64,/);
  });
});
