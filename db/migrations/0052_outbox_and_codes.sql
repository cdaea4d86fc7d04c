-- The local outbox every message goes to when no outside provider is configured, and the
-- one-time codes the local WhatsApp widget sends. Both live in the private schema: codes and
-- reset links must never be readable by clients.

create table if not exists private.outbox (
    id bigint generated always as identity primary key,
    channel text not null check (channel in ('email', 'whatsapp')),
    recipient text not null,
    subject text,      -- e-mail subject
    template text,     -- WhatsApp template name
    variables jsonb not null default '{}'::jsonb,
    body text,
    created_at timestamptz not null default clock_timestamp()
);

create index if not exists outbox_recipient_idx on private.outbox (recipient, id desc);

-- One code sent to a phone: only its digest is kept; `caller` is the address that asked.
create table if not exists private.otp_requests (
    id uuid primary key default gen_random_uuid(),
    phone text not null,
    code_hash text not null,
    caller text not null,
    attempts integer not null default 0,
    created_at timestamptz not null default now(),
    expires_at timestamptz not null,
    verified_at timestamptz,
    redeemed_at timestamptz
);

create index if not exists otp_requests_phone_idx on private.otp_requests (phone, created_at);
create index if not exists otp_requests_caller_idx on private.otp_requests (caller, created_at);

revoke all on private.outbox, private.otp_requests from public, anon, authenticated;
grant select, insert on private.outbox to service_role;
grant select, insert, update on private.otp_requests to service_role;

-- Creates a six-digit code for a phone, valid ten minutes. At most five codes per phone and
-- thirty per caller in fifteen minutes; beyond that the call fails with hint 'otp_rate_limited'.
create or replace function private.otp_issue(p_phone text, p_caller text,
                                             out request_id uuid, out code text)
language plpgsql volatile security definer set search_path = public, extensions, pg_temp as $$
begin
    perform pg_advisory_xact_lock(hashtext('otp:' || p_phone));
    if (select count(*) from private.otp_requests
        where phone = p_phone and created_at > now() - interval '15 minutes') >= 5
       or (select count(*) from private.otp_requests
           where caller = p_caller and created_at > now() - interval '15 minutes') >= 30 then
        raise exception 'Too many codes requested. Try again in a few minutes.'
            using errcode = 'P0001', hint = 'otp_rate_limited';
    end if;
    -- 2^32 is not a multiple of 10^6; the bias this leaves is below one in four thousand.
    code := lpad(((('x' || encode(gen_random_bytes(4), 'hex'))::bit(32)::bigint) % 1000000)::text,
                 6, '0');
    insert into private.otp_requests (phone, code_hash, caller, expires_at)
    values (p_phone, encode(digest(code, 'sha256'), 'hex'), p_caller, now() + interval '10 minutes')
    returning id into request_id;
end $$;

-- Checks a code. Answers 'verified' with the phone, or 'incorrect', 'locked' (five wrong tries),
-- 'expired', 'used' or 'unknown'. A wrong try is counted even though the caller sees a failure.
create or replace function private.otp_check(p_request uuid, p_code text,
                                             out status text, out phone text)
language plpgsql volatile security definer set search_path = public, extensions, pg_temp as $$
declare
    v private.otp_requests;
begin
    select * into v from private.otp_requests where id = p_request for update;
    if not found then
        status := 'unknown';
    elsif v.verified_at is not null then
        status := 'used';
    elsif v.attempts >= 5 then
        status := 'locked';
    elsif v.expires_at <= now() then
        status := 'expired';
    elsif v.code_hash <> encode(digest(coalesce(p_code, ''), 'sha256'), 'hex') then
        update private.otp_requests set attempts = attempts + 1 where id = p_request;
        status := 'incorrect';
    else
        update private.otp_requests set verified_at = now() where id = p_request;
        status := 'verified';
        phone := v.phone;
    end if;
end $$;

-- Records that `p_user` proved control of `p_phone` for `p_purpose`, keyed by the digest of the
-- provider's token. A token is recorded once: a second call answers false. With a local request id
-- the request must have been verified in the last ten minutes and not redeemed before.
create or replace function private.record_phone_verification(
    p_token_hash text, p_user uuid, p_phone text, p_purpose text, p_request uuid)
returns boolean
language plpgsql volatile security definer set search_path = public, extensions, pg_temp as $$
declare
    v_count integer;
begin
    if p_request is not null then
        update private.otp_requests set redeemed_at = now()
        where id = p_request and phone = p_phone and redeemed_at is null
          and verified_at > now() - interval '10 minutes';
        if not found then
            return false;
        end if;
    end if;
    insert into private.otp_verifications (token_hash, user_id, phone, purpose, expires_at)
    values (p_token_hash, p_user, p_phone, p_purpose, now() + interval '10 minutes')
    on conflict (token_hash) do nothing;
    get diagnostics v_count = row_count;
    return v_count = 1;
end $$;

revoke execute on function private.otp_issue(text, text), private.otp_check(uuid, text),
    private.record_phone_verification(text, uuid, text, text, uuid) from public;
grant execute on function private.otp_issue(text, text), private.otp_check(uuid, text),
    private.record_phone_verification(text, uuid, text, text, uuid) to service_role;
