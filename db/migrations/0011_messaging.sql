-- Notification preferences, message logs, wallet top-ups, generated reports and the support
-- centre. Logs, top-ups and reports are written by server code only.

create table if not exists public.notification_preferences (
    clinic_id uuid not null default private.current_clinic_id()
        references public.clinics (id) on delete cascade,
    event_key text not null,
    whatsapp_enabled boolean not null default true,
    email_enabled boolean not null default false,
    updated_at timestamptz not null default now(),
    primary key (clinic_id, event_key)
);

create table if not exists public.message_logs (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null references public.clinics (id) on delete cascade,
    channel text not null default 'whatsapp',
    event_key text,
    recipient text,
    status text not null default 'queued',
    cost numeric not null default 0,
    error_message text,
    variables jsonb not null default '{}',
    created_at timestamptz not null default now()
);
create index if not exists message_logs_clinic_idx on public.message_logs (clinic_id, created_at desc);

create table if not exists public.clinic_wallet_topups (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null references public.clinics (id) on delete cascade,
    amount numeric not null check (amount > 0),
    status text not null default 'pending',
    gateway_order_id text unique,
    gateway_payment_id text,
    created_by uuid,
    created_at timestamptz not null default now(),
    completed_at timestamptz
);
create index if not exists clinic_wallet_topups_clinic_idx on public.clinic_wallet_topups (clinic_id, created_at desc);

create table if not exists public.generated_reports (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null references public.clinics (id) on delete cascade,
    report_type text not null,
    report_name text,
    category text,
    period_from date,
    period_to date,
    generated_at timestamptz not null default now(),
    generated_by text,
    download_count integer not null default 0,
    storage_path text
);
create index if not exists generated_reports_clinic_idx on public.generated_reports (clinic_id, generated_at desc);

create table if not exists public.support_tickets (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.current_clinic_id()
        references public.clinics (id) on delete cascade,
    subject text not null,
    category text,
    priority text default 'normal',
    description text,
    submitted_by text,
    status text not null default 'open',
    created_at timestamptz not null default now()
);
create index if not exists support_tickets_clinic_idx on public.support_tickets (clinic_id, created_at desc);

create table if not exists public.feature_requests (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.current_clinic_id()
        references public.clinics (id) on delete cascade,
    title text not null,
    description text,
    submitted_by text,
    status text not null default 'submitted',
    created_at timestamptz not null default now()
);
create index if not exists feature_requests_clinic_idx on public.feature_requests (clinic_id, created_at desc);

create table if not exists public.clinic_feedback (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.current_clinic_id()
        references public.clinics (id) on delete cascade,
    rating integer not null check (rating between 1 and 5),
    comment text,
    submitted_by text,
    created_at timestamptz not null default now()
);
