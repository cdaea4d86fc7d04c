-- The server now checks change visibility for many subscribers in one batched statement built
-- from the table's row rules, so the per-row helper is no longer called.
drop function if exists kavinora.change_visible(regclass, jsonb);
