-- Two clinics for the realtime benchmark: staff of the first receive every appointment change,
-- staff of the second must receive none. Idempotent; users are numbered within each clinic.
set client_min_messages = warning;
create schema if not exists bench_realtime;

drop function if exists bench_realtime.seed(integer, integer);
create function bench_realtime.seed(p_insiders integer, p_outsiders integer)
returns table (clinic_tag text, member uuid)
language plpgsql as $$
declare
    v_clinic uuid;
    v_count integer;
    v_user uuid;
    v_tag text;
begin
    foreach v_tag in array array['a', 'b'] loop
        v_clinic := md5('bench-realtime-clinic-' || v_tag)::uuid;
        v_count := case v_tag when 'a' then p_insiders else p_outsiders end;
        insert into public.clinics (id, name, slug)
        values (v_clinic, 'Realtime bench ' || v_tag, 'bench-realtime-' || v_tag)
        on conflict (id) do nothing;
        for i in 1..v_count loop
            v_user := md5('bench-realtime-user-' || v_tag || '-' || i)::uuid;
            insert into auth.users (id, email, encrypted_password)
            values (v_user, 'rt-' || v_tag || '-' || i || '@bench.test', 'unused')
            on conflict (id) do nothing;
            insert into public.clinic_members (clinic_id, user_id, role, is_current)
            values (v_clinic, v_user, 'receptionist', true)
            on conflict (clinic_id, user_id) do nothing;
            if not exists (select 1 from public.staff s where s.user_id = v_user) then
                insert into public.staff (user_id, clinic_id, name, role, is_active)
                values (v_user, v_clinic, 'Bench staff ' || v_tag || i, 'receptionist', true);
            end if;
            clinic_tag := v_tag;
            member := v_user;
            return next;
        end loop;
    end loop;
    insert into public.patients (id, clinic_id, name, phone)
    values (md5('bench-realtime-patient')::uuid, md5('bench-realtime-clinic-a')::uuid,
            'Bench patient', '9000000000')
    on conflict (id) do nothing;
end $$;
