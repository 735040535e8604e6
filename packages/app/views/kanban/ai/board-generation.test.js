import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanAiDate, extractJsonObject, generateBoardFromText, kanbanAiSystemPrompt, normaliseAiBoard } from './board-generation.js';

const ai = vi.hoisted(() => ({ requests: [], answer: '' }));
vi.mock('../../../assistant/ai/run-ai.js', () => ({
  runAi: async (request) => {
    ai.requests.push(request);
    request.onChunk(ai.answer);
    return ai.answer;
  },
}));

afterEach(() => vi.useRealTimers());

describe('the JSON of an answer', () => {
  it.each([
    ['a bare object', '  {"name":"A"}  ', { name: 'A' }],
    ['a block marked json after a sentence', 'Voici le tableau :\n```json\n{"name":"B"}\n```\nBonne journée {x}', { name: 'B' }],
    ['a block marked JSON in capitals', '```JSON{"name":"C"}```', { name: 'C' }],
    ['an unmarked block, the first of two', '```\n{"name":"D"}\n```\n```json\n{"name":"E"}\n```', { name: 'D' }],
    ['text around the braces', 'Résultat : {"name":"F","columns":[]} fin.', { name: 'F', columns: [] }],
  ])('is read from %s', (_name, answer, parsed) => {
    expect(extractJsonObject(answer)).toEqual(parsed);
  });

  it.each([['Pas de tableau.'], ['} à l’envers {'], ['']])('fails without usable braces: %j', (answer) => {
    expect(() => extractJsonObject(answer)).toThrow('Réponse IA sans JSON exploitable.');
  });

  it('fails with the parser’s message for braces without valid JSON', () => {
    let message = null;
    try {
      JSON.parse('{name:}');
    } catch (err) {
      message = err.message;
    }
    expect(() => extractJsonObject('{name:}')).toThrow(message);
  });
});

describe('dates of the model', () => {
  it.each([
    ['2025-03-10', '2025-03-10'],
    [' 2024-02-29 ', '2024-02-29'],
    ['2025-02-29', ''],
    ['2025-02-30', ''],
    ['2025-04-31', ''],
    ['2025-13-01', ''],
    ['2025-00-10', ''],
    ['10/03/2025', ''],
    ['2025-3-1', ''],
    [20250310, ''],
    [null, ''],
  ])('%j gives %j', (value, date) => {
    expect(cleanAiDate(value)).toBe(date);
  });
});

describe('the board of an answer', () => {
  it('keeps what can be used of each column and card', () => {
    const board = normaliseAiBoard({
      name: '  ',
      columns: [
        {
          title: ' À faire ',
          color: 'orange',
          cards: [
            { title: ' Maquettes ', content: ' - [ ] accueil ', start: '2025-03-10', due: '2025-03-01' },
            { title: 'Textes', start: '2025-03-01', due: '10/03/2025' },
            { title: '', content: 'sans titre' },
            { title: { fr: 'objet' }, content: 'titre qui n’est pas un texte' },
            null,
          ],
        },
        { title: '', cards: [{ title: 'Orpheline', content: 7, start: 3, due: '2025-13-01' }] },
        { title: '', color: 'bleu', cards: [{ title: '' }] },
        null,
        { title: 'Vide', cards: 'aucune' },
      ],
    });
    expect(board).toEqual({
      name: 'Tableau',
      columns: [
        {
          title: 'À faire',
          color: 'orange',
          cards: [
            { title: 'Maquettes', content: '- [ ] accueil', start: '2025-03-01', due: '2025-03-10' },
            { title: 'Textes', content: '', start: '2025-03-01', due: '' },
          ],
        },
        { title: 'Colonne', color: '', cards: [{ title: 'Orpheline', content: '', start: '', due: '' }] },
        { title: 'Vide', color: '', cards: [] },
      ],
    });
  });

  it.each([[{ columns: [{ title: ' ', cards: [{ title: ' ' }] }] }], [{ columns: 'x' }], [null], [[1, 2]]])('fails when no column is left: %j', (value) => {
    expect(() => normaliseAiBoard(value)).toThrow("L'IA n'a pas produit de colonnes exploitables.");
  });
});

describe('the request', () => {
  it('sends the system text with today’s date and the trimmed text, and returns the board', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2026, 4, 7, 10, 0));
    ai.answer = '```json\n{"name":"Lancement","columns":[{"title":"À faire","color":"bleu","cards":[{"title":"Tests"}]}]}\n```';
    const pieces = [];
    const signal = new AbortController().signal;
    const board = await generateBoardFromText('  Lancer le site  ', { signal, onChunk: (piece) => pieces.push(piece) });
    expect(board).toEqual({ name: 'Lancement', columns: [{ title: 'À faire', color: 'bleu', cards: [{ title: 'Tests', content: '', start: '', due: '' }] }] });
    const [request] = ai.requests.splice(0);
    expect(request.prompt).toBe('Texte :\n\nLancer le site');
    expect(request.signal).toBe(signal);
    expect(request.system).toBe(kanbanAiSystemPrompt());
    expect(pieces).toEqual([ai.answer]);
    const lines = request.system.split('\n');
    expect(lines).toHaveLength(10);
    expect(lines[1]).toBe('Réponds UNIQUEMENT avec un objet JSON valide, sans aucun texte autour, sans balises Markdown, sans ```.');
    expect(lines[8]).toContain("la date d'aujourd'hui est 2026-05-07. Quand");
    // Without a piece callback the pieces are dropped.
    await expect(generateBoardFromText('x')).resolves.toMatchObject({ name: 'Lancement' });
  });
});
