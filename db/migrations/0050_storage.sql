-- Object storage metadata: buckets, objects with owner and metadata, the path helpers the row
-- rules use, the product's six buckets and default row rules. Tables and helpers are created
-- only where absent, so the script also runs where the hosted storage service provides them.

create schema if not exists storage;
grant usage on schema storage to anon, authenticated, service_role;

do $tables$
begin
    if to_regclass('storage.buckets') is null then
        create table storage.buckets (
            id text primary key,
            name text not null unique,
            owner uuid,
            owner_id text,
            public boolean not null default false,
            file_size_limit bigint,
            allowed_mime_types text[],
            created_at timestamptz not null default now(),
            updated_at timestamptz not null default now()
        );
        alter table storage.buckets enable row level security;
        grant select on storage.buckets to anon, authenticated;
        grant all on storage.buckets to service_role;
    end if;
    if to_regclass('storage.objects') is null then
        create table storage.objects (
            id uuid primary key default gen_random_uuid(),
            bucket_id text not null references storage.buckets (id),
            name text not null,
            owner uuid,
            owner_id text,
            metadata jsonb,
            user_metadata jsonb,
            path_tokens text[] generated always as (string_to_array(name, '/')) stored,
            version text,
            created_at timestamptz not null default now(),
            updated_at timestamptz not null default now(),
            last_accessed_at timestamptz not null default now(),
            constraint objects_bucket_name_key unique (bucket_id, name)
        );
        alter table storage.objects enable row level security;
        grant select, insert, update, delete on storage.objects to anon, authenticated;
        grant all on storage.objects to service_role;
    end if;
end
$tables$;

do $functions$
begin
    -- The same helpers as the hosted service's, for policies over object paths.
    if to_regprocedure('storage.foldername(text)') is null then
        create function storage.foldername(name text) returns text[]
            language sql immutable
        as $fn$
            select (string_to_array(name, '/'))[1:array_length(string_to_array(name, '/'), 1) - 1]
        $fn$;
    end if;
    if to_regprocedure('storage.filename(text)') is null then
        create function storage.filename(name text) returns text
            language sql immutable
        as $fn$
            select (string_to_array(name, '/'))[array_length(string_to_array(name, '/'), 1)]
        $fn$;
    end if;
    if to_regprocedure('storage.extension(text)') is null then
        create function storage.extension(name text) returns text
            language sql immutable
        as $fn$
            select case when storage.filename(name) like '%.%'
                        then reverse(split_part(reverse(storage.filename(name)), '.', 1))
                        else '' end
        $fn$;
    end if;
end
$functions$;
grant execute on all functions in schema storage to anon, authenticated, service_role;

-- Public buckets: screens store public addresses. Limits sit above the screens' own checks
-- (images 6 MB, scans 10 MB, documents 48 MB).
insert into storage.buckets (id, name, public, file_size_limit, allowed_mime_types)
values
    ('clinic-branding', 'clinic-branding', true, 6 * 1024 * 1024,
     array['image/png', 'image/jpeg', 'image/webp', 'image/svg+xml', 'image/gif',
           'image/x-icon', 'image/vnd.microsoft.icon']),
    ('clinic-assets', 'clinic-assets', true, 6 * 1024 * 1024,
     array['image/png', 'image/jpeg', 'image/webp', 'image/gif']),
    ('avatars', 'avatars', true, 6 * 1024 * 1024,
     array['image/png', 'image/jpeg', 'image/webp', 'image/gif']),
    ('xrays', 'xrays', true, 10 * 1024 * 1024,
     array['image/png', 'image/jpeg', 'image/webp', 'application/pdf', 'application/dicom']),
    ('documents', 'documents', true, 48 * 1024 * 1024,
     array['application/pdf', 'image/png', 'image/jpeg', 'image/webp', 'application/msword',
           'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
           'text/plain']),
    ('reports', 'reports', true, 48 * 1024 * 1024,
     array['application/pdf', 'text/csv', 'application/json',
           'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet'])
on conflict (id) do update
    set public = excluded.public,
        file_size_limit = excluded.file_size_limit,
        allowed_mime_types = excluded.allowed_mime_types;

-- Default row rules: signed-in users read and write the screens' buckets and remove what they
-- own; `reports` is written only by server functions running as the service role. Later
-- migrations narrow these by clinic membership, replacing them by name.
drop policy if exists "buckets readable" on storage.buckets;
create policy "buckets readable" on storage.buckets for select using (true);

drop policy if exists "signed-in read" on storage.objects;
create policy "signed-in read" on storage.objects for select to authenticated
    using (bucket_id in ('clinic-branding', 'clinic-assets', 'avatars', 'xrays', 'documents',
                         'reports'));

drop policy if exists "signed-in upload" on storage.objects;
create policy "signed-in upload" on storage.objects for insert to authenticated
    with check (bucket_id in ('clinic-branding', 'clinic-assets', 'avatars', 'xrays',
                              'documents'));

drop policy if exists "signed-in overwrite" on storage.objects;
create policy "signed-in overwrite" on storage.objects for update to authenticated
    using (bucket_id in ('clinic-branding', 'avatars'))
    with check (bucket_id in ('clinic-branding', 'avatars'));

drop policy if exists "owner remove" on storage.objects;
create policy "owner remove" on storage.objects for delete to authenticated
    using (owner = auth.uid());
