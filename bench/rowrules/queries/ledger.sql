select coalesce(json_agg(t), '[]') from (
    select * from public.ledger_entries where :scope order by created_at desc) t;
