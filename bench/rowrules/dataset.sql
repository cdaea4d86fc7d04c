-- A 20-clinic data set (ten groups of a root and a branch) at clinic scale, with one signed-in
-- owner per group; the benchmark reads as the owner of the first group.
create schema if not exists rowrules_bench;
create table if not exists rowrules_bench.clinics (n integer primary key, root uuid, branch uuid, owner uuid);

do $$
declare
    n integer;
    v_root uuid;
    v_branch uuid;
    v_owner uuid;
begin
    if exists (select 1 from rowrules_bench.clinics) then
        return;
    end if;
    for n in 1..10 loop
        v_root := gen_random_uuid();
        v_branch := gen_random_uuid();
        v_owner := gen_random_uuid();
        insert into auth.users (id, email, encrypted_password)
        values (v_owner, 'bench-owner-' || n || '@bench.test', 'unused');
        insert into public.clinics (id, name, slug) values (v_root, 'Bench ' || n, 'bench-' || n);
        insert into public.clinics (id, name, parent_clinic_id) values (v_branch, 'Bench ' || n || ' B', v_root);
        insert into public.clinic_members (clinic_id, user_id, role, is_current)
        values (v_root, v_owner, 'admin', true), (v_branch, v_owner, 'admin', false);
        insert into public.staff (user_id, clinic_id, name, role)
        values (v_owner, v_root, 'Owner ' || n, 'admin'), (v_owner, v_branch, 'Owner ' || n, 'admin');
        insert into public.clinic_settings (clinic_id, clinic_name) values (v_root, 'Bench ' || n), (v_branch, 'Bench ' || n || ' B');
        insert into public.doctors (clinic_id, name)
        select c, 'Dr ' || i from unnest(array[v_root, v_branch]) c, generate_series(1, 3) i;
        insert into public.patients (clinic_id, name, phone, age, created_at)
        select v_root, (array['Ravi', 'Priya', 'Arjun', 'Meera', 'Karthik', 'Ananya', 'Rahul', 'Divya'])[1 + i % 8]
                       || ' ' || (array['Sharma', 'Iyer', 'Reddy', 'Nair', 'Patel', 'Gupta', 'Rao'])[1 + i % 7] || ' ' || i,
               '9' || lpad((n * 100000 + i)::text, 9, '0'), 18 + i % 60, now() - make_interval(hours => i)
        from generate_series(1, 3000) i;
        insert into public.appointments (clinic_id, patient_id, doctor_id, date, time, status, source)
        select c, p.id, (select d.id from public.doctors d where d.clinic_id = c limit 1),
               current_date - 180 + (row_number() over () % 365)::integer, time '09:00' + make_interval(mins => 30 * (row_number() over () % 20)::integer),
               'pending', 'walk-in'
        from unnest(array[v_root, v_branch]) c
        cross join lateral (select id from public.patients where clinic_id = v_root order by id limit 2000) p;
        insert into public.invoices (clinic_id, invoice_number, patient_id, total_amount, status, created_at)
        select v_root, 'INV-2026-' || lpad(row_number() over ()::text, 4, '0'), p.id, 1500, 'pending', p.created_at
        from public.patients p where p.clinic_id = v_root;
        insert into public.invoice_items (invoice_id, description, qty, unit_price)
        select i.id, t, 1, 750 from public.invoices i, unnest(array['Scaling', 'Filling']) t where i.clinic_id = v_root;
        insert into public.ledger_entries (clinic_id, entry_date, entity_type, amount, direction, created_at)
        select c, current_date - i % 365, 'invoice', 500, 'in', now() - make_interval(hours => i)
        from unnest(array[v_root, v_branch]) c, generate_series(1, 3000) i;
        insert into rowrules_bench.clinics values (n, v_root, v_branch, v_owner);
    end loop;
end $$;
analyze;
