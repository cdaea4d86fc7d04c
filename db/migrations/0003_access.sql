-- Who the caller is inside a clinic group: current clinic, root, group, role and permission
-- flags, plus the membership and staff-row rules that keep them honest.

-- The helpers below are PL/pgSQL rather than SQL so their plans are cached per connection:
-- SECURITY DEFINER functions are never inlined, and a SQL one would be re-planned on every call.

-- The caller's active memberships: a suspended staff row (is_active false) removes the clinic.
create or replace function private.my_clinic_ids() returns uuid[]
language plpgsql stable security definer set search_path = public, pg_temp as $$
begin
    return coalesce((
        select array_agg(m.clinic_id)
        from public.clinic_members m
        where m.user_id = auth.uid()
          and not exists (select 1 from public.staff s where s.clinic_id = m.clinic_id
                          and s.user_id = m.user_id and not s.is_active)), '{}');
end $$;

-- The clinic of the caller's membership marked current, unless suspended there.
create or replace function private.current_clinic_id() returns uuid
language plpgsql stable security definer set search_path = public, pg_temp as $$
begin
    return (
        select m.clinic_id
        from public.clinic_members m
        where m.user_id = auth.uid() and m.is_current
          and not exists (select 1 from public.staff s where s.clinic_id = m.clinic_id
                          and s.user_id = m.user_id and not s.is_active)
        limit 1);
end $$;

create or replace function private.root_clinic_id() returns uuid
language plpgsql stable security definer set search_path = public, pg_temp as $$
declare
    v_current uuid := private.current_clinic_id();
begin
    return (select coalesce(c.parent_clinic_id, c.id) from public.clinics c where c.id = v_current);
end $$;

-- The current clinic's group: its root and every branch of that root.
create or replace function private.group_clinic_ids() returns uuid[]
language plpgsql stable security definer set search_path = public, pg_temp as $$
declare
    v_root uuid := private.root_clinic_id();
begin
    return coalesce((select array_agg(c.id) from public.clinics c
                     where c.id = v_root or c.parent_clinic_id = v_root), '{}');
end $$;

-- Clinics the caller may see in the clinics table: its groups plus clinics it has just created.
create or replace function private.visible_clinic_ids() returns uuid[]
language plpgsql stable security definer set search_path = public, pg_temp as $$
declare
    v_mine uuid[] := private.my_clinic_ids();
begin
    return coalesce((
        with roots as (select coalesce(c.parent_clinic_id, c.id) as id
                       from public.clinics c where c.id = any (v_mine))
        select array_agg(c.id)
        from public.clinics c
        where c.id in (select id from roots) or c.parent_clinic_id in (select id from roots)
           or c.created_by = auth.uid()), '{}');
end $$;

-- The caller's role in a clinic: the active staff row's role, else the membership's.
create or replace function private.role_in(p_clinic uuid) returns text
language plpgsql stable security definer set search_path = public, pg_temp as $$
begin
    return (
        select coalesce(s.role, m.role)
        from public.clinic_members m
        left join public.staff s on s.clinic_id = m.clinic_id and s.user_id = m.user_id
        where m.clinic_id = p_clinic and m.user_id = auth.uid()
          and coalesce(s.is_active, true)
        limit 1);
end $$;

create or replace function private.current_role_key() returns text
language plpgsql stable security definer set search_path = public, pg_temp as $$
begin
    return private.role_in(private.current_clinic_id());
end $$;

-- Admin of the clinic itself or of the root it hangs under.
create or replace function private.administers(p_clinic uuid) returns boolean
language plpgsql stable security definer set search_path = public, pg_temp as $$
begin
    return coalesce(private.role_in(p_clinic) = 'admin', false)
        or coalesce((select private.role_in(c.parent_clinic_id) = 'admin'
                     from public.clinics c where c.id = p_clinic), false);
end $$;

-- True when the caller may perform action (read, write, edit, delete) in any of the modules,
-- in the current clinic. Admins may do everything; others need a staff_permissions flag.
create or replace function private.can(p_modules text[], p_action text) returns boolean
language plpgsql stable security definer set search_path = public, pg_temp as $$
declare
    v_clinic uuid := private.current_clinic_id();
    v_role text := private.role_in(v_clinic);
begin
    if v_role is null then
        return false;
    end if;
    if v_role = 'admin' then
        return true;
    end if;
    return exists (
        select 1
        from public.staff s
        join public.staff_permissions p on p.staff_id = s.id
        where s.clinic_id = v_clinic and s.user_id = auth.uid() and s.is_active
          and p.module = any (p_modules)
          and case p_action
              when 'read' then p.can_read
              when 'write' then p.can_write
              when 'edit' then p.can_edit or p.can_write
              when 'delete' then p.can_delete
              else false end);
end $$;

-- A new root clinic (its creator, no member yet) or a branch of a root the caller administers.
create or replace function private.may_join_as_creator(p_clinic uuid) returns boolean
language sql stable security definer set search_path = public, pg_temp as $$
    select exists (
        select 1 from public.clinics c
        where c.id = p_clinic
          and ((c.parent_clinic_id is null and c.created_by = auth.uid()
                and not exists (select 1 from public.clinic_members m where m.clinic_id = c.id))
               or (c.parent_clinic_id is not null and private.administers(c.parent_clinic_id))))
$$;

create or replace function private.has_membership() returns boolean
language sql stable security definer set search_path = public, pg_temp as $$
    select exists (select 1 from public.clinic_members m where m.user_id = auth.uid())
$$;

-- Rows written by REST callers (not by server code or definer procedures) are checked harder.
create or replace function private.is_client() returns boolean
language sql stable as $$
    select current_user in ('anon', 'authenticated')
$$;

-- A user's first membership becomes current; later ones stay as written (false by default).
create or replace function private.members_first_is_current() returns trigger
language plpgsql security definer set search_path = public, pg_temp as $$
begin
    if not exists (select 1 from public.clinic_members m
                   where m.user_id = new.user_id and m.is_current and m.id <> new.id) then
        new.is_current := true;
    end if;
    return new;
end $$;
drop trigger if exists clinic_members_first_current on public.clinic_members;
create trigger clinic_members_first_current before insert on public.clinic_members
    for each row execute function private.members_first_is_current();

-- At most one current membership per user: marking one current clears the others.
create or replace function private.members_single_current() returns trigger
language plpgsql security definer set search_path = public, pg_temp as $$
begin
    update public.clinic_members set is_current = false
    where user_id = new.user_id and id <> new.id and is_current;
    return null;
end $$;
drop trigger if exists clinic_members_single_current on public.clinic_members;
create trigger clinic_members_single_current after insert or update of is_current
    on public.clinic_members for each row when (new.is_current)
    execute function private.members_single_current();

-- Members switch their own current clinic; only an administrator changes anything else.
create or replace function private.members_guard() returns trigger
language plpgsql as $$
begin
    if private.is_client()
       and (new.role, new.user_id, new.clinic_id) is distinct from (old.role, old.user_id, old.clinic_id)
       and not private.administers(old.clinic_id) then
        raise exception 'only a clinic administrator can change a membership'
            using errcode = '42501';
    end if;
    return new;
end $$;
drop trigger if exists clinic_members_guard on public.clinic_members;
create trigger clinic_members_guard before update on public.clinic_members
    for each row execute function private.members_guard();

-- Staff members edit their own profile fields; role, clinic, login and status need a manager.
create or replace function private.staff_guard() returns trigger
language plpgsql as $$
begin
    if private.is_client() and not private.can(array['staff'], 'edit')
       and (new.user_id, new.clinic_id, new.role, new.is_active, new.email, new.username,
            new.joined_on, new.monthly_salary, new.salary_pay_day)
           is distinct from
           (old.user_id, old.clinic_id, old.role, old.is_active, old.email, old.username,
            old.joined_on, old.monthly_salary, old.salary_pay_day) then
        raise exception 'only a staff manager can change these staff details'
            using errcode = '42501';
    end if;
    if private.is_client() and new.role = 'admin' and old.role is distinct from 'admin'
       and not private.administers(new.clinic_id) then
        raise exception 'only a clinic administrator can grant the admin role'
            using errcode = '42501';
    end if;
    return new;
end $$;
drop trigger if exists staff_guard on public.staff;
create trigger staff_guard before update on public.staff
    for each row execute function private.staff_guard();

-- The permission row's clinic is always its staff row's clinic.
create or replace function private.staff_permissions_clinic() returns trigger
language plpgsql security definer set search_path = public, pg_temp as $$
begin
    select s.clinic_id into new.clinic_id from public.staff s where s.id = new.staff_id;
    return new;
end $$;
drop trigger if exists staff_permissions_clinic on public.staff_permissions;
create trigger staff_permissions_clinic before insert or update on public.staff_permissions
    for each row execute function private.staff_permissions_clinic();

-- A slug, once set, stays; clients may only fill an empty one.
create or replace function private.clinics_guard() returns trigger
language plpgsql as $$
begin
    if private.is_client() and old.slug is not null and new.slug is distinct from old.slug then
        raise exception 'a clinic''s booking address cannot be changed' using errcode = '42501';
    end if;
    if private.is_client() and (new.parent_clinic_id, new.created_by)
                               is distinct from (old.parent_clinic_id, old.created_by) then
        raise exception 'a clinic cannot be moved' using errcode = '42501';
    end if;
    return new;
end $$;
drop trigger if exists clinics_guard on public.clinics;
create trigger clinics_guard before update on public.clinics
    for each row execute function private.clinics_guard();

-- A branch hangs directly under a root (the tree has depth one).
create or replace function private.clinics_depth_one() returns trigger
language plpgsql security definer set search_path = public, pg_temp as $$
begin
    if new.parent_clinic_id is not null and exists (
        select 1 from public.clinics p
        where p.id = new.parent_clinic_id and p.parent_clinic_id is not null) then
        raise exception 'a branch must belong to a root clinic' using errcode = '23514';
    end if;
    return new;
end $$;
drop trigger if exists clinics_depth_one on public.clinics;
create trigger clinics_depth_one before insert on public.clinics
    for each row execute function private.clinics_depth_one();

-- Changing the recovery phone by hand drops its verification.
create or replace function private.settings_recovery_reset() returns trigger
language plpgsql as $$
begin
    if private.is_client() and new.recovery_phone is distinct from old.recovery_phone then
        new.recovery_phone_verified := false;
    end if;
    if private.is_client() and new.recovery_email is distinct from old.recovery_email then
        new.recovery_email_verified := false;
    end if;
    return new;
end $$;
drop trigger if exists clinic_settings_recovery_reset on public.clinic_settings;
create trigger clinic_settings_recovery_reset before update on public.clinic_settings
    for each row execute function private.settings_recovery_reset();

-- The caller's role key in the current clinic, or null without one.
create or replace function public.clinic_role() returns text
language sql stable security definer set search_path = public, pg_temp as $$
    select private.current_role_key()
$$;

revoke execute on all functions in schema private from public;
grant execute on all functions in schema private to anon, authenticated, service_role;
revoke execute on function public.clinic_role() from public, anon;
grant execute on function public.clinic_role() to authenticated, service_role;

-- Settings rows written without a clinic (the first save of a section) belong to the current one.
alter table public.clinic_settings alter column clinic_id set default private.current_clinic_id();
