// Weekly working hours: a day's open windows, free start times, the next free time, grid hours.
import {
    addDays,
    localDay,
    localMinute,
    minutesOf,
    timeText,
    weekdayOf,
    type Weekday,
} from './time';

/** One weekday's entry of the `operating_hours` setting. */
export type DayHours = {
    open?: string;
    close?: string;
    closed?: boolean;
    hasBreak?: boolean;
    breakStart?: string;
    breakEnd?: string;
};

/** The `operating_hours` setting, keyed by English weekday name. */
export type WeeklyHours = Partial<Record<Weekday, DayHours>>;

/** A day as the slot rules read it: open and close always present. */
export type ReadDay = DayHours & { open: string; close: string };

/** An open stretch of a day, HH:MM to HH:MM. */
export type OpenWindow = { start: string; end: string };

/** An appointment that blocks a doctor's time (the `appointments` columns the rules read). */
export type BusyAppointment = {
    doctor_id: string | null;
    date?: string | null;
    time: string;
    duration_minutes?: number | null;
};

/** The first free start within the search horizon. */
export type NextFree = { date: string; start: string };

/** Start times step by this many minutes. */
export const slotStepMinutes = 30;
/** The next-free search looks at this many days, the first included. */
export const nextFreeDays = 14;
/** Grid hours when no working hours say otherwise. */
export const defaultGrid = { startHour: 8, endHour: 20 } as const;

/** The weekday's hours as the slot rules read them: 09:00–20:00 unbroken when nothing is set. */
export function readDay(hours: WeeklyHours | null | undefined, day: string): ReadDay {
    const entry = hours?.[weekdayOf(day)];
    if (!entry) return { open: '09:00', close: '20:00' };
    return { ...entry, open: entry.open || '09:00', close: entry.close || '20:00' };
}

/** The open windows of a day: none when closed, two around a valid break, else open to close. */
export function openWindows(hours: WeeklyHours | null | undefined, day: string): OpenWindow[] {
    const read = readDay(hours, day);
    if (read.closed) return [];
    const { breakStart, breakEnd } = read;
    if (read.hasBreak && breakStart && breakEnd && breakStart < breakEnd) {
        const windows: OpenWindow[] = [];
        if (breakStart > read.open) windows.push({ start: read.open, end: breakStart });
        if (breakEnd < read.close) windows.push({ start: breakEnd, end: read.close });
        return windows;
    }
    return [{ start: read.open, end: read.close }];
}

/** Busy [start, end) minutes of one doctor on one day (undated appointments count every day). */
function busyIntervals(
    busy: readonly BusyAppointment[],
    doctorId: string,
    day: string,
): [number, number][] {
    return busy
        .filter((item) => item.doctor_id === doctorId && (!item.date || item.date === day))
        .map((item) => {
            const start = minutesOf(item.time.slice(0, 5));
            return [start, start + (item.duration_minutes ?? 30)];
        });
}

/** Free start times (HH:MM, ascending) for `doctorId` on `day` for `length` minutes. */
export function freeStarts(
    hours: WeeklyHours | null | undefined,
    day: string,
    doctorId: string,
    length: number,
    busy: readonly BusyAppointment[],
    now: Date,
): string[] {
    const taken = busyIntervals(busy, doctorId, day);
    const pastMinute = day === localDay(now) ? localMinute(now) : -1;
    const starts: string[] = [];
    for (const window of openWindows(hours, day)) {
        const end = minutesOf(window.end);
        for (let start = minutesOf(window.start); start + length <= end; start += slotStepMinutes) {
            if (start <= pastMinute) continue;
            const overlaps = taken.some(([from, to]) => start < to && start + length > from);
            if (!overlaps) starts.push(timeText(start));
        }
    }
    return starts;
}

/** Given `freeStarts` arguments: the first day within 14 from `day` with a free start; else null. */
export function nextFree(...query: Parameters<typeof freeStarts>): NextFree | null {
    const [hours, day, ...rest] = query;
    for (let offset = 0; offset < nextFreeDays; offset += 1) {
        const date = addDays(day, offset);
        const [start] = freeStarts(hours, date, ...rest);
        if (start !== undefined) return { date, start };
    }
    return null;
}

/** The hours a grid over `days` spans: from the earliest opening to the latest closing. */
export function gridHours(
    hours: WeeklyHours | null | undefined,
    days: readonly string[],
): { startHour: number; endHour: number } {
    if (!hours || days.length === 0) return { ...defaultGrid };
    const usable = days
        .map((day) => hours[weekdayOf(day)])
        .filter((entry): entry is DayHours & { open: string; close: string } =>
            Boolean(
                entry &&
                !entry.closed &&
                !Number.isNaN(minutesOf(entry.open ?? '')) &&
                !Number.isNaN(minutesOf(entry.close ?? '')),
            ),
        );
    if (usable.length === 0) return { ...defaultGrid };
    const startHour = Math.min(...usable.map((entry) => Math.floor(minutesOf(entry.open) / 60)));
    const endHour = Math.max(
        ...usable.map((entry) => {
            const close = minutesOf(entry.close);
            return Math.floor(close / 60) + (close % 60 > 0 ? 1 : 0);
        }),
    );
    const start = Math.max(0, startHour);
    return { startHour: start, endHour: Math.max(start + 1, Math.min(24, endHour)) };
}
