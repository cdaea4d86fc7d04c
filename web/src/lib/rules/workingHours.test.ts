import { describe, expect, it } from 'vitest';
import {
    freeStarts,
    gridHours,
    nextFree,
    openWindows,
    readDay,
    type BusyAppointment,
    type WeeklyHours,
} from './workingHours';

// 2025-01-06 is a Monday.
const monday = '2025-01-06';
const earlyMorning = new Date(2025, 0, 1, 6, 0);
const nineToSix: WeeklyHours = {
    Monday: { open: '09:00', close: '18:00' },
    Tuesday: { open: '09:00', close: '18:00' },
};
const withBreak = (breakStart: string, breakEnd: string, hasBreak = true): WeeklyHours => ({
    Monday: { open: '09:00', close: '18:00', hasBreak, breakStart, breakEnd },
});
const busyAt = (
    time: string,
    duration_minutes?: number | null,
    extra: Partial<BusyAppointment> = {},
): BusyAppointment => ({
    doctor_id: 'd1',
    date: monday,
    time,
    duration_minutes,
    ...extra,
});

describe('day reading', () => {
    it('opens 09:00 to 20:00 without a setting or entry, and fills a missing open or close', () => {
        expect(readDay(null, monday)).toEqual({ open: '09:00', close: '20:00' });
        expect(readDay({ Sunday: { open: '10:00' } }, monday)).toEqual({
            open: '09:00',
            close: '20:00',
        });
        expect(readDay({ Monday: { close: '17:00', hasBreak: true } }, monday)).toEqual({
            open: '09:00',
            close: '17:00',
            hasBreak: true,
        });
    });
});

describe('open windows', () => {
    it.each([
        [
            'a lunch break',
            withBreak('13:00', '14:00'),
            [
                ['09:00', '13:00'],
                ['14:00', '18:00'],
            ],
        ],
        ['a break at opening', withBreak('09:00', '14:00'), [['14:00', '18:00']]],
        ['a break up to closing', withBreak('13:00', '18:00'), [['09:00', '13:00']]],
        ['a break with start not before end', withBreak('14:00', '13:00'), [['09:00', '18:00']]],
        ['a break that is switched off', withBreak('13:00', '14:00', false), [['09:00', '18:00']]],
        [
            'a break without an end',
            { Monday: { open: '09:00', close: '18:00', hasBreak: true, breakStart: '13:00' } },
            [['09:00', '18:00']],
        ],
        ['a closed day', { Monday: { open: '09:00', close: '18:00', closed: true } }, []],
    ] as [string, WeeklyHours, string[][]][])('%s', (_, hours, windows) => {
        expect(openWindows(hours, monday)).toEqual(windows.map(([start, end]) => ({ start, end })));
    });
});

describe('free starts', () => {
    const hour: WeeklyHours = { Monday: { open: '09:00', close: '10:00' } };

    it('fits the length inside the window', () => {
        expect(freeStarts(hour, monday, 'd1', 30, [], earlyMorning)).toEqual(['09:00', '09:30']);
        expect(freeStarts(hour, monday, 'd1', 45, [], earlyMorning)).toEqual(['09:00']);
        expect(freeStarts(hour, monday, 'd1', 90, [], earlyMorning)).toEqual([]);
    });

    it('blocks a 45-minute appointment at 10:00 across 10:00 and 10:30, touching ends free', () => {
        const starts = freeStarts(
            nineToSix,
            monday,
            'd1',
            30,
            [busyAt('10:00:00', 45)],
            earlyMorning,
        );
        expect(starts.slice(0, 4)).toEqual(['09:00', '09:30', '11:00', '11:30']);
    });

    it('counts the doctor’s own appointments that day or undated, 30 minutes by default', () => {
        const busy = [
            busyAt('09:00', undefined, { doctor_id: 'd2' }),
            busyAt('09:30', undefined, { date: '2025-01-07' }),
            busyAt('10:00', null, { date: null }),
            busyAt('11:00', 30),
        ];
        const starts = freeStarts(nineToSix, monday, 'd1', 30, busy, earlyMorning);
        expect(starts.slice(0, 4)).toEqual(['09:00', '09:30', '10:30', '11:30']);
    });

    it('skips starts at or before the current minute today, even inside a slot', () => {
        expect(
            freeStarts(nineToSix, monday, 'd1', 30, [], new Date(2025, 0, 6, 10, 30)).slice(0, 2),
        ).toEqual(['11:00', '11:30']);
        expect(freeStarts(nineToSix, monday, 'd1', 30, [], new Date(2025, 0, 6, 10, 45))[0]).toBe(
            '11:00',
        );
        expect(freeStarts(nineToSix, monday, 'd1', 30, [], new Date(2025, 0, 5, 23, 59))[0]).toBe(
            '09:00',
        );
    });

    it('runs through both windows of a day with a break at opening', () => {
        const starts = freeStarts(withBreak('09:00', '16:00'), monday, 'd1', 60, [], earlyMorning);
        expect(starts).toEqual(['16:00', '16:30', '17:00']);
    });

    it('gives nothing on a closed day', () => {
        expect(
            freeStarts({ Monday: { closed: true } }, monday, 'd1', 30, [], earlyMorning),
        ).toEqual([]);
    });
});

describe('next free', () => {
    it('answers the day itself when it has a start', () => {
        expect(nextFree(nineToSix, monday, 'd1', 30, [busyAt('09:00', 60)], earlyMorning)).toEqual({
            date: monday,
            start: '10:00',
        });
    });

    it('moves past a closed week to the first open day within 14 days', () => {
        const closed = { closed: true };
        const hours: WeeklyHours = {
            Sunday: closed,
            Monday: closed,
            Tuesday: closed,
            Wednesday: closed,
            Thursday: closed,
            Friday: closed,
            Saturday: { open: '10:00', close: '12:00' },
        };
        // A full Saturday on the 11th pushes the answer a week on, to the 18th (day 13 of 14).
        const busy = [busyAt('10:00', 120, { date: '2025-01-11' })];
        expect(nextFree(hours, monday, 'd1', 30, busy, earlyMorning)).toEqual({
            date: '2025-01-18',
            start: '10:00',
        });
        expect(nextFree(hours, '2025-01-05', 'd1', 30, busy, earlyMorning)).toEqual({
            date: '2025-01-18',
            start: '10:00',
        });
        // From Saturday the 4th, also full, the 18th is day 15: outside the search.
        const fullFourth = [...busy, busyAt('10:00', 120, { date: '2025-01-04' })];
        expect(nextFree(hours, '2025-01-04', 'd1', 30, fullFourth, earlyMorning)).toBeNull();
    });

    it('finds nothing when every day is closed', () => {
        const hours: WeeklyHours = Object.fromEntries(
            ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'].map(
                (day) => [day, { closed: true }],
            ),
        );
        expect(nextFree(hours, monday, 'd1', 30, [], earlyMorning)).toBeNull();
    });

    it('starts after the current minute when the search begins today', () => {
        expect(nextFree(nineToSix, monday, 'd1', 30, [], new Date(2025, 0, 6, 17, 30))).toEqual({
            date: '2025-01-07',
            start: '09:00',
        });
    });
});

describe('grid hours', () => {
    const week = [
        '2025-01-05',
        '2025-01-06',
        '2025-01-07',
        '2025-01-08',
        '2025-01-09',
        '2025-01-10',
        '2025-01-11',
    ];

    it.each([
        ['no working hours', null, week, 8, 20],
        ['no days', nineToSix, [], 8, 20],
        ['a close with minutes', { Monday: { open: '09:00', close: '17:30' } }, week, 9, 18],
        [
            'the earliest open and latest close',
            {
                Monday: { open: '10:15', close: '14:00' },
                Tuesday: { open: '07:45', close: '19:00' },
            },
            week,
            7,
            19,
        ],
        [
            'only the listed days',
            {
                Monday: { open: '09:00', close: '18:00' },
                Saturday: { open: '06:00', close: '22:00' },
            },
            [monday],
            9,
            18,
        ],
        [
            'every day closed',
            Object.fromEntries(
                week.map((_, i) => [
                    ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'][
                        i
                    ],
                    { open: '09:00', close: '18:00', closed: true },
                ]),
            ),
            week,
            8,
            20,
        ],
        ['entries without open or close', { Monday: { open: '09:00' } }, week, 8, 20],
        ['a close up to midnight', { Monday: { open: '00:00', close: '23:59' } }, week, 0, 24],
        ['a close before the open', { Monday: { open: '10:00', close: '09:00' } }, week, 10, 11],
    ] as [string, WeeklyHours | null, string[], number, number][])(
        '%s',
        (_, hours, days, startHour, endHour) => {
            expect(gridHours(hours, days)).toEqual({ startHour, endHour });
        },
    );
});
