-- API roles, the auth schema (accounts, sessions, refresh tokens, one-time tokens, rate-limit
-- events) and the auth.uid()/auth.role()/auth.jwt() helpers. Every object is created only
-- where absent, so the script also runs on a database that already provides them.

do $roles$
begin
    if not exists (select from pg_roles where rolname = 'anon') then
        create role anon nologin noinherit;
    end if;
    if not exists (select from pg_roles where rolname = 'authenticated') then
        create role authenticated nologin noinherit;
    end if;
    if not exists (select from pg_roles where rolname = 'service_role') then
        create role service_role nologin noinherit bypassrls;
    end if;
    -- The server's login role switches to these with SET LOCAL ROLE.
    if not pg_has_role(current_user, 'anon', 'member') then
        execute format('grant anon to %I', current_user);
    end if;
    if not pg_has_role(current_user, 'authenticated', 'member') then
        execute format('grant authenticated to %I', current_user);
    end if;
    if not pg_has_role(current_user, 'service_role', 'member') then
        execute format('grant service_role to %I', current_user);
    end if;
end
$roles$;

grant usage on schema public to anon, authenticated, service_role;
alter default privileges in schema public
    grant all on tables to anon, authenticated, service_role;
alter default privileges in schema public
    grant all on sequences to anon, authenticated, service_role;
alter default privileges in schema public
    grant execute on functions to anon, authenticated, service_role;

create schema if not exists auth;

do $tables$
begin
    -- Where auth.users already exists, the accounts are managed by someone else: leave them be.
    if to_regclass('auth.users') is not null then
        return;
    end if;

    create table auth.users (
        id uuid primary key default gen_random_uuid(),
        aud text not null default 'authenticated',
        role text not null default 'authenticated',
        email text not null,
        encrypted_password text not null,
        email_confirmed_at timestamptz,
        raw_app_meta_data jsonb not null
            default '{"provider": "email", "providers": ["email"]}'::jsonb,
        raw_user_meta_data jsonb not null default '{}'::jsonb,
        banned_until timestamptz,
        last_sign_in_at timestamptz,
        is_anonymous boolean not null default false,
        created_at timestamptz not null default now(),
        updated_at timestamptz not null default now()
    );
    create unique index users_email_lower_key on auth.users (lower(email));

    create table auth.sessions (
        id uuid primary key default gen_random_uuid(),
        user_id uuid not null references auth.users (id) on delete cascade,
        aal text not null default 'aal1',
        created_at timestamptz not null default now(),
        updated_at timestamptz not null default now(),
        refreshed_at timestamptz
    );
    create index sessions_user_id_idx on auth.sessions (user_id);

    -- Tokens are stored as SHA-256 digests; `revoked` marks a token that was rotated.
    create table auth.refresh_tokens (
        id bigserial primary key,
        token_hash text not null unique,
        user_id uuid not null references auth.users (id) on delete cascade,
        session_id uuid not null references auth.sessions (id) on delete cascade,
        parent_id bigint,
        revoked boolean not null default false,
        created_at timestamptz not null default now(),
        updated_at timestamptz not null default now()
    );
    create index refresh_tokens_session_id_idx on auth.refresh_tokens (session_id);

    -- Single-use links (password recovery), stored as SHA-256 digests.
    create table auth.one_time_tokens (
        id uuid primary key default gen_random_uuid(),
        user_id uuid not null references auth.users (id) on delete cascade,
        token_type text not null,
        token_hash text not null unique,
        relates_to text not null default '',
        created_at timestamptz not null default now()
    );
    create index one_time_tokens_user_idx on auth.one_time_tokens (user_id, token_type);

    -- Events that are rate limited (failed sign-ins by e-mail and by address, recovery mails).
    create table auth.rate_limit_events (
        id bigserial primary key,
        key text not null,
        created_at timestamptz not null default now()
    );
    create index rate_limit_events_key_idx on auth.rate_limit_events (key, created_at);

    grant usage on schema auth to anon, authenticated, service_role;
    revoke all on all tables in schema auth from anon, authenticated;
    grant select, insert, update, delete on all tables in schema auth to service_role;
    grant usage, select on all sequences in schema auth to service_role;
end
$tables$;

do $functions$
begin
    -- The same definitions as the hosted service's, read from the claims the server sets.
    if to_regprocedure('auth.jwt()') is null then
        create function auth.jwt() returns jsonb
            language sql stable
        as $fn$
            select coalesce(
                nullif(current_setting('request.jwt.claim', true), ''),
                nullif(current_setting('request.jwt.claims', true), '')
            )::jsonb
        $fn$;
        grant execute on function auth.jwt() to anon, authenticated, service_role;
    end if;
    if to_regprocedure('auth.uid()') is null then
        create function auth.uid() returns uuid
            language sql stable
        as $fn$
            select coalesce(
                nullif(current_setting('request.jwt.claim.sub', true), ''),
                (nullif(current_setting('request.jwt.claims', true), '')::jsonb ->> 'sub')
            )::uuid
        $fn$;
        grant execute on function auth.uid() to anon, authenticated, service_role;
    end if;
    if to_regprocedure('auth.role()') is null then
        create function auth.role() returns text
            language sql stable
        as $fn$
            select coalesce(
                nullif(current_setting('request.jwt.claim.role', true), ''),
                (nullif(current_setting('request.jwt.claims', true), '')::jsonb ->> 'role')
            )::text
        $fn$;
        grant execute on function auth.role() to anon, authenticated, service_role;
    end if;
end
$functions$;
