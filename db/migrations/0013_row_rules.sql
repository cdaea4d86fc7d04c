-- Row rules for every table. Anonymous callers reach no table (only the public procedures);
-- signed-in users reach rows of their current clinic or its group as each table is scoped,
-- and write them when their role or staff_permissions flags for the owning module allow it.

-- Replaces a table's policies with select/insert/update/delete rules built from one visibility
-- expression. Modules null = any member may write. p_refs must hold for written rows (rows they
-- point at must be visible too); p_delete_extra further limits deletes.
create or replace function private.scope_policies(
    p_table text, p_visible text, p_write text[], p_delete text[] default null,
    p_ops text default 'siud', p_refs text default 'true', p_delete_extra text default 'true')
returns void
language plpgsql as $$
declare
    v_policy text;
    v_write text := case when p_write is null then 'true'
                         else format('(select private.can(%L::text[], ''write''))', p_write) end;
    v_edit text := case when p_write is null then 'true'
                        else format('(select private.can(%L::text[], ''edit''))', p_write) end;
    v_delete text := case when coalesce(p_delete, p_write) is null then 'true'
                          else format('(select private.can(%L::text[], ''delete''))',
                                      coalesce(p_delete, p_write)) end;
begin
    execute format('alter table public.%I enable row level security', p_table);
    for v_policy in select policyname from pg_policies
                    where schemaname = 'public' and tablename = p_table loop
        execute format('drop policy %I on public.%I', v_policy, p_table);
    end loop;
    if strpos(p_ops, 's') > 0 then
        execute format('create policy %I on public.%I for select to authenticated using (%s)',
                       p_table || '_select', p_table, p_visible);
    end if;
    if strpos(p_ops, 'i') > 0 then
        execute format('create policy %I on public.%I for insert to authenticated
                        with check ((%s) and (%s) and (%s))',
                       p_table || '_insert', p_table, p_visible, v_write, p_refs);
    end if;
    if strpos(p_ops, 'u') > 0 then
        execute format('create policy %I on public.%I for update to authenticated
                        using ((%s) and (%s)) with check ((%s) and (%s))',
                       p_table || '_update', p_table, p_visible, v_edit, p_visible, p_refs);
    end if;
    if strpos(p_ops, 'd') > 0 then
        execute format('create policy %I on public.%I for delete to authenticated
                        using ((%s) and (%s) and (%s))',
                       p_table || '_delete', p_table, p_visible, v_delete, p_delete_extra);
    end if;
end $$;

-- Grants a privilege on every column of a table except the listed (server-managed) ones.
create or replace function private.grant_columns_except(p_table text, p_privilege text,
                                                        p_except text[]) returns void
language plpgsql as $$
declare
    v_columns text;
begin
    select string_agg(quote_ident(column_name), ', ' order by ordinal_position) into v_columns
    from information_schema.columns
    where table_schema = 'public' and table_name = p_table and column_name <> all(p_except);
    execute format('revoke %s on public.%I from authenticated', p_privilege, p_table);
    execute format('grant %s (%s) on public.%I to authenticated', p_privilege, v_columns, p_table);
end $$;

-- Table privileges: clients work through row rules; anonymous callers get no table at all.
grant usage on schema public to anon, authenticated, service_role;
grant select, insert, update, delete on all tables in schema public to authenticated;
grant all on all tables in schema public to service_role;
revoke all on all tables in schema public from anon;

revoke all on public.verification_codes from authenticated;
revoke insert, update, delete on public.clinic_wallet, public.message_logs,
    public.clinic_wallet_topups, public.generated_reports from authenticated;
grant insert (clinic_id, balance) on public.clinic_wallet to authenticated;
grant update (download_count) on public.generated_reports to authenticated;
revoke update, delete on public.support_tickets, public.feature_requests, public.clinic_feedback
    from authenticated;
do $$
begin
    perform private.grant_columns_except('clinic_settings', 'insert',
        array['master_password_hash', 'master_password_set', 'recovery_phone_verified',
              'recovery_email_verified', 'whatsapp_mode']);
    perform private.grant_columns_except('clinic_settings', 'update',
        array['id', 'clinic_id', 'master_password_hash', 'master_password_set',
              'recovery_phone_verified', 'recovery_email_verified', 'whatsapp_mode']);
    perform private.grant_columns_except('case_papers', 'insert', array['doctor_name']);
    perform private.grant_columns_except('case_papers', 'update', array['doctor_name']);
    perform private.grant_columns_except('privilege_coupons', 'insert',
        array['is_used', 'used_by_name', 'used_at']);
    perform private.grant_columns_except('privilege_coupons', 'update',
        array['is_used', 'used_by_name', 'used_at']);
    perform private.grant_columns_except('support_tickets', 'insert', array['status']);
    perform private.grant_columns_except('feature_requests', 'insert', array['status']);
end $$;

-- Group-shared records live under the root: a row a client files under any clinic of its group
-- (a branch id, say) is kept under the group's root, so one equality finds a group's rows.
create or replace function private.file_under_root() returns trigger
language plpgsql as $$
begin
    if private.is_client() and new.clinic_id = any (private.group_clinic_ids()) then
        new.clinic_id := private.root_clinic_id();
    end if;
    return new;
end $$;

do $$
declare
    t text;
begin
    foreach t in array array['patients', 'case_papers', 'invoices', 'offer_campaigns',
        'privilege_coupons', 'vendors', 'vendor_transactions'] loop
        execute format('drop trigger if exists %I on public.%I', t || '_file_under_root', t);
        execute format('create trigger %I before insert or update of clinic_id on public.%I
                        for each row execute function private.file_under_root()',
                       t || '_file_under_root', t);
    end loop;
end $$;

-- Branch-scoped and group-scoped tables with the module that owns their writes.
do $$
declare
    cur constant text := 'clinic_id = (select private.current_clinic_id())';
    grp constant text := 'clinic_id = (select private.root_clinic_id())';
    grant_live constant text := '(select private.has_delete_grant())';
    patient_ref constant text := 'exists (select 1 from public.patients p where p.id = patient_id)';
    t text;
begin
    perform private.scope_policies('doctors', cur, array['doctors']);
    perform private.scope_policies('procedures', cur, array['doctors', 'settings']);
    foreach t in array array['complaints', 'medical_history_list', 'advice_list',
        'on_examination_list', 'dental_history_list', 'diagnosis_list', 'allergies_list',
        'medications_list'] loop
        perform private.scope_policies(t, cur, array['settings', 'patients']);
    end loop;
    perform private.scope_policies('medication_pricing', cur, array['patients', 'inventory', 'settings']);
    perform private.scope_policies('prescription_sets', cur, array['patients']);

    perform private.scope_policies('patients', grp, array['patients'], p_delete_extra => grant_live);
    perform private.scope_policies('case_papers', grp, array['patients'],
        p_refs => patient_ref, p_delete_extra => grant_live);
    perform private.scope_policies('patient_xrays', patient_ref, array['patients']);
    perform private.scope_policies('patient_documents', patient_ref, array['patients']);
    perform private.scope_policies('appointments', cur, array['appointments'],
        p_refs => patient_ref || ' and (doctor_id is null or exists (select 1 from public.doctors d
                  where d.id = doctor_id))');
    perform private.scope_policies('treatments',
        'exists (select 1 from public.appointments a where a.id = appointment_id)',
        array['appointments', 'patients']);
    perform private.scope_policies('prescriptions', cur, array['patients'],
        p_refs => patient_ref || ' and exists (select 1 from public.case_papers cp
                  where cp.id = case_paper_id)');

    perform private.scope_policies('invoices', grp, array['finance', 'patients'], array['finance'],
        p_refs => patient_ref, p_delete_extra => 'status = ''draft'' or ' || grant_live);
    perform private.scope_policies('invoice_items',
        'exists (select 1 from public.invoices i where i.id = invoice_id)', array['finance', 'patients']);
    perform private.scope_policies('invoice_discounts',
        'exists (select 1 from public.invoices i where i.id = invoice_id)', array['finance', 'patients']);
    perform private.scope_policies('invoice_payments',
        'exists (select 1 from public.invoices i where i.id = invoice_id)', array['finance'],
        p_delete_extra => grant_live);
    perform private.scope_policies('ledger_entries', cur, array['finance', 'lab'], array['finance']);

    perform private.scope_policies('offers', cur, array['marketing']);
    perform private.scope_policies('offer_campaigns', grp, array['marketing']);
    perform private.scope_policies('offer_campaign_items',
        'exists (select 1 from public.offer_campaigns oc where oc.id = campaign_id)', array['marketing']);
    perform private.scope_policies('privilege_coupons', grp, array['marketing'],
        p_refs => 'exists (select 1 from public.offer_campaigns oc where oc.id = campaign_id)');

    perform private.scope_policies('petty_cash_entries', cur, array['finance', 'vendors']);
    perform private.scope_policies('vendors', grp, array['vendors', 'finance', 'lab'], array['vendors']);
    perform private.scope_policies('vendor_transactions', grp, array['vendors', 'finance', 'lab'],
        p_ops => 'si', p_refs => 'exists (select 1 from public.vendors v where v.id = vendor_id)');

    perform private.scope_policies('inventory_items', cur, array['inventory']);
    perform private.scope_policies('inventory_movements', cur, array['inventory', 'patients'], p_ops => 'si');
    perform private.scope_policies('lab_orders', cur, array['lab', 'patients'], p_ops => 'siu',
        p_refs => patient_ref);
    perform private.scope_policies('lab_partners', cur, array['lab']);
    perform private.scope_policies('consent_templates', cur, array['consent_forms']);
    perform private.scope_policies('consent_links', cur, array['consent_forms', 'patients'],
        p_ops => 'si', p_refs => '(patient_id is null or ' || patient_ref || ')');

    perform private.scope_policies('notification_preferences', cur, array['inbox', 'settings'],
        p_ops => 'siu');
    perform private.scope_policies('message_logs', cur, null, p_ops => 's');
    perform private.scope_policies('clinic_wallet_topups', cur, null, p_ops => 's');
    perform private.scope_policies('generated_reports', cur, array['reports'], p_ops => 's');
    perform private.scope_policies('support_tickets', cur, null, p_ops => 'si');
    perform private.scope_policies('feature_requests', cur, null, p_ops => 'si');
    perform private.scope_policies('clinic_feedback', cur, null, p_ops => 'si');
    perform private.scope_policies('verification_codes', 'false', null, p_ops => '');
end $$;

-- Anyone who can open a report may count its download.
drop policy if exists generated_reports_update on public.generated_reports;
create policy generated_reports_update on public.generated_reports for update to authenticated
    using (clinic_id = (select private.current_clinic_id())
           and (select private.can(array['reports'], 'read')))
    with check (clinic_id = (select private.current_clinic_id()));

-- Clinics: visible across the caller's groups; a user without a clinic creates a root, an
-- administrator of a root creates branches under it.
alter table public.clinics enable row level security;
drop policy if exists clinics_select on public.clinics;
create policy clinics_select on public.clinics for select to authenticated
    using (id = any ((select private.visible_clinic_ids())::uuid[]));
drop policy if exists clinics_insert on public.clinics;
create policy clinics_insert on public.clinics for insert to authenticated
    with check (created_by = (select auth.uid())
                and ((parent_clinic_id is null and not (select private.has_membership()))
                     or (parent_clinic_id is not null and private.administers(parent_clinic_id))));
drop policy if exists clinics_update on public.clinics;
create policy clinics_update on public.clinics for update to authenticated
    using (private.administers(id)) with check (private.administers(id));

-- Memberships: a creator joins its new clinic as admin; administrators manage the rest.
alter table public.clinic_members enable row level security;
drop policy if exists clinic_members_select on public.clinic_members;
create policy clinic_members_select on public.clinic_members for select to authenticated
    using (user_id = (select auth.uid()) or private.administers(clinic_id));
drop policy if exists clinic_members_insert on public.clinic_members;
create policy clinic_members_insert on public.clinic_members for insert to authenticated
    with check ((user_id = (select auth.uid()) and role = 'admin'
                 and private.may_join_as_creator(clinic_id))
                or (user_id <> (select auth.uid()) and private.administers(clinic_id)));
drop policy if exists clinic_members_update on public.clinic_members;
create policy clinic_members_update on public.clinic_members for update to authenticated
    using (user_id = (select auth.uid()) or private.administers(clinic_id))
    with check (user_id = (select auth.uid()) or private.administers(clinic_id));
drop policy if exists clinic_members_delete on public.clinic_members;
create policy clinic_members_delete on public.clinic_members for delete to authenticated
    using (user_id <> (select auth.uid()) and private.administers(clinic_id));

-- Settings: the current clinic's row only, so unfiltered first-row reads get the right one.
alter table public.clinic_settings enable row level security;
drop policy if exists clinic_settings_select on public.clinic_settings;
create policy clinic_settings_select on public.clinic_settings for select to authenticated
    using (clinic_id = (select private.current_clinic_id()));
drop policy if exists clinic_settings_insert on public.clinic_settings;
create policy clinic_settings_insert on public.clinic_settings for insert to authenticated
    with check (private.administers(clinic_id)
                or (clinic_id = (select private.current_clinic_id())
                    and (select private.can(array['settings', 'staff', 'marketing'], 'write'))));
drop policy if exists clinic_settings_update on public.clinic_settings;
create policy clinic_settings_update on public.clinic_settings for update to authenticated
    using (clinic_id = (select private.current_clinic_id())
           and (select private.can(array['settings', 'staff', 'marketing', 'verification'], 'edit')))
    with check (clinic_id = (select private.current_clinic_id()));

-- Wallet: read by the clinic; created empty by its administrator; balance moves server-side.
alter table public.clinic_wallet enable row level security;
drop policy if exists clinic_wallet_select on public.clinic_wallet;
create policy clinic_wallet_select on public.clinic_wallet for select to authenticated
    using (clinic_id = (select private.current_clinic_id()));
drop policy if exists clinic_wallet_insert on public.clinic_wallet;
create policy clinic_wallet_insert on public.clinic_wallet for insert to authenticated
    with check (balance = 0 and private.administers(clinic_id));

-- Staff: the current clinic's people; managers write, everyone edits their own profile.
alter table public.staff enable row level security;
drop policy if exists staff_select on public.staff;
create policy staff_select on public.staff for select to authenticated
    using (clinic_id = (select private.current_clinic_id()));
drop policy if exists staff_insert on public.staff;
create policy staff_insert on public.staff for insert to authenticated
    with check (private.administers(clinic_id)
                or (clinic_id = (select private.current_clinic_id()) and role <> 'admin'
                    and (select private.can(array['staff'], 'write'))));
drop policy if exists staff_update on public.staff;
create policy staff_update on public.staff for update to authenticated
    using (clinic_id = (select private.current_clinic_id())
           and (user_id = (select auth.uid()) or (select private.can(array['staff'], 'edit'))))
    with check (clinic_id = (select private.current_clinic_id()));
drop policy if exists staff_delete on public.staff;
create policy staff_delete on public.staff for delete to authenticated
    using (clinic_id = (select private.current_clinic_id()) and user_id is distinct from (select auth.uid())
           and (select private.can(array['staff'], 'delete')));

-- Permission rows: staff managers write them, but only an admin writes its own.
alter table public.staff_permissions enable row level security;
drop policy if exists staff_permissions_select on public.staff_permissions;
create policy staff_permissions_select on public.staff_permissions for select to authenticated
    using (exists (select 1 from public.staff s where s.id = staff_id));
drop policy if exists staff_permissions_insert on public.staff_permissions;
create policy staff_permissions_insert on public.staff_permissions for insert to authenticated
    with check ((select private.can(array['staff'], 'write'))
                and exists (select 1 from public.staff s where s.id = staff_id
                            and (s.user_id is distinct from (select auth.uid())
                                 or (select private.current_role_key()) = 'admin')));
drop policy if exists staff_permissions_update on public.staff_permissions;
create policy staff_permissions_update on public.staff_permissions for update to authenticated
    using ((select private.can(array['staff'], 'edit'))
           and exists (select 1 from public.staff s where s.id = staff_id
                       and (s.user_id is distinct from (select auth.uid())
                            or (select private.current_role_key()) = 'admin')))
    with check (exists (select 1 from public.staff s where s.id = staff_id
                        and (s.user_id is distinct from (select auth.uid())
                             or (select private.current_role_key()) = 'admin')));
drop policy if exists staff_permissions_delete on public.staff_permissions;
create policy staff_permissions_delete on public.staff_permissions for delete to authenticated
    using ((select private.can(array['staff'], 'delete'))
           and exists (select 1 from public.staff s where s.id = staff_id
                       and (s.user_id is distinct from (select auth.uid())
                            or (select private.current_role_key()) = 'admin')));

-- Attendance: each person clocks themselves; staff managers mark the register.
alter table public.attendance enable row level security;
drop policy if exists attendance_select on public.attendance;
create policy attendance_select on public.attendance for select to authenticated
    using (exists (select 1 from public.staff s where s.id = staff_id));
drop policy if exists attendance_insert on public.attendance;
create policy attendance_insert on public.attendance for insert to authenticated
    with check (exists (select 1 from public.staff s where s.id = staff_id
                        and (s.user_id = (select auth.uid())
                             or (select private.can(array['staff'], 'write')))));
drop policy if exists attendance_update on public.attendance;
create policy attendance_update on public.attendance for update to authenticated
    using (exists (select 1 from public.staff s where s.id = staff_id
                   and (s.user_id = (select auth.uid()) or (select private.can(array['staff'], 'edit')))))
    with check (exists (select 1 from public.staff s where s.id = staff_id
                        and (s.user_id = (select auth.uid())
                             or (select private.can(array['staff'], 'edit')))));

revoke execute on all functions in schema private from public;
grant execute on all functions in schema private to anon, authenticated, service_role;
revoke execute on function private.scope_policies(text, text, text[], text[], text, text, text),
    private.grant_columns_except(text, text, text[]) from anon, authenticated, service_role;
