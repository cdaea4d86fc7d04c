-- Procedures behind the public booking page, coupons and consent signing. They run with the
-- owner's rights, check every argument and return only what those pages show.

create or replace function private.clinic_by_slug(p_slug text) returns uuid
language sql stable security definer set search_path = public, pg_temp as $$
    select c.id from public.clinics c where c.slug = p_slug and p_slug is not null
$$;

-- The clinic and its root, in that order.
create or replace function private.clinic_and_root(p_clinic uuid) returns uuid[]
language sql stable security definer set search_path = public, pg_temp as $$
    select array_remove(array[c.id, c.parent_clinic_id], null)
    from public.clinics c where c.id = p_clinic
$$;

create or replace function public.get_clinic_booking_info(p_slug text)
returns table (clinic_id uuid, clinic_name text, tagline text, phone text, logo_url text,
               operating_hours jsonb, doctor_count integer)
language sql stable security definer set search_path = public, pg_temp as $$
    select c.id, coalesce(nullif(s.clinic_name, ''), c.name), s.tagline, s.phone, s.logo_url,
           s.operating_hours,
           (select count(*)::integer from public.doctors d where d.clinic_id = c.id)
    from public.clinics c
    left join public.clinic_settings s on s.clinic_id = c.id
    where c.id = private.clinic_by_slug(p_slug)
$$;

create or replace function public.get_clinic_booking_color(p_slug text) returns text
language sql stable security definer set search_path = public, pg_temp as $$
    select s.primary_color from public.clinic_settings s
    where s.clinic_id = private.clinic_by_slug(p_slug)
$$;

create or replace function public.get_clinic_booking_logo(p_slug text) returns text
language sql stable security definer set search_path = public, pg_temp as $$
    select coalesce(nullif(s.logo_url, ''), s.favicon_url) from public.clinic_settings s
    where s.clinic_id = private.clinic_by_slug(p_slug)
$$;

create or replace function public.get_clinic_booking_alert_phone(p_slug text) returns text
language sql stable security definer set search_path = public, pg_temp as $$
    select nullif(trim(s.booking_alert_phone), '') from public.clinic_settings s
    where s.clinic_id = private.clinic_by_slug(p_slug)
$$;

-- The newest active, unexpired campaign of the clinic or its root, with its offer labels.
create or replace function public.get_active_offer_campaign(p_slug text) returns json
language sql stable security definer set search_path = public, pg_temp as $$
    select json_build_object(
        'campaign_id', oc.id, 'name', oc.name, 'description', oc.description,
        'valid_until', oc.valid_until,
        'offers', coalesce((select json_agg(json_build_object('id', i.id, 'label', i.label)
                                            order by i.sort_order, i.created_at)
                            from public.offer_campaign_items i where i.campaign_id = oc.id),
                           '[]'::json))
    from public.offer_campaigns oc
    where oc.clinic_id = any(private.clinic_and_root(private.clinic_by_slug(p_slug)))
      and oc.is_active and (oc.valid_until is null or oc.valid_until > now())
    order by oc.created_at desc
    limit 1
$$;

-- Why a coupon cannot be used right now, or null when it can.
create or replace function private.coupon_problem(p_slug text, p_code text) returns text
language sql stable security definer set search_path = public, pg_temp as $$
    select case
        when pc.id is null then 'This coupon code is not valid.'
        when pc.is_used then 'This coupon has already been used.'
        when pc.valid_until is not null and pc.valid_until <= now() then 'This coupon has expired.'
        when not oc.is_active or (oc.valid_until is not null and oc.valid_until <= now())
            then 'This offer is no longer running.'
    end
    from (select 1) as one
    left join public.privilege_coupons pc
        on pc.code = upper(trim(coalesce(p_code, '')))
       and pc.clinic_id = any(private.clinic_and_root(private.clinic_by_slug(p_slug)))
    left join public.offer_campaigns oc on oc.id = pc.campaign_id
$$;

create or replace function public.check_privilege_coupon(p_slug text, p_code text) returns json
language sql stable security definer set search_path = public, pg_temp as $$
    select json_build_object('valid', problem is null, 'reason', coalesce(problem, ''))
    from (select case when length(trim(coalesce(p_code, ''))) < 4
                      then 'This coupon code is not valid.'
                      else private.coupon_problem(p_slug, p_code) end as problem) as c
$$;

-- Marks a coupon used by a patient who has just booked online with that phone. The guarded
-- update makes the code single-use even when two redemptions race.
create or replace function public.redeem_privilege_coupon(p_slug text, p_code text, p_name text,
                                                          p_phone text) returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_clinic uuid := private.clinic_by_slug(p_slug);
    v_id uuid;
begin
    if v_clinic is null or not exists (
        select 1 from public.appointments a join public.patients p on p.id = a.patient_id
        where a.clinic_id = v_clinic and a.source = 'online'
          and a.created_at > now() - interval '30 minutes'
          and private.last10(p.phone) = private.last10(p_phone)) then
        return false;
    end if;
    update public.privilege_coupons pc
    set is_used = true, used_by_name = left(trim(coalesce(p_name, '')), 200), used_at = now()
    from public.offer_campaigns oc
    where oc.id = pc.campaign_id
      and pc.code = upper(trim(coalesce(p_code, '')))
      and pc.clinic_id = any(private.clinic_and_root(v_clinic))
      and not pc.is_used
      and (pc.valid_until is null or pc.valid_until > now())
      and oc.is_active and (oc.valid_until is null or oc.valid_until > now())
    returning pc.id into v_id;
    return v_id is not null;
end $$;

-- Appointments that take a slot: everything except cancelled and no-show visits.
create or replace function public.get_public_busy_slots(p_clinic_id uuid, p_date date)
returns table (appt_time time, duration_minutes integer)
language sql stable security definer set search_path = public, pg_temp as $$
    select a.time, a.duration_minutes
    from public.appointments a
    where a.clinic_id = p_clinic_id and a.date = p_date
      and a.status not in ('cancelled', 'no_show', 'No-Show')
    order by a.time, a.created_at
$$;

-- The opening window of a day as (open, close, break start, break end), from the clinic's
-- weekly hours or, while none are saved, 08:00-20:00 Monday to Saturday. Null when closed.
create or replace function private.day_hours(p_hours jsonb, p_date date,
    out open_at time, out close_at time, out break_from time, out break_to time)
language plpgsql immutable as $$
declare
    v_day jsonb;
begin
    if p_hours is null or jsonb_typeof(p_hours) <> 'object' then
        if extract(isodow from p_date) = 7 then
            return;
        end if;
        open_at := '08:00';
        close_at := '20:00';
        return;
    end if;
    v_day := p_hours -> to_char(p_date, 'FMDay');
    if v_day is null or coalesce((v_day ->> 'closed')::boolean, false) then
        return;
    end if;
    open_at := (v_day ->> 'open')::time;
    close_at := (v_day ->> 'close')::time;
    if coalesce((v_day ->> 'hasBreak')::boolean, false) then
        break_from := (v_day ->> 'breakStart')::time;
        break_to := (v_day ->> 'breakEnd')::time;
    end if;
exception when others then
    open_at := null;
    close_at := null;
end $$;

create or replace function private.booking_refusal(p_clinic uuid, p_date date, p_time time,
                                                   p_minutes integer) returns text
language plpgsql stable security definer set search_path = public, pg_temp as $$
declare
    v_hours record;
    v_end time := p_time + make_interval(mins => p_minutes);
    v_local timestamp := now() at time zone 'Asia/Kolkata';
    v_taken integer;
    v_lanes integer;
begin
    if p_date + p_time <= v_local then
        return 'This time has already passed. Please choose a later slot.';
    end if;
    if p_date > v_local::date + 365 then
        return 'Bookings can be made up to a year ahead.';
    end if;
    select * into v_hours from private.day_hours(
        (select s.operating_hours from public.clinic_settings s where s.clinic_id = p_clinic), p_date);
    if v_hours.open_at is null or v_hours.close_at is null
       or p_time < v_hours.open_at or v_end > v_hours.close_at or v_end < p_time then
        return 'The clinic is closed at this time.';
    end if;
    if v_hours.break_from is not null and p_time < v_hours.break_to and v_end > v_hours.break_from then
        return 'The clinic is closed at this time.';
    end if;
    select greatest(count(*), 1) into v_lanes from public.doctors d where d.clinic_id = p_clinic;
    select count(*) into v_taken from public.appointments a
    where a.clinic_id = p_clinic and a.date = p_date
      and a.status not in ('cancelled', 'no_show', 'No-Show')
      and a.time < v_end
      and a.time + make_interval(mins => coalesce(a.duration_minutes, 30)) > p_time;
    if v_taken >= v_lanes then
        return 'This slot has just been taken. Please choose another time.';
    end if;
    return null;
end $$;

-- Books an online appointment (status pending) for the patient with this phone in the
-- clinic's group, creating the patient under the root clinic when there is none.
create or replace function public.create_public_booking(
    p_clinic_id uuid, p_name text, p_phone text, p_age numeric, p_gender text, p_date text,
    p_time text, p_duration_minutes integer default 30, p_notes text default null)
returns uuid
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_root uuid;
    v_name text := left(trim(coalesce(p_name, '')), 120);
    v_phone text := trim(coalesce(p_phone, ''));
    v_minutes integer := coalesce(p_duration_minutes, 30);
    v_date date;
    v_time time;
    v_patient uuid;
    v_refusal text;
    v_appointment uuid;
begin
    select coalesce(c.parent_clinic_id, c.id) into v_root from public.clinics c where c.id = p_clinic_id;
    if v_root is null then
        raise exception 'This booking link is no longer active.' using errcode = 'P0001';
    end if;
    if v_name = '' then
        raise exception 'Please enter your name.' using errcode = '22023';
    end if;
    if v_phone !~ '^[0-9]{10}$' then
        raise exception 'Please enter a valid 10-digit phone number.' using errcode = '22023';
    end if;
    if p_age is not null and (p_age < 0 or p_age > 120) then
        raise exception 'Please enter a valid age.' using errcode = '22023';
    end if;
    if v_minutes < 5 or v_minutes > 240 then
        raise exception 'Please choose a valid appointment length.' using errcode = '22023';
    end if;
    if coalesce(p_date, '') !~ '^\d{4}-\d{2}-\d{2}$' or coalesce(p_time, '') !~ '^\d{2}:\d{2}(:\d{2})?$' then
        raise exception 'Please choose a valid date and time.' using errcode = '22023';
    end if;
    begin
        v_date := p_date::date;
        v_time := p_time::time;
    exception when others then
        raise exception 'Please choose a valid date and time.' using errcode = '22023';
    end;

    -- One booking at a time per clinic, so two patients cannot both take the last lane.
    perform pg_advisory_xact_lock(hashtextextended(p_clinic_id::text, 42));
    v_refusal := private.booking_refusal(p_clinic_id, v_date, v_time, v_minutes);
    if v_refusal is not null then
        raise exception '%', v_refusal using errcode = 'P0001';
    end if;

    select p.id into v_patient from public.patients p
    where p.clinic_id = v_root and p.phone = v_phone
    order by p.created_at limit 1;
    if v_patient is null then
        insert into public.patients (clinic_id, name, phone, age, gender, treatment)
        values (v_root, v_name, v_phone, round(p_age)::integer,
                case lower(trim(coalesce(p_gender, ''))) when 'male' then 'male'
                    when 'female' then 'female' when 'other' then 'other' end,
                'General')
        returning id into v_patient;
    end if;
    if (select count(*) from public.appointments a
        where a.patient_id = v_patient and a.clinic_id = p_clinic_id and a.source = 'online'
          and a.status = 'pending' and a.date >= (now() at time zone 'Asia/Kolkata')::date) >= 3 then
        raise exception 'You already have upcoming bookings with this clinic. Please call the clinic to book more.'
            using errcode = 'P0001';
    end if;

    insert into public.appointments (clinic_id, patient_id, date, time, duration_minutes, status,
                                     source, notes)
    values (p_clinic_id, v_patient, v_date, v_time, v_minutes, 'pending', 'online',
            nullif(left(trim(coalesce(p_notes, '')), 1000), ''))
    returning id into v_appointment;
    return v_appointment;
end $$;

-- Past-expiry pending links become expired (called by the signing page and the scheduler).
create or replace function public.expire_consent_links() returns integer
language sql volatile security definer set search_path = public, pg_temp as $$
    with done as (
        update public.consent_links set status = 'expired'
        where status = 'pending' and expires_at <= now() returning 1)
    select count(*)::integer from done
$$;

create or replace function public.get_consent_link(p_token text)
returns table (status text, patient_name text, patient_ref text, template_name text,
               template_content text, signed_at timestamptz, signature_data_url text,
               clinic_name text, clinic_logo_url text, clinic_address text,
               clinic_accent_color text)
language plpgsql volatile security definer set search_path = public, pg_temp as $$
begin
    if coalesce(p_token, '') !~ '^[0-9a-f]{32}$' then
        return;
    end if;
    update public.consent_links l set status = 'expired'
    where l.token = p_token and l.status = 'pending' and l.expires_at <= now();
    return query
    select l.status,
           case when l.status = 'expired' then null else p.name end,
           case when l.status = 'expired' then null
                else coalesce(p.patient_code, upper(left(p.id::text, 8))) end,
           t.name,
           case when l.status = 'expired' then null else t.content end,
           l.signed_at, l.signature_data_url,
           coalesce(nullif(s.clinic_name, ''), c.name), s.logo_url, s.address,
           coalesce(s.accent_color, s.primary_color)
    from public.consent_links l
    join public.clinics c on c.id = l.clinic_id
    left join public.clinic_settings s on s.clinic_id = l.clinic_id
    left join public.patients p on p.id = l.patient_id
    left join public.consent_templates t on t.id = l.template_id
    where l.token = p_token;
end $$;

-- Signs a pending, unexpired link once; any later or late attempt answers false.
create or replace function public.sign_consent_link(p_token text, p_signature_name text,
                                                    p_signature_data_url text) returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_id uuid;
begin
    if coalesce(p_token, '') !~ '^[0-9a-f]{32}$'
       or length(trim(coalesce(p_signature_name, ''))) not between 1 and 200
       or coalesce(p_signature_data_url, '') !~ '^data:image/png;base64,[A-Za-z0-9+/=]+$'
       or length(p_signature_data_url) > 2000000 then
        return false;
    end if;
    update public.consent_links
    set status = 'signed', signed_at = now(), signature_name = trim(p_signature_name),
        signature_data_url = p_signature_data_url
    where token = p_token and status = 'pending' and expires_at > now()
    returning id into v_id;
    return v_id is not null;
end $$;

revoke execute on function
    public.get_clinic_booking_info(text), public.get_clinic_booking_color(text),
    public.get_clinic_booking_logo(text), public.get_clinic_booking_alert_phone(text),
    public.get_active_offer_campaign(text), public.check_privilege_coupon(text, text),
    public.redeem_privilege_coupon(text, text, text, text),
    public.get_public_busy_slots(uuid, date),
    public.create_public_booking(uuid, text, text, numeric, text, text, text, integer, text),
    public.get_consent_link(text), public.sign_consent_link(text, text, text)
    from public;
revoke execute on function public.expire_consent_links() from public, anon, authenticated;
grant execute on function
    public.get_clinic_booking_info(text), public.get_clinic_booking_color(text),
    public.get_clinic_booking_logo(text), public.get_clinic_booking_alert_phone(text),
    public.get_active_offer_campaign(text), public.check_privilege_coupon(text, text),
    public.redeem_privilege_coupon(text, text, text, text),
    public.get_public_busy_slots(uuid, date),
    public.create_public_booking(uuid, text, text, numeric, text, text, text, integer, text),
    public.get_consent_link(text), public.sign_consent_link(text, text, text)
    to anon, authenticated, service_role;
grant execute on function public.expire_consent_links() to service_role;
grant execute on function public.clinic_role(), public.verify_master_password(text),
    public.set_master_password(text, text), public.verify_recovery_email(text, text),
    public.verify_recovery_phone(text, text) to authenticated, service_role;
