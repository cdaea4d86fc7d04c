// The notifications bell: pending bookings, re-read on every appointments change.
import { useCallback, useEffect, useRef, useState } from 'react';
import { backend } from '../lib/backend';
import { Icon } from '../ui/Icon';
import { useClickOutside } from '../ui/useClickOutside';
import { fetchPendingBookings, type PendingBooking } from './bookingsApi';
import { AppointmentDrawer } from './AppointmentDrawer';
import { useClinic } from './ClinicContext';
import { useSession } from './SessionContext';
import type { ClinicCard } from './api';

/** The bell with its count, its pop-over and the drawer of the chosen booking. */
export function PendingBell({ clinic }: { clinic: ClinicCard | null }) {
    const { user, role } = useSession();
    const { clinicId } = useClinic();
    const [items, setItems] = useState<PendingBooking[]>([]);
    const [open, setOpen] = useState(false);
    const [chosen, setChosen] = useState<PendingBooking | null>(null);
    const ref = useRef<HTMLDivElement>(null);
    const close = useCallback(() => setOpen(false), []);
    useClickOutside(ref, open, close);

    const reload = useCallback(() => {
        void fetchPendingBookings(clinicId).then(setItems);
    }, [clinicId]);

    const latestReload = useRef(reload);
    latestReload.current = reload;
    useEffect(() => reload(), [reload, user?.id, role]);

    useEffect(() => {
        // One subscription for the life of the layout; it always calls the latest reload.
        const channel = backend()
            .channel('public:appointments')
            .on('postgres_changes', { event: '*', schema: 'public', table: 'appointments' }, () => latestReload.current())
            .subscribe();
        return () => {
            void backend().removeChannel(channel);
        };
    }, []);

    return (
        <div className="bell" ref={ref}>
            <button type="button" className="icon-button" aria-label="Notifications" aria-expanded={open} onClick={() => setOpen(!open)}>
                <Icon name="bell" />
                {items.length > 0 && <span className="badge pulse" aria-label={`${items.length} pending`}>{items.length}</span>}
            </button>
            {open && (
                <div className="popover bell-popover" role="dialog" aria-label="Notifications">
                    <p className="popover-heading">
                        Notifications <span className="chip">{items.length} Pending</span>
                    </p>
                    {items.length === 0 && <p className="muted">No new appointment requests.</p>}
                    {items.map((item) => (
                        <button key={item.id} type="button" className="bell-item" onClick={() => { setOpen(false); setChosen(item); }}>
                            <strong>New Booking: {item.patients?.name}</strong>
                            <span className="muted small">📅 {item.date} at {item.time.slice(0, 5)}</span>
                            <span className="chip chip-amber">Pending Confirmation</span>
                        </button>
                    ))}
                </div>
            )}
            {chosen && <AppointmentDrawer booking={chosen} clinic={clinic} onClose={() => setChosen(null)} onAccepted={reload} />}
        </div>
    );
}
