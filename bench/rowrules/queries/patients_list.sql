select coalesce(json_agg(t), '[]') from (
    select * from public.patients where clinic_id = ':root' order by created_at desc) t;
