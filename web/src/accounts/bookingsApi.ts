// Backend calls of the pending-booking bell and the appointment drawer.
import { backend } from '../lib/backend';
import { to12Hour } from '../lib/rules/time';
import { fail, ok, type Result } from '../lib/result';
import type { ClinicCard } from './api';

/** A pending appointment with its patient and doctor. */
export type PendingBooking = {
    id: string;
    patient_id: string;
    date: string;
    time: string;
    status: string;
    source: string | null;
    patients: { name: string | null; phone: string | null } | null;
    doctors: { name: string | null } | null;
};

/** The current clinic's pending appointments, earliest date first; empty without a clinic. */
export async function fetchPendingBookings(clinicId: string | null): Promise<PendingBooking[]> {
    if (!clinicId) return [];
    const { data } = await backend()
        .from('appointments')
        .select('id, patient_id, date, time, status, source, patients(name, phone), doctors(name)')
        .eq('clinic_id', clinicId)
        .eq('status', 'pending')
        .order('date', { ascending: true });
    return (data as unknown as PendingBooking[] | null) ?? [];
}

/** What the drawer shows about the patient's past and future visits. */
export type PatientHistory = {
    visitCount: number;
    lastVisit: string | null;
    ongoingCourse: string | null;
    nextVisit: { date: string; time: string } | null;
};

type ChartEntry = { procedure?: unknown; planStatus?: unknown };

/** The first unfinished procedure, going through the case papers newest first. */
export function ongoingCourse(papers: ReadonlyArray<{ dental_chart: unknown }>): string | null {
    for (const paper of papers) {
        const entries = Array.isArray(paper.dental_chart) ? (paper.dental_chart as ChartEntry[]) : [];
        const found = entries.find((e) => typeof e.procedure === 'string' && e.procedure !== '' && e.planStatus !== 'completed');
        if (found) return found.procedure as string;
    }
    return null;
}

/** Reads the patient's case papers and other upcoming appointments. */
export async function fetchPatientHistory(patientId: string, appointmentId: string): Promise<PatientHistory> {
    const today = new Date().toISOString().slice(0, 10);
    const [papers, upcoming] = await Promise.all([
        backend().from('case_papers').select('created_at, dental_chart').eq('patient_id', patientId).order('created_at', { ascending: false }),
        backend().from('appointments').select('id, date, time, status').eq('patient_id', patientId).in('status', ['pending', 'confirmed']).gte('date', today).neq('id', appointmentId).order('date', { ascending: true }),
    ]);
    const rows = papers.data ?? [];
    const next = upcoming.data?.[0];
    return {
        visitCount: rows.length,
        lastVisit: rows[0]?.created_at ?? null,
        ongoingCourse: ongoingCourse(rows),
        nextVisit: next ? { date: next.date, time: next.time } : null,
    };
}

/** The clinic's map link, else a maps search for its address, else empty. */
export function locationLinkFor(clinic: ClinicCard | null): string {
    if (clinic?.location_link) return clinic.location_link;
    if (clinic?.address) return `https://www.google.com/maps/search/?api=1&query=${encodeURIComponent(clinic.address)}`;
    return '';
}

/** Confirms the appointment; with a phone and a clinic, tells the patient over WhatsApp. */
export async function acceptBooking(booking: PendingBooking, clinicId: string | null, clinic: ClinicCard | null): Promise<Result<{ notified: boolean }>> {
    const { error } = await backend().from('appointments').update({ status: 'confirmed' }).eq('id', booking.id);
    if (error) return fail(error.message);
    const phone = booking.patients?.phone;
    if (!phone || !clinicId) return ok({ notified: false });
    await backend().functions.invoke('send-whatsapp-message', {
        body: {
            clinicId,
            eventKey: 'appointment_confirmed',
            recipientPhone: phone,
            variables: {
                patient_name: booking.patients?.name || 'Patient',
                clinic_name: clinic?.clinic_name ?? '',
                date: booking.date,
                time: to12Hour(booking.time.slice(0, 5)),
                contact_number: clinic?.phone || 'the clinic',
                location_link: locationLinkFor(clinic),
            },
        },
    });
    return ok({ notified: true });
}
