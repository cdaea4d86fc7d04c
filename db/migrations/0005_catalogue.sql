-- Doctors, the treatment price list (seeded for every new clinic), the practice master lists
-- and the medication catalogue. Rows written without a clinic go to the caller's current one.

create table if not exists public.doctors (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.current_clinic_id()
        references public.clinics (id) on delete cascade,
    name text not null,
    specialization text default '',
    gender text,
    qualification text,
    experience_years integer,
    registration_number text,
    phone text,
    email text,
    bio text,
    photo_url text,
    signature_url text,
    user_id uuid references auth.users (id) on delete set null,
    created_at timestamptz not null default now()
);
create index if not exists doctors_clinic_idx on public.doctors (clinic_id, name);

create table if not exists public.procedures (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.current_clinic_id()
        references public.clinics (id) on delete cascade,
    name text not null default '',
    price numeric not null default 0,
    created_at timestamptz not null default now()
);
create index if not exists procedures_clinic_idx on public.procedures (clinic_id, name);

-- Every new clinic or branch starts with twelve common treatments at typical Indian prices.
create or replace function private.seed_procedures() returns trigger
language plpgsql security definer set search_path = public, pg_temp as $$
begin
    insert into public.procedures (clinic_id, name, price)
    select new.id, t.name, t.price
    from (values
        ('Consultation', 300),
        ('Scaling and Polishing', 1200),
        ('Tooth-coloured Filling (Composite)', 1500),
        ('Silver Filling (Amalgam)', 800),
        ('Root Canal Treatment', 5000),
        ('Tooth Extraction', 800),
        ('Surgical Extraction (Wisdom Tooth)', 3500),
        ('Metal-Ceramic Crown', 6000),
        ('Zirconia Crown', 12000),
        ('Teeth Whitening', 8000),
        ('Dental Implant', 25000),
        ('Complete Denture', 15000)) as t (name, price);
    return null;
end $$;
drop trigger if exists clinics_seed_procedures on public.clinics;
create trigger clinics_seed_procedures after insert on public.clinics
    for each row execute function private.seed_procedures();

-- The eight practice master lists share one shape; diagnosis_list adds a category.
do $$
declare
    t text;
begin
    foreach t in array array['complaints', 'medical_history_list', 'advice_list',
        'on_examination_list', 'dental_history_list', 'diagnosis_list', 'allergies_list',
        'medications_list'] loop
        execute format($f$
            create table if not exists public.%1$I (
                id uuid primary key default gen_random_uuid(),
                clinic_id uuid not null default private.current_clinic_id()
                    references public.clinics (id) on delete cascade,
                name text not null default '',
                description text,
                user_id uuid default auth.uid(),
                created_at timestamptz not null default now(),
                updated_at timestamptz not null default now()
            );
            create index if not exists %2$I on public.%1$I using gin (name gin_trgm_ops);
            create index if not exists %3$I on public.%1$I (clinic_id, lower(name));
            drop trigger if exists %4$I on public.%1$I;
            create trigger %4$I before update on public.%1$I
                for each row execute function private.touch_updated_at();
        $f$, t, t || '_name_trgm', t || '_clinic_name_idx', t || '_touch');
    end loop;
end $$;
alter table public.diagnosis_list add column if not exists category text;

create table if not exists public.medication_pricing (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.current_clinic_id()
        references public.clinics (id) on delete cascade,
    name text not null,
    category text default 'General',
    dosage text,
    duration text,
    default_qty integer,
    notes text,
    created_at timestamptz not null default now()
);
create index if not exists medication_pricing_clinic_idx on public.medication_pricing (clinic_id, name);

create table if not exists public.prescription_sets (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.current_clinic_id()
        references public.clinics (id) on delete cascade,
    name text not null default '',
    items jsonb not null default '[]',
    created_at timestamptz not null default now()
);
create index if not exists prescription_sets_clinic_idx on public.prescription_sets (clinic_id, name);
