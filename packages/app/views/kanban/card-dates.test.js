import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import {
  DUE_SOON_DAYS,
  addDays,
  diffDays,
  formatNarrowWeekday,
  formatShortDate,
  formatShortMonth,
  isDueSoon,
  isOverdue,
  parseYmd,
  toYmd,
  todayYmd,
} from './card-dates.js';

// The daylight-saving days of 2026 in Paris: 29 March (23 hours) and 25 October (25 hours).
const savedTz = process.env.TZ;
beforeAll(() => {
  process.env.TZ = 'Europe/Paris';
});
afterAll(() => {
  process.env.TZ = savedTz;
});
afterEach(() => vi.useRealTimers());

/** Sets the clock to a local time of a calendar day. */
function today(ymd, hour = 12) {
  vi.useFakeTimers({ toFake: ['Date'] });
  const [y, m, d] = ymd.split('-').map(Number);
  vi.setSystemTime(new Date(y, m - 1, d, hour));
}

describe('calendar dates', () => {
  it('reads only the strict "YYYY-MM-DD" form', () => {
    for (const text of ['2026-3-05', ' 2026-03-05', '2026-03-05T10:00', '2026/03/05', '', null, 20260305, '٢٠٢٦-٠٣-٠٥']) {
      expect(parseYmd(text), String(text)).toBeNull();
    }
    expect(toYmd(parseYmd('2026-03-05'))).toBe('2026-03-05');
    expect(toYmd(parseYmd('2026-02-30')), 'past the end of the month rolls over').toBe('2026-03-02');
    expect(toYmd(parseYmd('0050-06-01')), 'a year below 100 stays as it is').toBe('50-06-01');
  });

  it.each([
    ['the last Sunday of March', '2026-03-28', 1, '2026-03-29'],
    ['the last Sunday of March', '2026-03-29', 1, '2026-03-30'],
    ['a week over the March change', '2026-03-25', 7, '2026-04-01'],
    ['the last Sunday of October', '2026-10-25', 1, '2026-10-26'],
    ['back over the October change', '2026-10-26', -1, '2026-10-25'],
    ['over a year end', '2026-12-31', 1, '2027-01-01'],
  ])('addDays moves by whole calendar days across %s', (_, from, days, expected) => {
    expect(addDays(from, days)).toBe(expected);
    expect(diffDays(from, expected)).toBe(days);
  });

  it('leaves a non-date unchanged and counts 0 days with one', () => {
    expect(addDays('', 3)).toBe('');
    expect(addDays('demain', 3)).toBe('demain');
    expect(diffDays('', '2026-03-05')).toBe(0);
    expect(diffDays('2026-03-05', '05/03/2026')).toBe(0);
    expect(diffDays('2026-03-10', '2026-03-05')).toBe(-5);
  });

  // The module was loaded before the zone changed: the day shown must follow the date, not that zone.
  it('writes the short French forms of the day itself, or nothing for a non-date', () => {
    expect(formatShortDate('2026-12-16')).toBe('16 déc.');
    expect(formatShortMonth('2026-12-01')).toBe('déc.');
    expect(formatNarrowWeekday('2026-12-14')).toBe('L');
    expect(formatShortDate('2026-05-01')).toBe('1 mai');
    expect(formatShortDate('16/12/2026')).toBe('');
  });

  it('keeps each form apart, and right after many dates were written', () => {
    const days = Array.from({ length: 1200 }, (_, i) => addDays('2026-01-01', i));
    for (const day of days) formatShortDate(day);
    expect([formatShortDate('2026-12-16'), formatShortMonth('2026-12-16'), formatNarrowWeekday('2026-12-16')]).toEqual(['16 déc.', 'déc.', 'M']);
    expect(days.slice(0, 3).map(formatShortDate)).toEqual(['1 janv.', '2 janv.', '3 janv.']);
    expect([formatShortDate(20261216), formatShortDate(undefined)]).toEqual(['', '']);
  });

  it("gives today's local date, also late in the evening", () => {
    today('2026-03-29', 23);
    expect(todayYmd()).toBe('2026-03-29');
  });
});

describe('overdue and due soon', () => {
  it.each([
    ['today', 0, { overdue: false, soon: true }],
    ['tomorrow', 1, { overdue: false, soon: true }],
    ['in two days', 2, { overdue: false, soon: true }],
    ['in three days', 3, { overdue: false, soon: false }],
    ['yesterday', -1, { overdue: true, soon: false }],
  ])('a card due %s', (_, offset, expected) => {
    // Saturday before the March change: the day after lasts 23 hours.
    today('2026-03-28', 0);
    const due = addDays('2026-03-28', offset);
    expect({ overdue: isOverdue(due, false), soon: isDueSoon(due, false) }).toEqual(expected);
    expect({ overdue: isOverdue(due, false, '2026-03-28'), soon: isDueSoon(due, false, DUE_SOON_DAYS, '2026-03-28') }, 'on a day given').toEqual(expected);
    expect({ overdue: isOverdue(due, true), soon: isDueSoon(due, true) }, 'a done card is neither').toEqual({ overdue: false, soon: false });
  });

  it('counts no date, or a date that is not one, as neither', () => {
    today('2026-03-28');
    for (const due of ['', '1', 'bientôt', undefined, 5]) {
      expect([isOverdue(due, false), isDueSoon(due, false)], String(due)).toEqual([false, false]);
    }
  });

  it('takes a wider horizon when asked', () => {
    today('2026-10-24');
    expect(isDueSoon('2026-10-31', false, 7)).toBe(true);
    expect(isDueSoon('2026-11-01', false, 7)).toBe(false);
  });
});
