// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { mountForTest } from '../../ui/test-mount.js';
import { createNote } from '../../workspace/notes/store.js';
import { canTranscribeWith, isAiConfiguredWith } from '../ai/providers.js';
import { AssistantPanel } from './AssistantPanel.jsx';
import { ASSISTANT_SYSTEM_PROMPT } from './assistant-prompts.js';

const ai = vi.hoisted(() => ({ settings: null, runs: [], transcribe: vi.fn() }));

vi.mock('../ai/ai-settings.js', () => ({
  useAiSettings: () => ai.settings,
  isAiConfigured: (settings) => isAiConfiguredWith(settings),
  canTranscribe: (settings) => canTranscribeWith(settings),
}));

// Each request waits for the test: it streams pieces, ends, or rejects when cancelled.
vi.mock('../ai/run-ai.js', () => ({
  runAi: (request) =>
    new Promise((resolve, reject) => {
      request.signal.addEventListener('abort', () => reject(new Error('Requête annulée.')));
      ai.runs.push({ request, resolve, reject });
    }),
}));

vi.mock('../ai/transcribe.js', () => ({ transcribeAudio: (...args) => ai.transcribe(...args) }));

const LOCAL = { enabled: true, provider: 'local', baseUrl: 'http://127.0.0.1:9/v1', apiKey: '', model: 'm', transcriptionModel: 'whisper-1' };

const mounted = [];
beforeEach(() => {
  ai.settings = LOCAL;
  ai.runs = [];
  ai.transcribe = vi.fn();
});
afterEach(() => mounted.splice(0).forEach((m) => m.unmount()));

function openPanel({ content = 'Un texte à revoir', settings } = {}) {
  if (settings) ai.settings = settings;
  const noteId = createNote({ content });
  const onClose = vi.fn();
  const onOpenSettings = vi.fn();
  const panel = mountForTest(<AssistantPanel noteId={noteId} getView={() => null} onClose={onClose} onOpenSettings={onOpenSettings} />);
  mounted.push(panel);
  return { panel, onClose, onOpenSettings };
}

const dialog = () => document.querySelector('[role="dialog"][aria-label="Assistant IA"]');
const button = (label) => [...dialog().querySelectorAll('button')].find((b) => b.textContent.trim() === label);
const click = (label) => act(async () => button(label).click());
const text = (selector) => dialog().querySelector(selector)?.textContent ?? null;

describe('the writing-assistant panel', () => {
  it('streams a preset’s answer with the caret, then shows the whole answer', async () => {
    openPanel();
    await click('Reformuler');
    const [run] = ai.runs;
    expect(run.request.system).toBe(ASSISTANT_SYSTEM_PROMPT);
    expect(run.request.prompt).toBe('Reformule ce texte pour le rendre plus clair et plus fluide, sans en changer le sens.\n\nTexte :\n\nUn texte à revoir');
    expect(text('.ai-waiting')).toBe('Le modèle réfléchit…');
    expect(button('Remplacer la note').disabled).toBe(true);
    act(() => run.request.onChunk('Un texte'));
    expect(text('.ai-result')).toBe('Un texte▋');
    expect(button('Reformuler').disabled).toBe(true);
    await act(async () => run.resolve('Un texte revu.'));
    expect(text('.ai-result')).toBe('Un texte revu.');
    expect(button('Arrêter')).toBeUndefined();
    expect(button('Remplacer la note').disabled).toBe(false);
  });

  it('"Arrêter" ends the run at once without an error, and a late piece is not shown', async () => {
    openPanel();
    await click('Corriger');
    const [run] = ai.runs;
    act(() => run.request.onChunk('Début'));
    await click('Arrêter');
    expect(run.request.signal.aborted).toBe(true);
    act(() => run.request.onChunk(' tardif'));
    expect(text('.ai-result')).toBe('Début');
    expect(dialog().querySelector('.ai-error')).toBeNull();
    expect(button('Corriger').disabled).toBe(false);
  });

  it('Escape while a run goes on cancels it, closes the panel and goes no further', async () => {
    const { onClose } = openPanel();
    await click('Résumer');
    const beyond = vi.fn();
    window.addEventListener('keydown', beyond);
    try {
      await act(async () => document.activeElement.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })));
    } finally {
      window.removeEventListener('keydown', beyond);
    }
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(beyond).not.toHaveBeenCalled();
    mounted.pop().unmount();
    expect(ai.runs[0].request.signal.aborted).toBe(true);
  });

  it('shows a failure as the one error line', async () => {
    openPanel();
    await click('Développer');
    await act(async () => ai.runs[0].reject(new Error('Le serveur IA a répondu 500')));
    expect(dialog().querySelector('[role="alert"]').textContent).toBe('Le serveur IA a répondu 500');
  });

  it('with an empty note disables the presets and "Lancer" and says so', () => {
    openPanel({ content: '---\na: 1\n---\n  \n' });
    expect(text('.ai-target')).toBe('Note entière');
    expect(text('.empty-hint')).toBe("La note est vide — écrivez d'abord un peu de texte.");
    expect(['Reformuler', 'Corriger', 'Résumer', 'Développer', 'Traduire en anglais', 'Lancer'].map((l) => button(l).disabled)).toEqual(Array(6).fill(true));
  });

  it('invites to the settings while the assistant is not configured', async () => {
    const { onOpenSettings } = openPanel({ settings: { ...LOCAL, enabled: false } });
    expect(text('.settings-note')).toBe(
      "L'assistant IA n'est pas configuré. Il est optionnel et fonctionne avec un modèle local (Ollama, LM Studio…) ou via une API compatible OpenAI / Claude — votre clé reste sur cet appareil.",
    );
    await click('Ouvrir les réglages IA…');
    expect(onOpenSettings).toHaveBeenCalledTimes(1);
  });

  it.each(['anthropic', 'claude-code'])('offers no dictation with the provider %s', (provider) => {
    openPanel({ settings: { ...LOCAL, provider, apiKey: 'k' } });
    expect(button('Dicter à voix haute')).toBeUndefined();
    expect(text('.ai-voice-hint')).toBe('Saisie vocale : nécessite un fournisseur compatible OpenAI (Whisper) — voir les réglages IA.');
  });
});

describe('dictation in the panel', () => {
  let recorders;
  let tracks;
  let getUserMedia;

  class FakeRecorder {
    static isTypeSupported = (type) => type === 'audio/webm;codecs=opus';
    constructor(stream, options) {
      this.mimeType = options?.mimeType ?? '';
      this.state = 'inactive';
      recorders.push(this);
    }
    start() {
      this.state = 'recording';
    }
    stop() {
      this.state = 'inactive';
      this.ondataavailable?.({ data: new Blob(['son']) });
      this.ondataavailable?.({ data: new Blob([]) });
      this.onstop?.();
    }
  }

  beforeEach(() => {
    recorders = [];
    tracks = [];
    getUserMedia = vi.fn(async () => {
      const track = { stop: vi.fn() };
      tracks.push(track);
      return { getTracks: () => [track] };
    });
    Object.defineProperty(navigator, 'mediaDevices', { value: { getUserMedia }, configurable: true });
    vi.stubGlobal('MediaRecorder', FakeRecorder);
  });
  afterEach(() => {
    delete navigator.mediaDevices;
    vi.unstubAllGlobals();
  });

  async function dictate(transcript) {
    ai.transcribe.mockResolvedValueOnce(transcript);
    await click('Dicter à voix haute');
    expect(button('Arrêter la dictée').className).toBe('ai-mic recording');
    await click('Arrêter la dictée');
  }

  it('appends a second transcript after one space; an empty one keeps the text and says so', async () => {
    openPanel();
    await dictate('Bonjour');
    const [recording] = ai.transcribe.mock.calls[0];
    expect(recording.type).toBe('audio/webm;codecs=opus');
    expect(await recording.text()).toBe('son');
    expect(getUserMedia).toHaveBeenCalledWith({ audio: true });
    expect(tracks[0].stop).toHaveBeenCalled();
    await dictate('tout le monde');
    expect(text('.ai-dictation-text')).toBe('Bonjour tout le monde');
    await dictate('');
    expect(text('.ai-dictation-text')).toBe('Bonjour tout le monde');
    expect(text('.ai-error')).toBe('Aucune parole détectée.');
    expect(button('Dicter à voix haute').disabled).toBe(false);
  });

  it('summarises the dictation with its instruction', async () => {
    openPanel({ content: '' });
    await dictate('euh donc la réunion');
    await click('Résumer la dictée');
    expect(ai.runs[0].request.prompt).toMatch(/^Voici une dictée vocale transcrite, .*\n\nTexte :\n\neuh donc la réunion$/);
  });

  it('tells a refused microphone', async () => {
    getUserMedia.mockRejectedValueOnce(new DOMException('refus', 'NotAllowedError'));
    openPanel();
    await click('Dicter à voix haute');
    expect(text('.ai-error')).toBe('Accès micro refusé. Autorisez Orvanne Notes dans Réglages Système → Confidentialité et sécurité → Microphone, puis relancez l’app.');
    expect(button('Dicter à voix haute')).toBeDefined();
  });

  it('closing while recording sends nothing and releases the microphone', async () => {
    openPanel();
    await click('Dicter à voix haute');
    mounted.pop().unmount();
    expect(recorders[0].state).toBe('inactive');
    expect(tracks[0].stop).toHaveBeenCalled();
    expect(ai.transcribe).not.toHaveBeenCalled();
  });

  it('a microphone granted after the panel closed is released at once', async () => {
    let grant;
    getUserMedia.mockImplementationOnce(() => new Promise((resolve) => { grant = resolve; }));
    openPanel();
    await click('Dicter à voix haute');
    mounted.pop().unmount();
    const track = { stop: vi.fn() };
    await act(async () => grant({ getTracks: () => [track] }));
    expect(track.stop).toHaveBeenCalled();
    expect(recorders).toEqual([]);
  });
});
