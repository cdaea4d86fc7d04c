-- Server-side master password, delete grants and the verification procedures for recovery
-- contacts. Hashes, attempts and grants sit in private tables no client role can read.
-- Functions search `extensions` too: hosted projects install pgcrypto there.

-- Deployment settings the server writes at start-up (e.g. default_master_password).
create table if not exists private.deployment_settings (
    name text primary key,
    value text not null
);

create table if not exists private.clinic_secrets (
    clinic_id uuid primary key references public.clinics (id) on delete cascade,
    master_password_hash text not null,
    updated_at timestamptz not null default now()
);

create table if not exists private.master_password_attempts (
    user_id uuid not null,
    clinic_id uuid not null references public.clinics (id) on delete cascade,
    failures integer not null default 0,
    window_started_at timestamptz not null default now(),
    primary key (user_id, clinic_id)
);

create table if not exists private.delete_grants (
    user_id uuid not null,
    clinic_id uuid not null references public.clinics (id) on delete cascade,
    expires_at timestamptz not null,
    primary key (user_id, clinic_id)
);

-- Proofs that a one-time code sent to a phone was confirmed; written by the server after it
-- checks the code with the provider. Only the SHA-256 of the token is kept.
create table if not exists private.otp_verifications (
    token_hash text primary key,
    user_id uuid not null,
    phone text not null,
    purpose text not null,
    expires_at timestamptz not null,
    used_at timestamptz
);

revoke all on all tables in schema private from public, anon, authenticated;
grant select, insert, update, delete on private.deployment_settings, private.otp_verifications
    to service_role;

-- True while the caller holds a live delete grant for the current clinic, which must have a
-- master password of its own.
create or replace function private.has_delete_grant() returns boolean
language sql stable security definer set search_path = public, extensions, pg_temp as $$
    select exists (
        select 1 from private.delete_grants g
        join private.clinic_secrets s on s.clinic_id = g.clinic_id
        where g.user_id = auth.uid() and g.clinic_id = private.current_clinic_id()
          and g.expires_at > now())
$$;

-- Consumes a phone verification token of the caller for a purpose; returns the phone or null.
create or replace function private.take_otp_token(p_token text, p_purpose text) returns text
language plpgsql security definer set search_path = public, extensions, pg_temp as $$
declare
    v_phone text;
begin
    update private.otp_verifications
    set used_at = now()
    where token_hash = encode(digest(coalesce(p_token, ''), 'sha256'), 'hex')
      and user_id = auth.uid() and purpose = p_purpose
      and used_at is null and expires_at > now()
    returning phone into v_phone;
    return v_phone;
end $$;

create or replace function private.last10(p_phone text) returns text
language sql immutable as $$
    select right(regexp_replace(coalesce(p_phone, ''), '\D', '', 'g'), 10)
$$;

-- Checks a master password for the caller's current clinic. Five failures lock the user out
-- for fifteen minutes. A right password of the clinic's own records a five-minute delete grant;
-- the deployment default (while none is set) only answers true.
create or replace function public.verify_master_password(code text) returns boolean
language plpgsql volatile security definer set search_path = public, extensions, pg_temp as $$
declare
    v_clinic uuid := private.current_clinic_id();
    v_hash text;
    v_ok boolean;
    v_attempt private.master_password_attempts;
begin
    if v_clinic is null then
        return false;
    end if;
    select * into v_attempt from private.master_password_attempts
    where user_id = auth.uid() and clinic_id = v_clinic for update;
    if found and v_attempt.failures >= 5
       and v_attempt.window_started_at > now() - interval '15 minutes' then
        raise exception 'Too many attempts. Try again in a few minutes.'
            using errcode = 'P0001', hint = 'master_password_locked';
    end if;

    select master_password_hash into v_hash from private.clinic_secrets where clinic_id = v_clinic;
    if v_hash is null then
        v_ok := code is not null and code = (select value from private.deployment_settings
                                             where name = 'default_master_password');
    else
        v_ok := code is not null and crypt(code, v_hash) = v_hash;
    end if;
    v_ok := coalesce(v_ok, false);

    if v_ok then
        delete from private.master_password_attempts where user_id = auth.uid() and clinic_id = v_clinic;
        if v_hash is not null then
            insert into private.delete_grants (user_id, clinic_id, expires_at)
            values (auth.uid(), v_clinic, now() + interval '5 minutes')
            on conflict (user_id, clinic_id) do update set expires_at = excluded.expires_at;
        end if;
    else
        insert into private.master_password_attempts (user_id, clinic_id, failures, window_started_at)
        values (auth.uid(), v_clinic, 1, now())
        on conflict (user_id, clinic_id) do update
        set failures = case when master_password_attempts.window_started_at
                                 > now() - interval '15 minutes'
                            then master_password_attempts.failures + 1 else 1 end,
            window_started_at = case when master_password_attempts.window_started_at
                                          > now() - interval '15 minutes'
                                     then master_password_attempts.window_started_at else now() end;
    end if;
    return v_ok;
end $$;

-- Sets the current clinic's master password (its admin only), given a token proving that a
-- WhatsApp code sent to the clinic's phone or recovery phone was confirmed.
create or replace function public.set_master_password(p_code text, p_verification_token text)
returns boolean
language plpgsql volatile security definer set search_path = public, extensions, pg_temp as $$
declare
    v_clinic uuid := private.current_clinic_id();
    v_phone text;
begin
    if v_clinic is null or private.role_in(v_clinic) is distinct from 'admin' then
        raise exception 'Only the clinic owner can set the master password.' using errcode = '42501';
    end if;
    if p_code is null or p_code !~ '^[0-9]{6}$' then
        raise exception 'Master password must be exactly 6 digits.' using errcode = '22023';
    end if;
    v_phone := private.take_otp_token(p_verification_token, 'master_password');
    if v_phone is null or not exists (
        select 1 from public.clinic_settings cs
        where cs.clinic_id = v_clinic and private.last10(v_phone) <> ''
          and private.last10(v_phone) in (private.last10(cs.phone), private.last10(cs.recovery_phone))) then
        raise exception 'Incorrect or expired code.' using errcode = 'P0001';
    end if;
    insert into private.clinic_secrets (clinic_id, master_password_hash, updated_at)
    values (v_clinic, crypt(p_code, gen_salt('bf', 8)), now())
    on conflict (clinic_id) do update
    set master_password_hash = excluded.master_password_hash, updated_at = now();
    update public.clinic_settings set master_password_set = true where clinic_id = v_clinic;
    delete from private.delete_grants where clinic_id = v_clinic;
    return true;
end $$;

-- Confirms a recovery e-mail code for the current clinic. Answers 'verified', 'incorrect',
-- 'used', 'expired' or 'too_many_attempts' (five wrong tries per code).
create or replace function public.verify_recovery_email(p_email text, p_code text) returns text
language plpgsql volatile security definer set search_path = public, extensions, pg_temp as $$
declare
    v_clinic uuid := private.current_clinic_id();
    v_latest public.verification_codes;
    v_match public.verification_codes;
    v_email text := lower(trim(coalesce(p_email, '')));
begin
    if v_clinic is null or not private.can(array['verification', 'settings'], 'edit') then
        raise exception 'You do not have permission to change recovery contacts.'
            using errcode = '42501';
    end if;
    select * into v_latest from public.verification_codes
    where lower(target) = v_email and purpose = 'recovery_email'
    order by created_at desc limit 1 for update;
    if not found then
        return 'incorrect';
    end if;
    if v_latest.attempts >= 5 then
        return 'too_many_attempts';
    end if;
    select * into v_match from public.verification_codes
    where lower(target) = v_email and purpose = 'recovery_email'
      and code_hash = encode(digest(coalesce(p_code, ''), 'sha256'), 'hex')
    order by created_at desc limit 1;
    if not found then
        update public.verification_codes set attempts = attempts + 1 where id = v_latest.id;
        return 'incorrect';
    end if;
    if v_match.used then
        return 'used';
    end if;
    if v_match.expires_at <= now() then
        return 'expired';
    end if;
    update public.verification_codes set used = true where id = v_match.id;
    update public.clinic_settings
    set recovery_email = trim(p_email), recovery_email_verified = true
    where clinic_id = v_clinic;
    return 'verified';
end $$;

-- Confirms the current clinic's recovery phone with a phone verification token.
create or replace function public.verify_recovery_phone(p_phone text, p_verification_token text)
returns boolean
language plpgsql volatile security definer set search_path = public, extensions, pg_temp as $$
declare
    v_clinic uuid := private.current_clinic_id();
    v_phone text;
begin
    if v_clinic is null or not private.can(array['verification', 'settings'], 'edit') then
        raise exception 'You do not have permission to change recovery contacts.'
            using errcode = '42501';
    end if;
    v_phone := private.take_otp_token(p_verification_token, 'recovery_phone');
    if v_phone is null or private.last10(v_phone) <> private.last10(p_phone)
       or private.last10(p_phone) !~ '^[0-9]{10}$' then
        raise exception 'Incorrect or expired code.' using errcode = 'P0001';
    end if;
    update public.clinic_settings
    set recovery_phone = private.last10(p_phone), recovery_phone_verified = true
    where clinic_id = v_clinic;
    return true;
end $$;

revoke execute on function public.verify_master_password(text), public.set_master_password(text, text),
    public.verify_recovery_email(text, text), public.verify_recovery_phone(text, text)
    from public, anon;
grant execute on function public.verify_master_password(text), public.set_master_password(text, text),
    public.verify_recovery_email(text, text), public.verify_recovery_phone(text, text)
    to authenticated, service_role;
revoke execute on function private.has_delete_grant(), private.take_otp_token(text, text),
    private.last10(text) from public;
grant execute on function private.has_delete_grant(), private.last10(text)
    to anon, authenticated, service_role;
