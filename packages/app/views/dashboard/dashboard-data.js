/** What the home dashboard shows, computed from the workspace at the time of the call. */
import { shorterExcerpt } from '../../workspace/search/excerpt.js';
import { listNotes } from '../../workspace/notes/notes.js';
import { addDays, formatNarrowWeekday, todayYmd, toYmd } from '../kanban/card-dates.js';

/** How many recent notes and how many days of activity the dashboard shows. */
export const RECENT_NOTES = 6;
export const ACTIVITY_DAYS = 7;
const SNIPPET_LENGTH = 70;
const UNTITLED = 'Sans titre';

const GREETINGS = [
  [6, 'Bonne nuit'],
  [12, 'Bonjour'],
  [18, 'Bon après-midi'],
];

/** The greeting for a local hour (0–23). */
export function greetingFor(hour) {
  for (const [before, text] of GREETINGS) if (hour < before) return text;
  return 'Bonsoir';
}

const timeOf = (note) => (Number.isFinite(note.updatedAt) ? note.updatedAt : 0);

/** The notes that are not archived, in map order. */
export function liveNotes() {
  return listNotes().filter((note) => note.archived !== true);
}

/**
 * The most recently edited notes as { id, title, snippet }; `excerpt` gives a note's plain
 * excerpt, longer than the snippet.
 */
export function recentNotes(notes, excerpt, count = RECENT_NOTES) {
  return [...notes]
    .sort((a, b) => timeOf(b) - timeOf(a))
    .slice(0, count)
    .map((note) => ({
      id: note.id,
      title: note.title.trim() === '' ? UNTITLED : note.title,
      snippet: shorterExcerpt(excerpt(note.id), SNIPPET_LENGTH),
    }));
}

/** The number of notes last changed on each of the last days, oldest first, as chart items. */
export function activityItems(notes, days = ACTIVITY_DAYS) {
  const today = todayYmd();
  const counts = new Map();
  for (let back = days - 1; back >= 0; back -= 1) counts.set(addDays(today, -back), 0);
  for (const note of notes) {
    if (!Number.isFinite(note.updatedAt)) continue;
    const day = toYmd(new Date(note.updatedAt));
    if (counts.has(day)) counts.set(day, counts.get(day) + 1);
  }
  return [...counts].map(([day, value]) => ({ label: formatNarrowWeekday(day), value }));
}

/** The four segments of the card distribution; a due-soon card counts in "Bientôt" only. */
export function distributionSegments(stats) {
  return [
    { label: 'Terminées', value: stats.done, color: 'var(--ok)' },
    { label: 'En cours', value: stats.active - stats.soon, color: 'var(--accent)' },
    { label: 'Bientôt', value: stats.soon, color: 'var(--warn)' },
    { label: 'En retard', value: stats.overdue, color: 'var(--danger)' },
  ];
}
