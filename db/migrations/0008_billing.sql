-- Invoices with their lines, discounts and payments, the ledger, offers and coupon campaigns.

create table if not exists public.invoices (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.root_clinic_id()
        references public.clinics (id) on delete cascade,
    invoice_number text,
    patient_id uuid not null references public.patients (id) on delete cascade,
    appointment_id uuid references public.appointments (id) on delete set null,
    case_paper_id uuid references public.case_papers (id) on delete set null,
    treatment_description text default '',
    description text,
    work_done text,
    payment_method text,
    total_amount numeric not null default 0,
    paid_amount numeric not null default 0,
    status text not null default 'draft',
    discount numeric default 0,
    discount_type text,
    cgst_percent numeric,
    sgst_percent numeric,
    finalized_at timestamptz,
    created_at timestamptz not null default now()
);
create index if not exists invoices_clinic_created_idx on public.invoices (clinic_id, created_at desc);
create index if not exists invoices_patient_idx on public.invoices (patient_id, created_at desc);
create index if not exists invoices_case_paper_idx on public.invoices (case_paper_id, created_at desc);
create index if not exists invoices_appointment_idx on public.invoices (appointment_id);
create index if not exists invoices_number_idx on public.invoices (clinic_id, invoice_number);

create table if not exists public.invoice_items (
    id uuid primary key default gen_random_uuid(),
    invoice_id uuid not null references public.invoices (id) on delete cascade,
    description text,
    qty numeric not null default 1,
    unit_price numeric not null default 0,
    item_type text default 'treatment',
    sac_code text,
    tooth_no text,
    created_at timestamptz not null default now()
);
create index if not exists invoice_items_invoice_idx on public.invoice_items (invoice_id, created_at);

create table if not exists public.invoice_discounts (
    id uuid primary key default gen_random_uuid(),
    invoice_id uuid not null references public.invoices (id) on delete cascade,
    amount numeric,
    discount_amount numeric,
    discount_value numeric,
    value numeric,
    discount_type text default 'fixed',
    reason text,
    created_at timestamptz not null default now()
);
create index if not exists invoice_discounts_invoice_idx on public.invoice_discounts (invoice_id);

create table if not exists public.invoice_payments (
    id uuid primary key default gen_random_uuid(),
    invoice_id uuid not null references public.invoices (id) on delete cascade,
    amount numeric not null check (amount >= 0),
    payment_method text,
    paid_at timestamptz not null default now(),
    note text,
    created_at timestamptz not null default now()
);
create index if not exists invoice_payments_invoice_idx on public.invoice_payments (invoice_id);

-- Ledger rows belong to the branch that records them; clients never name the clinic.
create table if not exists public.ledger_entries (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.current_clinic_id()
        references public.clinics (id) on delete cascade,
    entry_date date not null default current_date,
    entity_type text,
    entity_name text,
    description text,
    category text,
    amount numeric not null check (amount >= 0),
    direction text not null check (direction in ('in', 'out')),
    payment_method text,
    notes text,
    invoice_id uuid references public.invoices (id) on delete set null,
    created_at timestamptz not null default now()
);
create index if not exists ledger_entries_clinic_created_idx on public.ledger_entries (clinic_id, created_at desc);
create index if not exists ledger_entries_clinic_date_idx on public.ledger_entries (clinic_id, entry_date);
create index if not exists ledger_entries_invoice_idx on public.ledger_entries (invoice_id);

create table if not exists public.offers (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.current_clinic_id()
        references public.clinics (id) on delete cascade,
    name text not null,
    discount_type text,
    percent_off numeric,
    fixed_amount numeric,
    valid_from date,
    valid_to date,
    code text,
    min_bill numeric,
    active boolean not null default true,
    created_at timestamptz not null default now()
);
create index if not exists offers_clinic_idx on public.offers (clinic_id, created_at desc);

create table if not exists public.offer_campaigns (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.root_clinic_id()
        references public.clinics (id) on delete cascade,
    name text not null,
    description text,
    valid_until timestamptz,
    is_active boolean not null default true,
    created_at timestamptz not null default now()
);
create index if not exists offer_campaigns_clinic_idx on public.offer_campaigns (clinic_id, created_at desc);

create table if not exists public.offer_campaign_items (
    id uuid primary key default gen_random_uuid(),
    campaign_id uuid not null references public.offer_campaigns (id) on delete cascade,
    label text not null default '',
    sort_order integer not null default 0,
    created_at timestamptz not null default now()
);
create index if not exists offer_campaign_items_campaign_idx on public.offer_campaign_items (campaign_id, sort_order);

create table if not exists public.privilege_coupons (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.root_clinic_id()
        references public.clinics (id) on delete cascade,
    campaign_id uuid not null references public.offer_campaigns (id) on delete cascade,
    code text not null unique,
    valid_until timestamptz,
    is_used boolean not null default false,
    used_by_name text,
    used_at timestamptz,
    created_at timestamptz not null default now()
);
create index if not exists privilege_coupons_campaign_idx on public.privilege_coupons (campaign_id, created_at desc);
