// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { isAiConfiguredWith } from '../../../assistant/ai/providers.js';
import { mountForTest } from '../../../ui/test-mount.js';
import { createBoard, deleteBoard, getBoard, listBoards } from '../../../workspace/boards/boards.js';
import { KanbanAiDialog } from './KanbanAiDialog.jsx';

const ai = vi.hoisted(() => ({ settings: null, runs: [] }));
vi.mock('../../../assistant/ai/ai-settings.js', () => ({
  useAiSettings: () => ai.settings,
  isAiConfigured: (settings) => isAiConfiguredWith(settings),
}));
// Each request waits for the test, and rejects when cancelled.
vi.mock('../../../assistant/ai/run-ai.js', () => ({
  runAi: (request) =>
    new Promise((resolve, reject) => {
      request.signal.addEventListener('abort', () => reject(new Error('Requête annulée.')));
      ai.runs.push({ request, resolve, reject });
    }),
}));

const LOCAL = { enabled: true, provider: 'local', baseUrl: 'http://127.0.0.1:9/v1', apiKey: '', model: 'm' };
const ANSWER = JSON.stringify({ name: 'Généré', columns: [{ title: 'Plus tard', color: 'violet', cards: [{ title: 'Revoir', due: '2026-01-05' }] }] });

let mounted = [];
beforeEach(() => {
  ai.settings = LOCAL;
  ai.runs = [];
});
afterEach(() => mounted.splice(0).forEach((m) => m.unmount()));

function openDialog(props = {}) {
  const handlers = { onCreated: vi.fn(), onClose: vi.fn(), onOpenSettings: vi.fn() };
  const dialog = mountForTest(<KanbanAiDialog {...handlers} {...props} />);
  mounted.push(dialog);
  return { dialog, ...handlers };
}

const box = () => document.querySelector('[role="dialog"][aria-label="Générer un Kanban avec l\'IA"]');
const button = (label) => [...box().querySelectorAll('button')].find((b) => b.textContent.trim() === label);
const text = (selector) => box().querySelector(selector)?.textContent ?? null;

async function paste(value) {
  await act(async () => {
    const area = box().querySelector('.kanban-ai-input');
    Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(area, value);
    area.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

async function chooseAppend() {
  await act(async () => box().querySelector('input[value="append"]').click());
}

describe('the board generation dialog', () => {
  it('counts the characters received, then adds the columns after the current board’s', async () => {
    const boardId = createBoard('Projet');
    const { onCreated, onClose } = openDialog({ activeBoardId: boardId });
    await paste('Revoir le site');
    await chooseAppend();
    await act(async () => button('Générer').click());
    expect(text('.kanban-ai-progress')).toBe('Génération en cours… ');
    await act(async () => ai.runs[0].request.onChunk(ANSWER.slice(0, 12)));
    expect(text('.kanban-ai-progress')).toBe('Génération en cours… 12 caractères reçus');
    await act(async () => ai.runs[0].resolve(ANSWER));
    expect(getBoard(boardId).columns.map((c) => c.title)).toEqual(['À faire', 'En cours', 'Terminé', 'Plus tard']);
    expect(getBoard(boardId).name).toBe('Projet');
    expect(onCreated).toHaveBeenCalledWith(boardId);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('makes a new board of the result when the current board was deleted during the run', async () => {
    const boardId = createBoard('Supprimé');
    const before = listBoards().length;
    const { onCreated, onClose } = openDialog({ activeBoardId: boardId });
    await paste('Revoir le site');
    await chooseAppend();
    await act(async () => button('Générer').click());
    deleteBoard(boardId);
    await act(async () => ai.runs[0].resolve(ANSWER));
    const [createdId] = onCreated.mock.calls[0];
    expect(createdId).not.toBe(boardId);
    expect(getBoard(createdId)).toMatchObject({ name: 'Généré', columns: [{ title: 'Plus tard', color: 'violet' }] });
    expect(listBoards()).toHaveLength(before);
    expect(onClose).toHaveBeenCalled();
  });

  it('keeps the text and shows no error after "Arrêter"; shows the failure’s message otherwise', async () => {
    const { onCreated } = openDialog();
    expect(box().querySelector('.kanban-ai-mode')).toBe(null);
    await paste('Une liste');
    await act(async () => button('Générer').click());
    await act(async () => button('Arrêter').click());
    expect(text('.ai-error')).toBe(null);
    expect(box().querySelector('.kanban-ai-input').value).toBe('Une liste');
    expect(button('Générer').disabled).toBe(false);

    await act(async () => button('Générer').click());
    await act(async () => ai.runs[1].resolve('Je ne sais pas.'));
    expect(text('.ai-error')).toBe('Réponse IA sans JSON exploitable.');
    expect(onCreated).not.toHaveBeenCalled();
  });

  it('cancels the request when it closes', async () => {
    const { dialog } = openDialog();
    await paste('Une liste');
    await act(async () => button('Générer').click());
    const { signal } = ai.runs[0].request;
    dialog.unmount();
    expect(signal.aborted).toBe(true);
  });

  it('sends the user to the AI settings when they are not usable', async () => {
    ai.settings = { ...LOCAL, enabled: false };
    const { onOpenSettings } = openDialog();
    expect(text('.settings-note')).toMatch(/^L'assistant IA n'est pas configuré\./);
    expect(box().querySelector('.kanban-ai-input')).toBe(null);
    await act(async () => button('Ouvrir les réglages IA…').click());
    expect(onOpenSettings).toHaveBeenCalledWith('ai');
  });
});
