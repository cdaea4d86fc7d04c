-- Clinics, memberships, per-clinic settings and wallet, staff and their permission rows.
-- Every statement is re-runnable so the file is a no-op on an already-migrated database.

create extension if not exists pgcrypto;
create extension if not exists pg_trgm;

-- Helpers, trigger functions and server-only tables live here, out of the REST surface.
create schema if not exists private;
revoke all on schema private from public;
grant usage on schema private to anon, authenticated, service_role;

-- Keeps updated_at current on every update.
create or replace function private.touch_updated_at() returns trigger
language plpgsql as $$
begin
    new.updated_at := now();
    return new;
end $$;

create table if not exists public.clinics (
    id uuid primary key,
    name text not null default '',
    slug text unique,
    parent_clinic_id uuid references public.clinics (id) on delete cascade,
    created_by uuid default auth.uid(),
    created_at timestamptz not null default now(),
    constraint clinics_not_own_parent check (parent_clinic_id is distinct from id)
);
create index if not exists clinics_parent_idx on public.clinics (parent_clinic_id);

create table if not exists public.clinic_members (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null references public.clinics (id) on delete cascade,
    user_id uuid not null references auth.users (id) on delete cascade,
    role text not null default 'receptionist',
    is_current boolean not null default false,
    created_at timestamptz not null default now(),
    unique (clinic_id, user_id)
);
create index if not exists clinic_members_user_idx on public.clinic_members (user_id, is_current);

create table if not exists public.clinic_settings (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null unique references public.clinics (id) on delete cascade,
    clinic_name text,
    tagline text,
    phone text,
    booking_alert_phone text,
    email text,
    address text,
    location_link text,
    logo_url text,
    favicon_url text,
    primary_color text default '#1c284a',
    secondary_color text default '#273d82',
    text_primary_color text default '#171C1A',
    text_secondary_color text default '#737C78',
    license_number text,
    license_authority text,
    license_expiry date,
    gst_number text,
    gst_cgst_percent numeric,
    gst_sgst_percent numeric,
    operating_hours jsonb,
    owner_id uuid,
    country text,
    chairs integer check (chairs is null or chairs >= 1),
    specialization text,
    doctor_full_name text,
    doctor_specialty text,
    onboarding_dismissed boolean not null default false,
    -- Kept for wire compatibility only: always null; the real hash lives in private.clinic_secrets.
    master_password_hash text,
    master_password_set boolean not null default false,
    recovery_phone text,
    recovery_phone_verified boolean not null default false,
    recovery_email text,
    recovery_email_verified boolean not null default false,
    whatsapp_mode text,
    whatsapp_own_number text,
    whatsapp_own_requested boolean not null default false,
    whatsapp_send_from_own_number boolean not null default false,
    location_lat double precision,
    location_lng double precision,
    location_radius_meters integer,
    accent_color text,
    letterhead_url text,
    signature_url text,
    footer_text text,
    terms_text text,
    consent_text text,
    invoice_layout text default 'classic',
    prescription_layout text default 'classic',
    show_tagline boolean not null default true,
    show_address boolean not null default true,
    show_phone boolean not null default true,
    show_license boolean not null default true,
    show_gst boolean not null default true,
    show_signature boolean not null default true,
    show_footer boolean not null default true,
    show_discount boolean not null default true,
    google_review_link text,
    created_at timestamptz not null default now(),
    updated_at timestamptz not null default now(),
    constraint clinic_settings_hash_unused check (master_password_hash is null)
);
drop trigger if exists clinic_settings_touch on public.clinic_settings;
create trigger clinic_settings_touch before update on public.clinic_settings
    for each row execute function private.touch_updated_at();

create table if not exists public.clinic_wallet (
    clinic_id uuid primary key references public.clinics (id) on delete cascade,
    balance numeric not null default 0,
    updated_at timestamptz not null default now()
);

create table if not exists public.verification_codes (
    id uuid primary key default gen_random_uuid(),
    target text not null,
    purpose text not null,
    code_hash text not null,
    expires_at timestamptz not null,
    used boolean not null default false,
    attempts integer not null default 0,
    created_at timestamptz not null default now()
);
create index if not exists verification_codes_target_idx
    on public.verification_codes (target, purpose, created_at desc);

create table if not exists public.staff (
    id uuid primary key default gen_random_uuid(),
    user_id uuid references auth.users (id) on delete set null,
    clinic_id uuid not null references public.clinics (id) on delete cascade,
    name text not null default '',
    email text,
    username text,
    phone text,
    role text not null default 'receptionist',
    is_active boolean not null default true,
    joined_on date,
    monthly_salary numeric,
    salary_pay_day integer check (salary_pay_day is null or salary_pay_day between 1 and 31),
    photo_url text,
    signature_url text,
    created_at timestamptz not null default now(),
    unique (user_id, clinic_id)
);
create index if not exists staff_clinic_idx on public.staff (clinic_id, role);

create table if not exists public.staff_permissions (
    id uuid primary key default gen_random_uuid(),
    staff_id uuid not null references public.staff (id) on delete cascade,
    clinic_id uuid references public.clinics (id) on delete cascade,
    module text not null,
    can_read boolean not null default false,
    can_write boolean not null default false,
    can_edit boolean not null default false,
    can_delete boolean not null default false,
    unique (staff_id, module)
);
