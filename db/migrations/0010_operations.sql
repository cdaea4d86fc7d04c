-- Attendance, inventory, lab work and consent paperwork, all kept per branch.

create table if not exists public.attendance (
    id uuid primary key default gen_random_uuid(),
    staff_id uuid not null references public.staff (id) on delete cascade,
    date date not null,
    status text not null default 'present',
    clock_in_at timestamptz,
    clock_out_at timestamptz,
    clock_in_lat double precision,
    clock_in_lng double precision,
    clock_in_distance_meters numeric,
    created_at timestamptz not null default now(),
    unique (staff_id, date)
);
create index if not exists attendance_date_idx on public.attendance (date);

create table if not exists public.inventory_items (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.current_clinic_id()
        references public.clinics (id) on delete cascade,
    kind text not null default 'general',
    name text not null,
    category text,
    unit text,
    quantity numeric not null default 0,
    reorder_level numeric not null default 0,
    price_per_unit numeric not null default 0,
    batch_no text,
    expiry_date date,
    vendor_id uuid references public.vendors (id) on delete set null,
    generic_name text,
    strength text,
    form text,
    dispensing_unit text,
    units_per_pack numeric,
    pack_unit text,
    schedule text,
    created_at timestamptz not null default now(),
    updated_at timestamptz not null default now()
);
create index if not exists inventory_items_clinic_idx on public.inventory_items (clinic_id, name);
drop trigger if exists inventory_items_touch on public.inventory_items;
create trigger inventory_items_touch before update on public.inventory_items
    for each row execute function private.touch_updated_at();

-- item_id is deliberately not a foreign key: the "deleted" movement is written after its item
-- is gone and the log must keep it.
create table if not exists public.inventory_movements (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.current_clinic_id()
        references public.clinics (id) on delete cascade,
    item_id uuid,
    item_name text,
    change_type text not null,
    quantity_delta numeric not null default 0,
    note text,
    patient_id uuid references public.patients (id) on delete set null,
    patient_name text,
    created_at timestamptz not null default now()
);
create index if not exists inventory_movements_clinic_idx on public.inventory_movements (clinic_id, created_at desc);

create table if not exists public.lab_partners (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.current_clinic_id()
        references public.clinics (id) on delete cascade,
    name text not null,
    contact text,
    email text,
    address text,
    status text default 'active',
    created_at timestamptz not null default now()
);
create index if not exists lab_partners_clinic_idx on public.lab_partners (clinic_id, name);

create table if not exists public.lab_orders (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.current_clinic_id()
        references public.clinics (id) on delete cascade,
    patient_id uuid not null references public.patients (id) on delete cascade,
    case_paper_id uuid references public.case_papers (id) on delete set null,
    lab_name text,
    work_type text,
    teeth_nos text,
    shade text,
    due_date date,
    cost numeric default 0,
    notes text,
    status text not null default 'draft',
    received_at timestamptz,
    created_at timestamptz not null default now()
);
create index if not exists lab_orders_clinic_idx on public.lab_orders (clinic_id, created_at desc);
create index if not exists lab_orders_patient_idx on public.lab_orders (patient_id, case_paper_id, created_at desc);

create table if not exists public.consent_templates (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.current_clinic_id()
        references public.clinics (id) on delete cascade,
    name text not null,
    content text not null default '',
    is_active boolean not null default true,
    created_at timestamptz not null default now()
);
create index if not exists consent_templates_clinic_idx on public.consent_templates (clinic_id, created_at);

create table if not exists public.consent_links (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.current_clinic_id()
        references public.clinics (id) on delete cascade,
    template_id uuid references public.consent_templates (id) on delete set null,
    patient_id uuid references public.patients (id) on delete set null,
    token text not null unique check (token ~ '^[0-9a-f]{32}$'),
    status text not null default 'pending',
    expires_at timestamptz not null default now() + interval '5 minutes',
    signed_at timestamptz,
    signature_name text,
    signature_data_url text,
    created_at timestamptz not null default now()
);
create index if not exists consent_links_clinic_idx on public.consent_links (clinic_id, created_at desc);
create index if not exists consent_links_patient_idx on public.consent_links (patient_id, created_at desc);

-- Links created by clients start pending and live at most a day, whatever expiry they ask for.
create or replace function private.consent_links_new() returns trigger
language plpgsql as $$
begin
    if private.is_client() then
        new.status := 'pending';
        new.signed_at := null;
        new.signature_name := null;
        new.signature_data_url := null;
        new.expires_at := least(coalesce(new.expires_at, now() + interval '5 minutes'),
                                now() + interval '1 day');
    end if;
    return new;
end $$;
drop trigger if exists consent_links_new on public.consent_links;
create trigger consent_links_new before insert on public.consent_links
    for each row execute function private.consent_links_new();
