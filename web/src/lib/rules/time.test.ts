import { describe, expect, it } from 'vitest';
import {
    addDays,
    formatRecordDate,
    localDay,
    minutesOf,
    timeText,
    to12Hour,
    weekdayOf,
} from './time';

describe('12-hour form', () => {
    it.each([
        ['00:00', '12:00 AM'],
        ['00:30', '12:30 AM'],
        ['09:05', '9:05 AM'],
        ['11:59', '11:59 AM'],
        ['12:00', '12:00 PM'],
        ['14:05', '2:05 PM'],
        ['23:45:00', '11:45 PM'],
        ['', ''],
        ['soon', 'soon'],
    ])('%s reads %s', (time, text) => {
        expect(to12Hour(time)).toBe(text);
    });
});

describe('days and minutes', () => {
    it('converts HH:MM to minutes and back', () => {
        expect([minutesOf('09:30'), minutesOf('23:59:59'), minutesOf('x')]).toEqual([
            570,
            1439,
            Number.NaN,
        ]);
        expect([timeText(0), timeText(570), timeText(1439)]).toEqual(['00:00', '09:30', '23:59']);
    });

    it('steps days across month, year and leap-day ends', () => {
        expect(addDays('2024-02-28', 1)).toBe('2024-02-29');
        expect(addDays('2024-12-31', 1)).toBe('2025-01-01');
        expect(addDays('2025-03-01', -1)).toBe('2025-02-28');
        expect(addDays('2025-01-06', 13)).toBe('2025-01-19');
    });

    it('names the weekday of a day and the local day of an instant', () => {
        expect(['2025-01-05', '2025-01-06', '2024-02-29'].map(weekdayOf)).toEqual([
            'Sunday',
            'Monday',
            'Thursday',
        ]);
        expect(localDay(new Date(2025, 0, 6, 23, 59))).toBe('2025-01-06');
    });

    it('shows record dates in the en-GB style, a bare day as that day', () => {
        expect(formatRecordDate('2025-01-06')).toBe('06 Jan 2025');
        expect(formatRecordDate('not a date')).toBe('not a date');
    });
});
