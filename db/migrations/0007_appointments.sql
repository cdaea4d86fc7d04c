-- Appointments per branch, with the treatments and prescriptions that point back at them.

create table if not exists public.appointments (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.current_clinic_id()
        references public.clinics (id) on delete cascade,
    patient_id uuid not null references public.patients (id) on delete cascade,
    doctor_id uuid references public.doctors (id) on delete set null,
    date date not null,
    time time not null,
    duration_minutes integer check (duration_minutes is null or duration_minutes between 1 and 1440),
    status text not null default 'pending',
    source text,
    notes text,
    cancellation_reason text,
    checked_in_at timestamptz,
    created_at timestamptz not null default now()
);
create index if not exists appointments_clinic_date_idx on public.appointments (clinic_id, date, time);
create index if not exists appointments_patient_idx on public.appointments (patient_id, date desc);
create index if not exists appointments_doctor_idx on public.appointments (doctor_id);

create table if not exists public.treatments (
    id uuid primary key default gen_random_uuid(),
    appointment_id uuid not null references public.appointments (id) on delete cascade,
    procedure_name text,
    procedure_price numeric,
    notes text,
    created_at timestamptz not null default now()
);
create index if not exists treatments_appointment_idx on public.treatments (appointment_id);

create table if not exists public.prescriptions (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.current_clinic_id()
        references public.clinics (id) on delete cascade,
    patient_id uuid not null references public.patients (id) on delete cascade,
    case_paper_id uuid not null references public.case_papers (id) on delete cascade,
    appointment_id uuid references public.appointments (id) on delete set null,
    doctor_id uuid references public.doctors (id) on delete set null,
    chief_complaint text,
    diagnosis text,
    follow_up_date text,
    general_instructions text,
    medications jsonb not null default '[]',
    advice text,
    created_at timestamptz not null default now()
);
create index if not exists prescriptions_patient_idx on public.prescriptions (patient_id, created_at desc);
create index if not exists prescriptions_case_paper_idx on public.prescriptions (case_paper_id, created_at desc);
create index if not exists prescriptions_appointment_idx on public.prescriptions (appointment_id);
