// The "Claude Code" route in the real desktop program: the page's own module calls
// claude_code_prompt, which runs a stand-in `claude` found first on PATH.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { aiBundle } from './support/ai-bundle.js';
import { EXPECTED_ARGS, makeClaudeStandIn, STAND_IN_ANSWER } from './support/claude-stand-in.js';
import { makeHome, missingTools, openProgram, startDriver, startXvfb } from './support/desktop-session.js';

const missing = missingTools();
if (missing) console.log(`# desktop tests skipped: ${missing}`);

describe('"Claude Code" from the desktop program', { skip: missing ?? false }, () => {
  let xvfb;
  let home;
  let standIn;
  let driver;
  let app;
  let nextRun = 0;

  before(async () => {
    xvfb = await startXvfb();
    home = makeHome();
    standIn = makeClaudeStandIn(home.home);
    driver = await startDriver({ ...home.env, DISPLAY: xvfb.display, PATH: `${standIn.dir}:${process.env.PATH}` });
    app = await openProgram(driver);
    await app.execute(await aiBundle());
  });

  after(async () => {
    await app?.close();
    await driver?.stop();
    await xvfb?.stop();
    home?.remove();
  });

  async function run(settings, request) {
    const id = `run${nextRun++}`;
    await app.execute('window.__orvanneAiTest.start(arguments[0], "runClaudeCode", arguments[1], arguments[2])', [id, settings, request]);
    const view = () => app.execute('return window.__orvanneAiTest.view(arguments[0])', [id]);
    return {
      view,
      until: (check, what) => app.waitFor(async () => { const v = await view(); return check(v) ? v : null; }, what),
    };
  }

  test('streams the tool’s answer, a character split between its writes arriving whole', async () => {
    standIn.mode('answer');
    const started = await run({ model: ' sonnet ', claudeBin: '   ' }, { system: ' x ', prompt: 'Une idée ?' });
    const first = await started.until((v) => v.pieces.length > 0, 'the first piece');
    assert.deepEqual(first.pieces, ['Voil']);
    standIn.go();
    const ended = await started.until((v) => v.settled, 'the end of the run');
    assert.deepEqual(ended, { pieces: ['Voil', 'à une idée'], result: STAND_IN_ANSWER, error: null, settled: true });
    assert.deepEqual(standIn.seen(), { args: [...EXPECTED_ARGS, '--model', 'sonnet'], input: ' x \n\n---\n\nUne idée ?' });
  });

  const failures = [
    ['fails with its error output', 'fail-loud', {}, 'Erreur : non connecté à Claude.'],
    ['fails without error output', 'fail-quiet', {}, "Claude Code s'est arrêté (code Some(1))."],
    ['is missing', 'answer', { claudeBin: ' claude-absent ' },
      "Claude Code n'est pas installé ou absent du PATH (« claude-absent » : No such file or directory (os error 2)). Installez-le (npm i -g @anthropic-ai/claude-code) ou indiquez son chemin complet dans Réglages → Intelligence artificielle."],
  ];
  for (const [name, mode, settings, message] of failures) {
    test(`a tool that ${name} gives its text word for word`, async () => {
      standIn.mode(mode);
      const started = await run({ model: '', claudeBin: '', ...settings }, { system: '  ', prompt: 'p' });
      const ended = await started.until((v) => v.settled, 'the end of the run');
      assert.deepEqual(ended, { pieces: [], result: null, error: message, settled: true });
    });
  }

  test('"Arrêter" ends the run at once and drops what the tool writes afterwards', async () => {
    standIn.mode('answer');
    const started = await run({ model: '', claudeBin: '' }, { system: '', prompt: 'p' });
    await started.until((v) => v.pieces.length > 0, 'the first piece');
    await app.execute('window.__orvanneAiTest.stop(arguments[0])', [`run${nextRun - 1}`]);
    const stopped = await started.until((v) => v.settled, 'the cancel');
    assert.deepEqual(stopped, { pieces: ['Voil'], result: null, error: 'Requête annulée.', settled: true });
    // The tool finishes its answer; a new run then proves the page has taken everything sent.
    standIn.go();
    standIn.mode('fail-loud');
    await (await run({ model: '', claudeBin: '' }, { system: '', prompt: 'p' })).until((v) => v.settled, 'a later run');
    assert.deepEqual((await started.view()).pieces, ['Voil']);
  });
});
