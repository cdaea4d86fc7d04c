select coalesce(json_agg(t), '[]') from (
    select * from public.invoice_items where invoice_id = ':invoice' order by created_at) t;
