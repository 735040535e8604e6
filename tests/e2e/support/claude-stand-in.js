// A stand-in for the "Claude Code" command-line tool: a program named `claude` in a folder of its
// own, to put first on PATH. It checks its arguments, keeps what it was given for the test to
// read, and behaves as its mode file says.
import { chmodSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

export const EXPECTED_ARGS = ['-p', '--output-format', 'text', '--disallowedTools', 'Bash,Edit,Write,Read,Glob,Grep,WebFetch,WebSearch,NotebookEdit,Task'];

// Modes: "answer" writes the first half of the answer, cut inside "à", waits for the file "go",
// then writes the rest; "fail-loud" exits 2 after an error message; "fail-quiet" exits 1
// after blank lines on its error output.
const PROGRAM = (dir) => `#!${process.execPath}
const fs = require('node:fs');
const path = require('node:path');
const dir = ${JSON.stringify(dir)};
const expected = ${JSON.stringify(EXPECTED_ARGS)};
const args = process.argv.slice(2);
const input = fs.readFileSync(0);
fs.writeFileSync(path.join(dir, 'seen.json'), JSON.stringify({ args, input: input.toString('utf8') }));
const tail = args.slice(expected.length);
const argsOk = expected.every((a, i) => args[i] === a) && (tail.length === 0 || (tail.length === 2 && tail[0] === '--model' && tail[1] !== ''));
if (!argsOk) { process.stderr.write('arguments inattendus : ' + JSON.stringify(args) + '\\n'); process.exit(3); }
const mode = fs.readFileSync(path.join(dir, 'mode'), 'utf8');
if (mode === 'fail-loud') { process.stderr.write('Erreur : non connecté à Claude.\\n'); process.exit(2); }
if (mode === 'fail-quiet') { process.stderr.write('\\n  \\n'); process.exit(1); }
const answer = Buffer.from(${JSON.stringify('Voilà une idée')});
const cut = answer.indexOf(Buffer.from('à')) + 1;
fs.writeSync(1, answer.subarray(0, cut));
const go = path.join(dir, 'go');
const wait = () => (fs.existsSync(go) ? (fs.writeSync(1, answer.subarray(cut)), process.exit(0)) : setTimeout(wait, 10));
wait();
`;

export const STAND_IN_ANSWER = 'Voilà une idée';

/**
 * Makes the folder with the program inside `parent` (a run's HOME, which the program under test
 * sees); `mode(name)` sets its behaviour, `go()` releases the second half.
 */
export function makeClaudeStandIn(parent) {
  const dir = mkdtempSync(join(parent, 'claude-'));
  writeFileSync(join(dir, 'claude'), PROGRAM(dir));
  chmodSync(join(dir, 'claude'), 0o755);
  chmodSync(dir, 0o755);
  const standIn = {
    dir,
    mode: (name) => {
      rmSync(join(dir, 'go'), { force: true });
      writeFileSync(join(dir, 'mode'), name);
    },
    go: () => writeFileSync(join(dir, 'go'), ''),
    /** What the last run was given: { args, input }. */
    seen: () => JSON.parse(readFileSync(join(dir, 'seen.json'), 'utf8')),
    remove: () => rmSync(dir, { recursive: true, force: true }),
  };
  standIn.mode('answer');
  return standIn;
}
