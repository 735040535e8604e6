/**
 * Calendar dates of cards: local "YYYY-MM-DD" strings (the empty string for none), their French
 * short forms, and the overdue and due-soon rules.
 */

const YMD_RE = /^(\d{4})-(\d{2})-(\d{2})$/;
const DAY_MS = 86_400_000;
/** Days ahead within which an open card counts as due soon. */
export const DUE_SOON_DAYS = 2;

const pad2 = (n) => String(n).padStart(2, '0');

/** The local calendar date of a date-time. */
export function toYmd(date) {
  return `${date.getFullYear()}-${pad2(date.getMonth() + 1)}-${pad2(date.getDate())}`;
}

/** Today's local calendar date. */
export function todayYmd() {
  return toYmd(new Date());
}

/** The local midnight of a "YYYY-MM-DD" string, or null for anything else. */
export function parseYmd(text) {
  const match = typeof text === 'string' ? YMD_RE.exec(text) : null;
  if (!match) return null;
  const date = new Date(2000, 0, 1);
  // setFullYear keeps years below 100 as they are; the Date constructor would move them to 19xx.
  date.setFullYear(Number(match[1]), Number(match[2]) - 1, Number(match[3]));
  return date;
}

/** The date `days` calendar days after `ymd` (before it when negative); a non-date is returned as it is. */
export function addDays(ymd, days) {
  const date = parseYmd(ymd);
  if (!date || !Number.isFinite(days)) return ymd;
  date.setDate(date.getDate() + Math.trunc(days));
  return toYmd(date);
}

/** Whole calendar days from `a` to `b`, negative when `b` is earlier; 0 when either is no date. */
export function diffDays(a, b) {
  const from = parseYmd(a);
  const to = parseYmd(b);
  if (!from || !to) return 0;
  // Rounded: the days around a daylight-saving change last 23 or 25 hours.
  return Math.round((to - from) / DAY_MS);
}

// Formatted in UTC from the date's own fields, so a time zone the page learnt at load (and that the
// system may have changed since) cannot move the day shown.
const inFrench = (options) => new Intl.DateTimeFormat('fr-FR', { ...options, timeZone: 'UTC' });
const SHORT_DATE = inFrench({ day: 'numeric', month: 'short' });
const SHORT_MONTH = inFrench({ month: 'short' });
const NARROW_WEEKDAY = inFrench({ weekday: 'narrow' });

const formatOnce = (format, ymd) => {
  const date = parseYmd(ymd);
  if (!date) return '';
  const utc = new Date(0);
  utc.setUTCFullYear(date.getFullYear(), date.getMonth(), date.getDate());
  return format.format(utc);
};

/** How many dates each format keeps formatted: a board shows the same few dates on many cards. */
const FORMATTED_DATES = 500;

// Formatting takes longer than the rest of a card's render; its result depends on the string alone.
const formatWith = (format) => {
  const formatted = new Map();
  return (ymd) => {
    if (typeof ymd !== 'string') return '';
    let text = formatted.get(ymd);
    if (text === undefined) {
      text = formatOnce(format, ymd);
      if (formatted.size >= FORMATTED_DATES) formatted.clear();
      formatted.set(ymd, text);
    }
    return text;
  };
};

/** The day and abbreviated month ("16 déc."), or the empty string for no date. */
export const formatShortDate = formatWith(SHORT_DATE);
/** The abbreviated month alone, or the empty string for no date. */
export const formatShortMonth = formatWith(SHORT_MONTH);
/** The one-letter weekday, or the empty string for no date. */
export const formatNarrowWeekday = formatWith(NARROW_WEEKDAY);

/** Whether an open card's due date has passed on `today`. A due that is no date counts as none. */
export function isOverdue(due, done, today = todayYmd()) {
  return done !== true && parseYmd(due) !== null && due < today;
}

/** Whether an open card is due `today` or within the next `days` days (never when overdue). */
export function isDueSoon(due, done, days = DUE_SOON_DAYS, today = todayYmd()) {
  if (done === true || parseYmd(due) === null) return false;
  if (due < today) return false;
  return diffDays(today, due) <= days;
}
