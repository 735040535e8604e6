import { after, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { checkLayers } from './check-layers.js';

const SCRIPT = join(dirname(fileURLToPath(import.meta.url)), 'check-layers.js');
const scratch = mkdtempSync(join(tmpdir(), 'check-layers-'));
after(() => rmSync(scratch, { recursive: true, force: true }));

let count = 0;
/** Writes the files of `tree` (path -> text) into a fresh app directory. */
function appTree(tree) {
  count += 1;
  const dir = join(scratch, `app-${count}`);
  for (const [path, text] of Object.entries(tree)) {
    mkdirSync(dirname(join(dir, path)), { recursive: true });
    writeFileSync(join(dir, path), text);
  }
  return dir;
}

const found = (tree) => checkLayers(appTree(tree)).map((v) => `${v.file}:${v.line} ${v.rule}`);

// Every layer importing only what it may: no violation.
const LAWFUL = {
  'platform/bridge/core.js': "export const invoke = () => {};\n",
  'platform/desktop-shell.js': "import { invoke } from './bridge/core.js';\nexport const x = invoke;\n",
  'workspace/store.js': "import { x } from '../platform/desktop-shell.js';\nimport * as Y from 'yjs';\n",
  'workspace/mirror/disk.js': "const fs = () => import('../../platform/bridge/core.js');\n",
  'ui/dialogs.js': "import { x } from '../platform/desktop-shell.js';\nimport React from 'react';\n",
  'actions/note-actions.js':
    "import { x } from '../platform/desktop-shell.js';\nimport '../workspace/store.js';\nexport * from '../ui/dialogs.js';\n",
  'editor/NoteView.jsx': "import '../workspace/store.js';\nimport '../ui/dialogs.js';\nimport '../actions/note-actions.js';\n",
  'views/Graph.jsx': "import '../workspace/store.js';\nimport '../ui/dialogs.js';\n",
  'assistant/Panel.jsx': "import '../editor/NoteView.jsx';\n",
  'markdown/renderer.js': "import '../workspace/store.js';\nimport '../ui/dialogs.js';\n",
  'pdf/pdf-export.js': "import '../markdown/renderer.js';\nimport '../actions/note-actions.js';\n",
  'note/NoteView.jsx': "import '../editor/NoteView.jsx';\nimport '../pdf/pdf-export.js';\nimport '../markdown/renderer.js';\n",
  'frame/main.jsx':
    "import '../editor/NoteView.jsx';\nimport '../views/Graph.jsx';\nimport '../assistant/Panel.jsx';\nimport '../note/NoteView.jsx';\nimport '../styles/index.css';\n",
  'vite.config.js': "import { plugin } from './vite/plugin.js';\nimport '../../outside.js';\n",
  'vite/plugin.js': 'export const plugin = 1;\n',
};

describe('the layer check', () => {
  const cases = [
    ['every layer importing only what it may', {}, []],
    [
      'the platform layer importing the app',
      { 'platform/bridge/fs.js': "import { store } from '../../workspace/store.js';\n" },
      ['platform/bridge/fs.js:1 platform/ may import only nothing outside itself, not workspace/'],
    ],
    [
      'the data layer importing the frame, the shared interface or the editor',
      {
        'workspace/mirror/triggers.js': "\n\nimport { isDesktopShell } from '../../frame/desktop-shell.js';\n",
        'workspace/secrets.js': "export { confirmDialog } from '../ui/dialogs.js';\n",
        'workspace/mirror/pass.test.js': "vi.mock('../../editor/NoteView.jsx', () => ({}));\n",
      },
      [
        'workspace/mirror/pass.test.js:1 workspace/ may import only platform/, not editor/',
        'workspace/mirror/triggers.js:3 workspace/ may import only platform/, not frame/',
        'workspace/secrets.js:1 workspace/ may import only platform/, not ui/',
      ],
    ],
    [
      'the shared interface importing the data layer',
      { 'ui/NoteIcon.jsx': "import {\n  getNote,\n  listNotes,\n} from '../workspace/store.js';\n" },
      ['ui/NoteIcon.jsx:4 ui/ may import only platform/, not workspace/'],
    ],
    [
      'the actions importing the editor',
      { 'actions/export.js': "const view = await import('../editor/NoteView.jsx');\n" },
      ['actions/export.js:1 actions/ may import only platform/, workspace/, ui/, not editor/'],
    ],
    [
      'the editor, the views and the assistant importing the frame',
      {
        'editor/menu.jsx': "const mod = () => import(\n  '../frame/prefs.js'\n);\n",
        'views/Kanban.test.jsx': "vi.mock('../frame/dialogs.js');\n",
        'assistant/Bubble.jsx': "export { prefs } from '../frame/prefs.js';\n",
      },
      [
        'assistant/Bubble.jsx:1 assistant/ may not import frame/',
        'editor/menu.jsx:2 editor/ may not import frame/',
        'views/Kanban.test.jsx:1 views/ may not import frame/',
      ],
    ],
    [
      'two folders importing each other',
      { 'views/Gantt.jsx': "import { NoteView } from '../editor/NoteView.jsx';\n", 'editor/board.js': "import '../views/Gantt.jsx';\n" },
      [
        'editor/board.js:1 folders import each other: editor/, views/',
        'views/Gantt.jsx:1 folders import each other: editor/, views/',
      ],
    ],
    [
      'a cycle through three folders of one height',
      {
        'editor/chart.js': "import '../views/Graph.jsx';\n",
        'views/Graph.jsx': "import '../workspace/store.js';\nimport '../assistant/Panel.jsx';\n",
      },
      [
        'assistant/Panel.jsx:1 folders import each other: assistant/, editor/, views/',
        'editor/chart.js:1 folders import each other: assistant/, editor/, views/',
        'views/Graph.jsx:2 folders import each other: assistant/, editor/, views/',
      ],
    ],
    [
      'a cycle with a folder of no known layer',
      { 'boards/Board.jsx': "import '../views/Graph.jsx';\n", 'views/Graph.jsx': "import '../boards/Board.jsx';\n" },
      [
        'boards/Board.jsx:1 folders import each other: boards/, views/',
        'views/Graph.jsx:1 folders import each other: boards/, views/',
      ],
    ],
    [
      'an import back up to the frame once, not the imports down that it closes into a cycle',
      { 'editor/prefs-use.js': "import { usePrefs } from '../frame/prefs.js';\n" },
      ['editor/prefs-use.js:1 editor/ may not import frame/'],
    ],
    [
      'the renderer and the PDF export importing the layers above them',
      {
        'markdown/renderer.js': "import { x } from '../editor/NoteView.jsx';\n",
        'pdf/pdf-export.js': "import '../markdown/renderer.js';\nimport '../actions/note-actions.js';\nimport '../views/Graph.jsx';\n",
      },
      [
        'markdown/renderer.js:1 markdown/ may import only platform/, workspace/, ui/, not editor/',
        'pdf/pdf-export.js:3 pdf/ may import only platform/, workspace/, ui/, actions/, markdown/, not views/',
      ],
    ],
    [
      'the editor importing the note view, and the note view importing the frame',
      {
        'note/NoteView.jsx': "import '../editor/NoteView.jsx';\nimport '../pdf/pdf-export.js';\n",
        'pdf/pdf-export.js': "import '../markdown/renderer.js';\n",
        'markdown/renderer.js': "import '../workspace/store.js';\n",
        'editor/extensions.js': "import { NoteView } from '../note/NoteView.jsx';\n",
        'note/menu.jsx': "import '../frame/prefs.js';\n",
      },
      ['editor/extensions.js:1 editor/ may not import note/', 'note/menu.jsx:1 note/ may not import frame/'],
    ],
    [
      'two workspace folders importing each other',
      {
        'workspace/notes/notes.js': "import { doc } from '../document/doc.js';\n",
        'workspace/document/doc.js': "import { createNote } from '../notes/notes.js';\nimport { newId } from './ids.js';\n",
        'workspace/document/ids.js': "export const newId = () => '';\n",
        'workspace/search/search.js': "import '../notes/notes.js';\nimport '../document/ids.js';\n",
      },
      [
        'workspace/document/doc.js:1 folders import each other: workspace/document/, workspace/notes/',
        'workspace/notes/notes.js:1 folders import each other: workspace/document/, workspace/notes/',
      ],
    ],
    [
      'a cycle through three folders inside one layer, and none through a layer\'s own files or tests',
      {
        'workspace/a/one.js': "import '../b/two.js';\nimport '../loose.js';\n",
        'workspace/b/two.js': "import '../c/three.js';\n",
        'workspace/c/three.js': "import '../a/one.js';\n",
        'workspace/loose.js': "import './b/two.js';\n",
        'note/context/Panel.jsx': "import '../header/Top.jsx';\n",
        'note/header/Top.jsx': "import '../NoteView.jsx';\n",
        'note/NoteView.jsx': "import './context/Panel.jsx';\n",
        'note/header/Top.test.jsx': "import '../context/Panel.jsx';\n",
        'workspace/document/ids.test.js': "import { addNote } from '../notes/test-fixture.js';\n",
        'workspace/notes/test-fixture.js': "import '../document/ids.js';\n",
      },
      [
        'workspace/a/one.js:1 folders import each other: workspace/a/, workspace/b/, workspace/c/',
        'workspace/b/two.js:1 folders import each other: workspace/a/, workspace/b/, workspace/c/',
        'workspace/c/three.js:1 folders import each other: workspace/a/, workspace/b/, workspace/c/',
      ],
    ],
    [
      'imports written in comments, texts, templates and regular expressions',
      {
        'workspace/notes.js': [
          "// import { x } from '../frame/a.js';",
          "/* export * from '../frame/b.js'; */",
          "const text = \"import '../frame/c.js'\";",
          "const code = `import('../frame/d.js') ${1 + 2} vi.mock('../frame/e.js')`;",
          "const quote = /['\"]/g; const slash = a / b / c;",
          "import { real } from '../platform/desktop-shell.js';",
          "const later = 'x'; // import '../frame/f.js'",
        ].join('\n'),
      },
      [],
    ],
  ];

  for (const [name, extra, expected] of cases) {
    it(`finds ${name}`, () => {
      assert.deepEqual(found({ ...LAWFUL, ...extra }), expected);
    });
  }
});

describe('the command', () => {
  const run = (dir) => {
    try {
      return { status: 0, stderr: '', stdout: execFileSync('node', [SCRIPT, dir], { encoding: 'utf8', stdio: 'pipe' }) };
    } catch (err) {
      return { status: err.status, stderr: err.stderr, stdout: err.stdout };
    }
  };

  it('succeeds on a tree that keeps the layers', () => {
    assert.equal(run(appTree(LAWFUL)).status, 0);
  });

  it('fails with each file, line and rule broken', () => {
    const dir = appTree({ ...LAWFUL, 'workspace/identity.js': "\nimport { isDesktopShell } from '../frame/desktop-shell.js';\n" });
    const { status, stderr } = run(dir);
    assert.equal(status, 1);
    assert.match(stderr, /^workspace\/identity\.js:2: '\.\.\/frame\/desktop-shell\.js': workspace\/ may import only platform\/, not frame\/$/m);
  });
});
