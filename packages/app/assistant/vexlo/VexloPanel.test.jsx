// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { mountForTest } from '../../ui/test-mount.js';
import { VexloPanel } from './VexloPanel.jsx';
import { VEXLO_CONVERSATION_KEY } from './conversation-key.js';
import { VEXLO_POLL_MS } from './use-vexlo-chat.js';

/**
 * The service as the panel's fetch sees it: `answers[kind]` is a list of answers taken in turn
 * (the last one repeats), each { status, body } or a function of the request giving one (or a
 * promise of one). Every request is logged as { kind, method, url, body }.
 */
function fakeService() {
  const service = { log: [], answers: {} };
  const kindOf = (method, url) => {
    if (url.endsWith('/status')) return 'status';
    if (url.endsWith('/save-to-notes')) return 'save';
    if (url.endsWith('/messages')) return 'post';
    return method === 'POST' ? 'start' : 'read';
  };
  service.fetch = async (url, init) => {
    const kind = kindOf(init.method, url);
    const request = { kind, method: init.method, url, body: init.body === undefined ? undefined : JSON.parse(init.body) };
    service.log.push(request);
    const list = service.answers[kind] ?? [{ status: 200, body: {} }];
    const next = list.length > 1 ? list.shift() : list[0];
    const { status, body } = await (typeof next === 'function' ? next(request) : next);
    return new Response(body === undefined ? '' : JSON.stringify(body), { status });
  };
  service.count = (kind) => service.log.filter((request) => request.kind === kind).length;
  return service;
}

const conversation = (messages, progress = null) => ({ status: 200, body: { messages, progress } });
const QUESTION = { id: 'u1', role: 'user', content: 'Le NAS est-il plein ?' };
const ANSWER = { id: 'a1', role: 'assistant', content: 'Oui, à **91 %**.', engine: 'claude-code', durationMs: 2500 };

let service;
const mounted = [];
beforeEach(() => {
  vi.useFakeTimers();
  service = fakeService();
  vi.stubGlobal('fetch', service.fetch);
  localStorage.clear();
});
afterEach(() => {
  mounted.splice(0).forEach((m) => m.unmount());
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

/** Lets the pending requests answer and React render. */
const settle = () => act(async () => {
  for (let i = 0; i < 5; i += 1) await Promise.resolve();
  await vi.advanceTimersByTimeAsync(0);
});
const waitPoll = (ms = VEXLO_POLL_MS) => act(() => vi.advanceTimersByTimeAsync(ms));

async function openPanel({ getView = () => null } = {}) {
  const onClose = vi.fn();
  mounted.push(mountForTest(<VexloPanel getView={getView} onClose={onClose} />));
  await settle();
  return { onClose };
}

const panel = () => document.querySelector('[role="dialog"][aria-label="Orvanne Vexlo"]');
const field = () => panel().querySelector('.ai-custom input');
const button = (label) => [...panel().querySelectorAll('button')].find((b) => b.textContent.trim() === label);
const text = (selector) => panel().querySelector(selector)?.textContent ?? null;
const texts = (selector) => [...panel().querySelectorAll(selector)].map((el) => el.textContent);

async function ask(question) {
  await act(async () => {
    const input = field();
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, question);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await act(async () => button('Envoyer').click());
  await settle();
}

describe('the Vexlo panel', () => {
  it('starts a conversation, polls it while in progress and stops when the answer is there', async () => {
    service.answers.start = [{ status: 201, body: { conversationId: 'c 1' } }];
    service.answers.read = [
      conversation([QUESTION], { tools: [] }),
      conversation([QUESTION], { engine: 'ollama-nas', tools: ['inventaire', 'nas.df', 'smart', 'notes'] }),
      conversation([QUESTION, ANSWER]),
    ];
    await openPanel();
    expect(text('.empty-hint')).toMatch(/^Posez une question sur l'infrastructure \(« le NAS est-il plein \? », « .+ »\)\. Vexlo consulte/);
    await ask('  Le NAS est-il plein ?  ');
    expect(service.log.find((r) => r.kind === 'start').body).toEqual({ message: 'Le NAS est-il plein ?' });
    expect(localStorage.getItem(VEXLO_CONVERSATION_KEY)).toBe('c 1');
    expect(text('.ai-waiting')).toBe('Choix du moteur…');
    expect(field().disabled).toBe(true);
    expect(field().placeholder).toBe('Vexlo répond…');
    expect(field().value).toBe('');
    const readsAfterSend = service.count('read');

    await waitPoll(VEXLO_POLL_MS - 1);
    expect(service.count('read')).toBe(readsAfterSend);
    await waitPoll(1);
    expect(text('.ai-waiting')).toBe('ollama-nas réfléchit · consulte nas.df, smart, notes…');
    await waitPoll();
    expect(texts('.vexlo-msg-user')).toEqual(['Le NAS est-il plein ?']);
    expect(panel().querySelector('.vexlo-msg-assistant .markdown-body').innerHTML).toContain('<strong>91 %</strong>');
    expect(texts('.vexlo-meta > span')).toEqual(['Claude Code', '2.5 s']);
    expect(panel().querySelector('.vexlo-progress')).toBe(null);
    expect(field().disabled).toBe(false);
    const reads = service.count('read');
    await waitPoll(10 * VEXLO_POLL_MS);
    expect(service.count('read')).toBe(reads);
    expect(service.log.every((r) => !r.url.includes('c 1'))).toBe(true);
    expect(service.log.filter((r) => r.kind === 'read').every((r) => r.url === '/api/v1/vexlo/chat/conversations/c%201')).toBe(true);
  });

  it('leaves the panel usable when a poll fails, with the error and no more reads', async () => {
    localStorage.setItem(VEXLO_CONVERSATION_KEY, 'c1');
    service.answers.read = [conversation([QUESTION], { engine: 'claude-code', tools: [] }), { status: 500 }];
    await openPanel();
    expect(text('.ai-waiting')).toBe('Claude Code réfléchit…');
    await waitPoll();
    expect(text('.ai-error')).toBe('Erreur 500');
    expect(panel().querySelector('.vexlo-progress')).toBe(null);
    expect(field().disabled).toBe(false);
    expect(field().placeholder).toBe('Votre question à Vexlo…');
    const reads = service.count('read');
    await waitPoll(5 * VEXLO_POLL_MS);
    expect(service.count('read')).toBe(reads);
  });

  it('forgets a stored conversation that the server no longer has, on reading it', async () => {
    localStorage.setItem(VEXLO_CONVERSATION_KEY, 'perdue');
    service.answers.read = [{ status: 404, body: { error: 'Conversation introuvable.' } }];
    await openPanel();
    expect(localStorage.getItem(VEXLO_CONVERSATION_KEY)).toBe(null);
    expect(text('.empty-hint')).not.toBe(null);
    expect(text('.ai-error')).toBe(null);
    expect(button('Nouvelle conversation').disabled).toBe(true);
  });

  it('forgets a stored conversation that the server no longer has, on sending to it, and keeps the question', async () => {
    localStorage.setItem(VEXLO_CONVERSATION_KEY, 'c1');
    service.answers.read = [conversation([QUESTION, ANSWER])];
    service.answers.post = [{ status: 404, body: { error: 'Conversation introuvable.' } }];
    service.answers.start = [{ status: 201, body: { conversationId: 'c2' } }];
    await openPanel();
    await ask('Et le disque 2 ?');
    expect(localStorage.getItem(VEXLO_CONVERSATION_KEY)).toBe(null);
    expect(text('.ai-error')).toBe('Conversation introuvable.');
    expect(field().value).toBe('Et le disque 2 ?');
    // Read on opening and when the send started; never again once forgotten.
    expect(service.count('read')).toBe(2);

    service.answers.read = [conversation([{ id: 'u2', role: 'user', content: 'Et le disque 2 ?' }], null)];
    await act(async () => button('Envoyer').click());
    await settle();
    expect(service.log.filter((r) => r.kind === 'start').map((r) => r.body)).toEqual([{ message: 'Et le disque 2 ?' }]);
    expect(localStorage.getItem(VEXLO_CONVERSATION_KEY)).toBe('c2');
  });

  it('ignores a read that answers after a new conversation was started', async () => {
    localStorage.setItem(VEXLO_CONVERSATION_KEY, 'c1');
    let answerLate;
    service.answers.read = [() => new Promise((resolve) => { answerLate = resolve; })];
    await openPanel();
    await act(async () => button('Nouvelle conversation').click());
    answerLate(conversation([QUESTION, ANSWER], { tools: [] }));
    await settle();
    expect(panel().querySelectorAll('.vexlo-msg')).toHaveLength(0);
    expect(text('.empty-hint')).not.toBe(null);
    await waitPoll(3 * VEXLO_POLL_MS);
    expect(service.count('read')).toBe(1);
  });

  it('inserts an answer at the cursor between line feeds, and saves the conversation as notes', async () => {
    localStorage.setItem(VEXLO_CONVERSATION_KEY, 'c1');
    service.answers.status = [{ status: 200, body: { notes: true } }];
    service.answers.read = [conversation([QUESTION, { ...ANSWER, engine: 'ollama-vm', durationMs: undefined }])];
    service.answers.save = [{ status: 200, body: { folder: 'Vexlo/NAS' } }, { status: 503, body: { message: 'Notes indisponibles.' } }];
    const view = { state: { selection: { main: { head: 4 } } }, dispatch: vi.fn() };
    await openPanel({ getView: () => view });
    expect(texts('.vexlo-meta > span')).toEqual(['Ollama VM']);
    await act(async () => button('Insérer dans la note').click());
    expect(view.dispatch).toHaveBeenCalledWith({ changes: { from: 4, insert: '\nOui, à **91 %**.\n' } });
    expect(text('.settings-note')).toBe('Réponse insérée dans la note.');

    await act(async () => button('Enregistrer dans Notes').click());
    await settle();
    expect(text('.settings-note')).toBe('Conversation enregistrée dans « Vexlo/NAS ».');
    await act(async () => button('Enregistrer dans Notes').click());
    await settle();
    expect(text('.ai-error')).toBe('Notes indisponibles.');
  });

  it('offers no insertion without an editor, nor storing as notes when the server has none', async () => {
    localStorage.setItem(VEXLO_CONVERSATION_KEY, 'c1');
    service.answers.status = [{ status: 200, body: { notes: 'oui' } }];
    service.answers.read = [conversation([QUESTION, ANSWER])];
    await openPanel();
    expect(button('Insérer dans la note').disabled).toBe(true);
    expect(button('Enregistrer dans Notes')).toBe(undefined);
    expect(field().maxLength).toBe(8000);
  });
});
