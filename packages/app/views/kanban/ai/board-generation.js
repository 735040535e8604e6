/**
 * A board from pasted text: one AI request with a fixed system text asking for a JSON object,
 * then the JSON taken out of the answer and normalised into a `BoardSpec`.
 */
import { runAi } from '../../../assistant/ai/run-ai.js';
import { SPEC_BOARD_NAME, SPEC_COLUMN_TITLE } from '../../../workspace/boards/boards.js';
import { todayYmd } from '../card-dates.js';

export const NO_JSON_TEXT = 'Réponse IA sans JSON exploitable.';
export const NO_COLUMNS_TEXT = "L'IA n'a pas produit de colonnes exploitables.";

/** The system text of the request, with today's date. */
export function kanbanAiSystemPrompt() {
  return [
    'Tu convertis un texte brut (notes, cahier des charges, liste de tâches, planning…) en tableau Kanban.',
    'Réponds UNIQUEMENT avec un objet JSON valide, sans aucun texte autour, sans balises Markdown, sans ```.',
    'Schéma EXACT :',
    '{"name": string, "columns": [{"title": string, "color": string, "cards": [{"title": string, "content": string, "start": string, "due": string}]}]}',
    'Contraintes :',
    '- "color" ∈ {"gris","bleu","violet","vert","jaune","rouge","cyan",""} (une couleur cohérente par colonne, "" si aucune).',
    '- 3 à 6 colonnes : étapes/statuts (ex. « À faire », « En cours », « Terminé ») ou catégories logiques selon le texte.',
    '- Cartes courtes ; "title" concis. "content" : bref, éventuellement des sous-tâches Markdown « - [ ] » ; sinon "".',
    `- DATES — important : la date d'aujourd'hui est ${todayYmd()}. Quand le texte décrit un projet, un planning ou une séquence d'étapes, ATTRIBUE des dates réalistes aux cartes : "start" (début) et "due" (échéance) au format STRICT "YYYY-MM-DD". Séquence les tâches dans le temps à partir d'aujourd'hui (durées plausibles, étapes qui s'enchaînent, dépendances logiques). Si une carte n'a pas de sens temporel, mets "start":"" et "due":"".`,
    '- Réponds dans la langue du texte fourni.',
  ].join('\n');
}

/** The value when it is a text, else the empty string. */
export function asString(value) {
  return typeof value === 'string' ? value : '';
}

const FENCED_BLOCK = /```(?:json)?\s*([\s\S]*?)```/i;

/** The JSON object of an answer, read from its first fenced block when it has one; throws otherwise. */
export function extractJsonObject(answer) {
  let text = asString(answer).trim();
  const fenced = FENCED_BLOCK.exec(text);
  if (fenced) text = fenced[1].trim();
  const start = text.indexOf('{');
  const end = text.lastIndexOf('}');
  if (start < 0 || end < start) throw new Error(NO_JSON_TEXT);
  return JSON.parse(text.slice(start, end + 1));
}

const YMD = /^(\d{4})-(\d{2})-(\d{2})$/;

/** A date "YYYY-MM-DD" that names a real day of the calendar, or the empty string. */
export function cleanAiDate(value) {
  const text = asString(value).trim();
  const match = YMD.exec(text);
  if (!match) return '';
  const [year, month, day] = match.slice(1).map(Number);
  // The parts are rebuilt and compared, so that a 30 February is refused rather than rolled over.
  const date = new Date(Date.UTC(2000, 0, 1));
  date.setUTCFullYear(year, month - 1, day);
  const same = date.getUTCFullYear() === year && date.getUTCMonth() === month - 1 && date.getUTCDate() === day;
  return same ? text : '';
}

const asObject = (value) => (value && typeof value === 'object' && !Array.isArray(value) ? value : {});
const asList = (value) => (Array.isArray(value) ? value : []);

function normaliseCard(value) {
  const card = asObject(value);
  let start = cleanAiDate(card.start);
  let due = cleanAiDate(card.due);
  if (start && due && due < start) [start, due] = [due, start];
  return { title: asString(card.title).trim(), content: asString(card.content).trim(), start, due };
}

/** The board of a parsed answer, with only what can be used; throws when no column is left. */
export function normaliseAiBoard(value) {
  const board = asObject(value);
  const columns = [];
  for (const entry of asList(board.columns)) {
    const column = asObject(entry);
    const title = asString(column.title).trim();
    const cards = asList(column.cards).map(normaliseCard).filter((card) => card.title !== '');
    if (title === '' && cards.length === 0) continue;
    columns.push({ title: title || SPEC_COLUMN_TITLE, color: asString(column.color), cards });
  }
  if (columns.length === 0) throw new Error(NO_COLUMNS_TEXT);
  return { name: asString(board.name).trim() || SPEC_BOARD_NAME, columns };
}

/** Asks the AI for a board of `text`; streamed pieces go to `onChunk`. Resolves with a `BoardSpec`. */
export async function generateBoardFromText(text, { signal, onChunk } = {}) {
  const answer = await runAi({
    system: kanbanAiSystemPrompt(),
    prompt: `Texte :\n\n${asString(text).trim()}`,
    signal,
    onChunk: typeof onChunk === 'function' ? onChunk : () => {},
  });
  return normaliseAiBoard(extractJsonObject(answer));
}
