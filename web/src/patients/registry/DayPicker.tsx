// The month calendar popup that chooses the day of "Today's Patients".
import { useState } from 'react';
import { isoDay } from './form';

/** The 42 days shown for a month: six weeks from the Sunday on or before the 1st. */
export function monthGrid(year: number, month: number): Date[] {
    const firstDay = new Date(year, month, 1);
    const start = new Date(year, month, 1 - firstDay.getDay());
    return Array.from({ length: 42 }, (_, i) => new Date(start.getFullYear(), start.getMonth(), start.getDate() + i));
}

const initials = ['S', 'M', 'T', 'W', 'T', 'F', 'S'];

/** Props: the chosen day ("YYYY-MM-DD") and the choice callback. */
export type DayPickerProps = { day: string; onChoose: (day: string) => void };

/** A month of days with previous/next buttons, today ringed, and "Today". */
export function DayPicker({ day, onChoose }: DayPickerProps) {
    const chosen = new Date(`${day}T00:00:00`);
    const [shown, setShown] = useState({ year: chosen.getFullYear(), month: chosen.getMonth() });
    const today = isoDay(new Date());
    const title = new Date(shown.year, shown.month, 1).toLocaleDateString('en-IN', { month: 'long', year: 'numeric' });
    const step = (delta: number) => {
        const d = new Date(shown.year, shown.month + delta, 1);
        setShown({ year: d.getFullYear(), month: d.getMonth() });
    };
    return (
        <div className="popover day-picker" role="dialog" aria-label="Choose day">
            <div className="dp-head">
                <button type="button" className="icon-button" aria-label="Previous month" onClick={() => step(-1)}>‹</button>
                <strong>{title}</strong>
                <button type="button" className="icon-button" aria-label="Next month" onClick={() => step(1)}>›</button>
            </div>
            <div className="dp-grid">
                {initials.map((letter, i) => <span key={i} className="muted small">{letter}</span>)}
                {monthGrid(shown.year, shown.month).map((d) => {
                    const key = isoDay(d);
                    const classes = ['dp-day', d.getMonth() !== shown.month ? 'muted' : '', key === today ? 'dp-today' : '', key === day ? 'dp-chosen' : ''];
                    return (
                        <button key={key} type="button" className={classes.join(' ')} aria-label={key} aria-pressed={key === day} onClick={() => onChoose(key)}>
                            {d.getDate()}
                        </button>
                    );
                })}
            </div>
            <button type="button" className="btn btn-block" onClick={() => onChoose(today)}>Today</button>
        </div>
    );
}
