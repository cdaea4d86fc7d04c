// Calendar days (YYYY-MM-DD) and times of day (HH:MM): arithmetic, 12-hour form, display dates.

/** English weekday names, Sunday first, as the weekly working hours key them. */
export const weekdays = [
    'Sunday',
    'Monday',
    'Tuesday',
    'Wednesday',
    'Thursday',
    'Friday',
    'Saturday',
] as const;

/** An English weekday name. */
export type Weekday = (typeof weekdays)[number];

const dayPattern = /^(\d{4})-(\d{2})-(\d{2})/;
const timePattern = /^(\d{1,2}):(\d{2})/;

/** Minutes of the day of an HH:MM text (extra ":SS" ignored); NaN when it is not a time. */
export function minutesOf(time: string): number {
    const match = timePattern.exec(time);
    return match ? Number(match[1]) * 60 + Number(match[2]) : Number.NaN;
}

/** HH:MM with two-digit hours and minutes for a minute of the day. */
export function timeText(minutes: number): string {
    const pad = (n: number) => String(n).padStart(2, '0');
    return `${pad(Math.floor(minutes / 60))}:${pad(minutes % 60)}`;
}

/** UTC midnight of a YYYY-MM-DD day, so day arithmetic never meets a daylight-saving jump. */
function utcDay(day: string): Date {
    const match = dayPattern.exec(day);
    if (!match) return new Date(Number.NaN);
    return new Date(Date.UTC(Number(match[1]), Number(match[2]) - 1, Number(match[3])));
}

/** The weekday name of a YYYY-MM-DD day. */
export function weekdayOf(day: string): Weekday {
    return weekdays[utcDay(day).getUTCDay()];
}

/** The YYYY-MM-DD day `count` days after `day` (before it when negative). */
export function addDays(day: string, count: number): string {
    const date = utcDay(day);
    date.setUTCDate(date.getUTCDate() + count);
    return date.toISOString().slice(0, 10);
}

/** The local calendar day of an instant, as YYYY-MM-DD. */
export function localDay(instant: Date): string {
    const pad = (n: number) => String(n).padStart(2, '0');
    return `${instant.getFullYear()}-${pad(instant.getMonth() + 1)}-${pad(instant.getDate())}`;
}

/** Minutes since local midnight of an instant. */
export function localMinute(instant: Date): number {
    return instant.getHours() * 60 + instant.getMinutes();
}

/** The 12-hour form of an HH:MM time: "14:05" → "2:05 PM", "00:30" → "12:30 AM"; else as is. */
export function to12Hour(time: string): string {
    const match = timePattern.exec(time);
    if (!match) return time;
    const hour = Number(match[1]);
    const shown = hour % 12 === 0 ? 12 : hour % 12;
    return `${shown}:${match[2]} ${hour >= 12 ? 'PM' : 'AM'}`;
}

/** A record's date in the "en-GB" style, "06 Jan 2025"; a bare YYYY-MM-DD is that local day. */
export function formatRecordDate(value: string): string {
    const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(value);
    const date = match
        ? new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3]))
        : new Date(value);
    if (Number.isNaN(date.getTime())) return value;
    return date.toLocaleDateString('en-GB', { day: '2-digit', month: 'short', year: 'numeric' });
}
