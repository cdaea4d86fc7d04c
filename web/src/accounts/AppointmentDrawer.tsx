// The "Appointment Details" drawer of a pending booking, with "Accept Appointment".
import { useEffect, useState } from 'react';
import { to12Hour } from '../lib/rules/time';
import { showToast } from '../frame/toasts';
import { acceptBooking, fetchPatientHistory, type PatientHistory, type PendingBooking } from './bookingsApi';
import { useClinic } from './ClinicContext';
import type { ClinicCard } from './api';

/** Props: the booking, the clinic card, closing and what follows an acceptance. */
export type AppointmentDrawerProps = { booking: PendingBooking; clinic: ClinicCard | null; onClose: () => void; onAccepted: () => void };

/** Shows the booking and the patient's history; accepting confirms it. */
export function AppointmentDrawer({ booking, clinic, onClose, onAccepted }: AppointmentDrawerProps) {
    const { clinicId } = useClinic();
    const [history, setHistory] = useState<PatientHistory | null>(null);
    const [status, setStatus] = useState<'idle' | 'saving'>('idle');
    const phone = booking.patients?.phone ?? null;

    useEffect(() => {
        let live = true;
        void fetchPatientHistory(booking.patient_id, booking.id).then((h) => live && setHistory(h));
        return () => {
            live = false;
        };
    }, [booking.patient_id, booking.id]);

    const handleAccept = async () => {
        setStatus('saving');
        const result = await acceptBooking(booking, clinicId, clinic);
        setStatus('idle');
        if (!result.ok) return showToast(`Could not confirm appointment: ${result.error.message}`, 'error');
        if (result.value.notified) showToast('Appointment confirmed — notification sent to patient.');
        onAccepted();
        onClose();
    };

    const returning = (history?.visitCount ?? 0) > 0;
    return (
        <div className="drawer-backdrop" onMouseDown={(e) => e.target === e.currentTarget && onClose()}>
            <aside className="drawer" role="dialog" aria-label="Appointment Details">
                <header className="drawer-head">
                    <h2>Appointment Details</h2>
                    <button type="button" className="icon-button" aria-label="Close" onClick={onClose}>×</button>
                </header>
                <p className="drawer-name">
                    <strong>{booking.patients?.name}</strong>{' '}
                    <span className="chip">{returning ? 'Returning Patient' : 'New Patient'}</span>
                </p>
                {phone && <a href={`tel:${phone}`}>{phone}</a>}
                <dl className="rows">
                    <dt>Doctor:</dt>
                    <dd>{booking.doctors?.name ? `Dr. ${booking.doctors.name}` : 'Unassigned'}</dd>
                    <dt>Date &amp; Time:</dt>
                    <dd>{booking.date} at {booking.time.slice(0, 5)}</dd>
                    <dt>Source:</dt>
                    <dd>{(booking.source ?? '').toUpperCase()}</dd>
                    <dt>Status:</dt>
                    <dd>⏳ {booking.status}</dd>
                </dl>
                {history && returning && (
                    <section className="history">
                        <h3>Patient History</h3>
                        <dl className="rows">
                            <dt>Last Visit:</dt>
                            <dd>{history.lastVisit ? new Date(history.lastVisit).toLocaleDateString() : ''}</dd>
                            <dt>Visit Count:</dt>
                            <dd>{history.visitCount}</dd>
                            {history.ongoingCourse && (<><dt>Ongoing Course:</dt><dd>{history.ongoingCourse}</dd></>)}
                            {history.nextVisit && (<><dt>Next Visit Booked:</dt><dd>{history.nextVisit.date} at {to12Hour(history.nextVisit.time.slice(0, 5))}</dd></>)}
                        </dl>
                        {phone && <a className="btn" href={`tel:${phone}`}>Call Patient to Reconfirm Time</a>}
                    </section>
                )}
                <button type="button" className="btn btn-primary btn-block" disabled={status === 'saving'} onClick={handleAccept}>
                    Accept Appointment
                </button>
            </aside>
        </div>
    );
}
