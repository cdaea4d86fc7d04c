-- Petty cash (kept per branch), vendors (shared by the group) and vendor transactions.

create table if not exists public.petty_cash_entries (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.current_clinic_id()
        references public.clinics (id) on delete cascade,
    kind text not null,
    what_for text,
    category text,
    direction text not null check (direction in ('in', 'out')),
    amount numeric not null check (amount >= 0),
    entry_date date not null default current_date,
    created_at timestamptz not null default now()
);
create index if not exists petty_cash_clinic_idx on public.petty_cash_entries (clinic_id, created_at);

-- Petty cash is written with the root's id but read per branch: rows a client files under its
-- group's root are kept under the branch it is working in, so the box it reads is the one it fills.
create or replace function private.petty_cash_home() returns trigger
language plpgsql as $$
begin
    if private.is_client() and new.clinic_id = private.root_clinic_id() then
        new.clinic_id := private.current_clinic_id();
    end if;
    return new;
end $$;
drop trigger if exists petty_cash_home on public.petty_cash_entries;
create trigger petty_cash_home before insert on public.petty_cash_entries
    for each row execute function private.petty_cash_home();

create table if not exists public.vendors (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.root_clinic_id()
        references public.clinics (id) on delete cascade,
    name text not null,
    category text default 'General',
    contact_person text,
    phone text,
    email text,
    gst_number text,
    address text,
    amount_owed numeric not null default 0,
    created_at timestamptz not null default now()
);
create index if not exists vendors_clinic_idx on public.vendors (clinic_id, created_at desc);
create index if not exists vendors_name_trgm on public.vendors using gin (name gin_trgm_ops);

create table if not exists public.vendor_transactions (
    id uuid primary key default gen_random_uuid(),
    clinic_id uuid not null default private.root_clinic_id()
        references public.clinics (id) on delete cascade,
    vendor_id uuid not null references public.vendors (id) on delete cascade,
    direction text not null check (direction in ('bill', 'payment')),
    amount numeric not null check (amount >= 0),
    description text,
    entry_date date not null default current_date,
    source text default 'manual',
    source_id uuid,
    created_at timestamptz not null default now()
);
create index if not exists vendor_transactions_vendor_idx on public.vendor_transactions (vendor_id, created_at desc);
