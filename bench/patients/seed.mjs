// Seeds one clinic with 20,000 patients and 100,000 appointments (a tenth of them today).
import { lit, psql } from '../../web/e2e/support.mjs';

/** Fills `clinicId` with the benchmark's patients and appointments. */
export function seedClinic(clinicId, { patients = 20000, appointments = 100000 } = {}) {
    const c = lit(clinicId);
    psql(`
        insert into public.doctors (clinic_id, name, specialization) values (${c}, 'Dr Bench', 'General');
        insert into public.patients (clinic_id, name, phone, age, gender, address, treatment, registered_at, created_at)
        select ${c}, 'Patient ' || g || ' ' || (array['Rao','Iyer','Shah','Das','Nair'])[1 + g % 5],
               '9' || lpad(g::text, 9, '0'), 18 + g % 60, (array['male','female','other'])[1 + g % 3],
               'Ward ' || g % 40 || ', Pune', (array['General','RCT','Braces','Implant'])[1 + g % 4],
               now() - (g || ' hours')::interval, now() - (g || ' minutes')::interval
        from generate_series(1, ${patients}) g;
        insert into public.appointments (clinic_id, patient_id, doctor_id, date, time, status)
        select ${c}, p.id, (select id from public.doctors where clinic_id = ${c} limit 1),
               case when a.n % 10 = 0 then current_date else current_date - (a.n % 700) end,
               make_time(9 + a.n % 9, (a.n % 2) * 30, 0), 'completed'
        from (select id, row_number() over () as rn from public.patients where clinic_id = ${c}) p
        join generate_series(1, ${appointments}) a(n) on p.rn = 1 + a.n % ${patients};
        analyze public.patients; analyze public.appointments;`);
}
