-- Patients (shared by a clinic group under its root), case papers, X-rays and documents.
-- Deleting a patient removes everything that hangs on it through the foreign keys.

create table if not exists public.patients (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.root_clinic_id()
        references public.clinics (id) on delete cascade,
    name text not null,
    phone text,
    age integer check (age is null or age between 0 and 150),
    date_of_birth date,
    gender text,
    address text,
    treatment text,
    registered_at timestamptz,
    referred_by text,
    blood_group text,
    allergies text,
    medical_history text,
    notes text,
    city text,
    patient_code text,
    created_at timestamptz not null default now()
);
create index if not exists patients_clinic_created_idx on public.patients (clinic_id, created_at desc);
create index if not exists patients_phone_idx on public.patients (phone);
create index if not exists patients_name_trgm on public.patients using gin (name gin_trgm_ops);
create index if not exists patients_phone_trgm on public.patients using gin (phone gin_trgm_ops);

create table if not exists public.case_papers (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.root_clinic_id()
        references public.clinics (id) on delete cascade,
    patient_id uuid not null references public.patients (id) on delete cascade,
    visit_number integer,
    status text default 'in_progress',
    chief_complaints text[] default '{}',
    medical_history text[] default '{}',
    dental_history text[] default '{}',
    allergies text[] default '{}',
    dental_chart jsonb default '{}',
    soft_tissue jsonb default '{}',
    tmj jsonb default '{}',
    clinical_notes text default '',
    next_visit text,
    doctor_name text,
    created_at timestamptz not null default now(),
    updated_at timestamptz not null default now()
);
create index if not exists case_papers_patient_idx on public.case_papers (patient_id, visit_number desc);
create index if not exists case_papers_patient_created_idx on public.case_papers (patient_id, created_at desc);

-- The author of a case paper is the signed-in staff member who opens it.
create or replace function private.case_papers_doctor_name() returns trigger
language plpgsql security definer set search_path = public, pg_temp as $$
begin
    if private.is_client() then
        select s.name into new.doctor_name
        from public.staff s
        where s.user_id = auth.uid() and s.clinic_id = private.current_clinic_id()
        limit 1;
    end if;
    return new;
end $$;
drop trigger if exists case_papers_doctor_name on public.case_papers;
create trigger case_papers_doctor_name before insert on public.case_papers
    for each row execute function private.case_papers_doctor_name();

create table if not exists public.patient_xrays (
    id uuid primary key default gen_random_uuid(),
    patient_id uuid not null references public.patients (id) on delete cascade,
    case_paper_id uuid references public.case_papers (id) on delete set null,
    file_url text not null,
    file_name text,
    file_type text,
    label text,
    category text,
    notes text,
    uploaded_at timestamptz,
    created_at timestamptz not null default now()
);
create index if not exists patient_xrays_patient_idx on public.patient_xrays (patient_id, created_at desc);
create index if not exists patient_xrays_case_paper_idx on public.patient_xrays (case_paper_id);

create table if not exists public.patient_documents (
    id uuid primary key default gen_random_uuid(),
    patient_id uuid not null references public.patients (id) on delete cascade,
    file_url text not null,
    file_name text,
    file_type text,
    label text,
    created_at timestamptz not null default now()
);
create index if not exists patient_documents_patient_idx on public.patient_documents (patient_id, created_at desc);
