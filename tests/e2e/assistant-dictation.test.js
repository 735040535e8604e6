// Dictation in the writing-assistant panel with a real recording: Chromium's fake microphone plays
// a WAV spoken by espeak-ng at test time, the page records it and sends it to a local peer
// speaking the OpenAI-compatible transcription wire format.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { aiSettingsScript, answerTranscript, startAiPeer } from './support/ai-peers.js';
import { launchBrowser } from './support/browser.js';
import { exportedMarkdown, focusEditorEnd, openNewNote } from './support/note-editor.js';

const FAKE_MICROPHONE = ['--use-fake-device-for-media-stream'];
/** How long each recording lasts: the length of what the user says, not a wait for the page. */
const SPEAKING_MS = 1200;

let dir;
let peer;
let speaking;
let refusing;

before(async () => {
  dir = await fs.mkdtemp(path.join(os.tmpdir(), 'orvanne-dictation-'));
  const wav = path.join(dir, 'parole.wav');
  try {
    execFileSync('espeak-ng', ['-v', 'fr', '-w', wav, 'Bonjour tout le monde, voici une dictée.']);
  } catch (err) {
    throw new Error(`espeak-ng is needed to make the spoken WAV ("make deps" installs it): ${err.message}`);
  }
  peer = await startAiPeer(() => {});
  speaking = await launchBrowser({ args: [...FAKE_MICROPHONE, '--use-fake-ui-for-media-stream', `--use-file-for-fake-audio-capture=${wav}`] });
  refusing = await launchBrowser({ args: [...FAKE_MICROPHONE, '--deny-permission-prompts'] });
});
after(async () => {
  await speaking?.close();
  await refusing?.close();
  await peer?.close();
  if (dir) await fs.rm(dir, { recursive: true, force: true });
});

/** A note open in an app of `browser` whose assistant is set to the peer, its panel open. */
async function openPanelOn(browser, text) {
  const settings = { enabled: true, provider: 'local', baseUrl: `${peer.url}/v1`, model: 'llama-test', transcriptionModel: 'whisper-test' };
  const app = await browser.openApp({ init: [aiSettingsScript(settings)] });
  const { page } = app;
  await openNewNote(page, 'Dictée');
  await focusEditorEnd(page);
  if (text) await page.keyboard.type(text);
  return { app, page, panel: await showPanel(page) };
}

async function showPanel(page) {
  await page.keyboard.press('Control+j');
  const panel = page.getByRole('dialog', { name: 'Assistant IA' });
  await panel.waitFor();
  return panel;
}

const uploads = () => peer.posts().filter((r) => r.path === '/v1/audio/transcriptions');

/** Records for `SPEAKING_MS` with the panel's microphone button. */
async function dictate(page, panel) {
  await panel.getByRole('button', { name: 'Dicter à voix haute' }).click();
  const stop = panel.getByRole('button', { name: 'Arrêter la dictée' });
  await stop.waitFor();
  assert.match(await stop.getAttribute('class'), /\brecording\b/);
  await page.waitForTimeout(SPEAKING_MS);
  await stop.click();
}

/** What the container of a recording is, read from its first bytes. */
function containerOf(bytes) {
  if (bytes.subarray(0, 4).equals(Buffer.from([0x1a, 0x45, 0xdf, 0xa3]))) return 'webm';
  if (bytes.subarray(4, 8).toString('latin1') === 'ftyp') return 'mp4';
  if (bytes.subarray(0, 4).toString('latin1') === 'OggS') return 'ogg';
  return 'unknown';
}

describe('dictation', () => {
  it('records the microphone, sends the recording for transcription and inserts the transcript below the note', async () => {
    const { app, page, panel } = await openPanelOn(speaking, 'Texte');
    peer.handle = (_request, res) => answerTranscript(res, '  Bonjour tout le monde.  ');
    await dictate(page, panel);
    await panel.locator('.ai-dictation-text').filter({ hasText: /^Bonjour tout le monde\.$/ }).waitFor();

    const upload = uploads().at(-1);
    assert.equal(upload.form.get('model'), 'whisper-test');
    assert.equal(upload.form.get('response_format'), 'json');
    const file = upload.form.get('file');
    const bytes = Buffer.from(await file.arrayBuffer());
    const container = containerOf(bytes);
    assert.notEqual(container, 'unknown', 'a real audio container');
    assert.equal(file.name, `dictee.${container}`);
    assert.ok(file.type.startsWith(`audio/${container}`), file.type);
    assert.ok(bytes.length > 2000, `a recording of the spoken WAV, not an empty one (${bytes.length} bytes)`);

    await panel.getByRole('button', { name: 'Insérer la dictée' }).click();
    await panel.waitFor({ state: 'detached' });
    assert.equal(await exportedMarkdown(page), 'Texte\n\nBonjour tout le monde.');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('an empty transcript says "Aucune parole détectée." and adds nothing', async () => {
    const { app, page, panel } = await openPanelOn(speaking, 'Texte');
    peer.handle = (_request, res) => answerTranscript(res, ' ');
    await dictate(page, panel);
    await panel.getByRole('alert').filter({ hasText: /^Aucune parole détectée\.$/ }).waitFor();
    assert.equal(await panel.locator('.ai-dictation').count(), 0);
    assert.equal(await panel.getByRole('button', { name: 'Dicter à voix haute' }).isEnabled(), true);
    await app.close();
  });

  it('closing the panel while recording sends nothing', async () => {
    const { app, page, panel } = await openPanelOn(speaking, 'Texte');
    peer.handle = (_request, res) => answerTranscript(res, 'seconde');
    const before = uploads().length;
    await panel.getByRole('button', { name: 'Dicter à voix haute' }).click();
    await panel.getByRole('button', { name: 'Arrêter la dictée' }).waitFor();
    await page.keyboard.press('Escape');
    await panel.waitFor({ state: 'detached' });

    // A second dictation gets through: the first one, had it been sent, would have come before it.
    const again = await showPanel(page);
    await dictate(page, again);
    await again.locator('.ai-dictation-text').filter({ hasText: 'seconde' }).waitFor();
    assert.equal(uploads().length, before + 1);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('a refused microphone gives its exact text', async () => {
    const { app, panel } = await openPanelOn(refusing, 'Texte');
    const before = uploads().length;
    await panel.getByRole('button', { name: 'Dicter à voix haute' }).click();
    await panel.getByRole('alert').waitFor();
    assert.equal(
      await panel.getByRole('alert').textContent(),
      'Accès micro refusé. Autorisez Orvanne Notes dans Réglages Système → Confidentialité et sécurité → Microphone, puis relancez l’app.',
    );
    assert.equal(await panel.getByRole('button', { name: 'Dicter à voix haute' }).isEnabled(), true);
    assert.equal(uploads().length, before);
    await app.close();
  });
});
