select row_to_json(t) from (select * from public.clinic_settings where :scope limit 1) t;
