select coalesce(json_agg(t), '[]') from (
    select i.*,
           (select row_to_json(p) from (select p.name, p.phone from public.patients p
                                        where p.id = i.patient_id) p) as patients
    from public.invoices i where :scope order by i.created_at desc) t;
