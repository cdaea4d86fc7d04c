select coalesce(json_agg(t), '[]') from (
    select a.*,
           (select row_to_json(p) from (select p.name, p.phone from public.patients p
                                        where p.id = a.patient_id) p) as patients,
           (select row_to_json(d) from (select d.name from public.doctors d
                                        where d.id = a.doctor_id) d) as doctors
    from public.appointments a where a.clinic_id = ':root' order by a.date) t;
