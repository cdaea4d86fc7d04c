-- Change notifications: a generic trigger that NOTIFYs row changes on `kavinora_changes`, a way
-- to enable it for a table, and the visibility check the server runs as each subscriber.

create schema if not exists kavinora;
grant usage on schema kavinora to anon, authenticated, service_role;

-- NOTIFY payloads are capped near 8000 bytes; a larger row is announced with its id only.
create or replace function kavinora.notify_change() returns trigger
    language plpgsql
as $fn$
declare
    payload jsonb;
begin
    payload := jsonb_build_object(
        'schema', tg_table_schema,
        'table', tg_table_name,
        'type', tg_op,
        'commit_timestamp', to_char(now() at time zone 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.US"Z"'),
        'record', case when tg_op <> 'DELETE' then to_jsonb(new) end,
        'old_record', case when tg_op <> 'INSERT' then to_jsonb(old) end);
    if octet_length(payload::text) > 7800 then
        payload := payload
            || jsonb_build_object('record', case when tg_op <> 'DELETE'
                                                 then jsonb_build_object('id', to_jsonb(new) -> 'id') end,
                                  'old_record', case when tg_op <> 'INSERT'
                                                     then jsonb_build_object('id', to_jsonb(old) -> 'id') end,
                                  'truncated', true);
    end if;
    perform pg_notify('kavinora_changes', payload::text);
    return null;
end
$fn$;

-- Enables change notifications for one table (idempotent).
create or replace function kavinora.enable_changes(target regclass) returns void
    language plpgsql
as $fn$
begin
    execute format('drop trigger if exists kavinora_changes on %s', target);
    execute format('create trigger kavinora_changes after insert or update or delete on %s'
                   ' for each row execute function kavinora.notify_change()', target);
end
$fn$;

-- True when the calling role, with its claims, may read a row holding `row_values` in `target`:
-- the table's SELECT row rules for that role are evaluated over the values. Runs as the caller.
create or replace function kavinora.change_visible(target regclass, row_values jsonb)
    returns boolean
    language plpgsql stable
as $fn$
declare
    rel name;
    nsp name;
    permissive text;
    restrictive text;
    visible boolean;
begin
    if not has_table_privilege(target, 'select') then
        return false;
    end if;
    select c.relname, n.nspname into rel, nsp
        from pg_class c join pg_namespace n on n.oid = c.relnamespace where c.oid = target;
    if not (select relrowsecurity from pg_class where oid = target)
       or (select rolbypassrls from pg_roles where rolname = current_user) then
        return true;
    end if;
    select string_agg('(' || coalesce(qual, 'true') || ')', ' or ')
               filter (where p.permissive = 'PERMISSIVE'),
           string_agg('(' || coalesce(qual, 'true') || ')', ' and ')
               filter (where p.permissive = 'RESTRICTIVE')
        into permissive, restrictive
        from pg_policies p
        where p.schemaname = nsp and p.tablename = rel and p.cmd in ('SELECT', 'ALL')
          and exists (select from unnest(p.roles) r
                      where case when r = 'public' then true else pg_has_role(r, 'member') end);
    if permissive is null then
        return false;
    end if;
    execute format('select exists (select from jsonb_populate_record(null::%s, $1) as %I'
                   ' where (%s) and (%s))', target, rel, permissive, coalesce(restrictive, 'true'))
        into visible using row_values;
    return visible;
end
$fn$;
grant execute on function kavinora.change_visible(regclass, jsonb)
    to anon, authenticated, service_role;
revoke execute on function kavinora.enable_changes(regclass) from public;

-- The product's change feed: appointments, where the table exists already.
do $enable$
begin
    if to_regclass('public.appointments') is not null then
        perform kavinora.enable_changes('public.appointments');
    end if;
end
$enable$;
