select coalesce(json_agg(t), '[]') from (
    select id, name, phone, age, gender from public.patients
    where clinic_id = ':root' and (name ilike '%priya i%' or phone ilike '%priya i%') limit 5) t;
