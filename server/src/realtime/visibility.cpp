// The batch is a DO block reading its input from a transaction-local setting: a DO block takes
// no parameters, and the input (a table name, rows, tokens' claims) must never become SQL text.
#include "realtime/visibility.hpp"

#include <charconv>

namespace realtime {

namespace {

// These names also appear literally inside batch_block, so both places must change together.
constexpr const char* input_setting = "kavinora.visibility_input";
constexpr const char* answer_setting = "kavinora.visibility_answer";

// Privileges, row security and which policies apply depend on the role only, so they are read
// once. The policies are prepared as one statement over all the rows and executed once per
// subscriber's claims, which auth.uid() and the rules' helper functions read from
// request.jwt.claims; a rule's uncorrelated subqueries then run once per subscriber, not per row.
constexpr const char* batch_block = R"sql(do $batch$
declare
    input jsonb := current_setting('kavinora.visibility_input')::jsonb;
    target regclass := (input ->> 'target')::regclass;
    row_count integer := jsonb_array_length(input -> 'rows');
    rel name;
    nsp name;
    secured boolean;
    permissive text;
    restrictive text;
    shown text;
    answer text[] := '{}';
    claims text;
    check_rows text;
    ignored text;
begin
    if has_table_privilege(target, 'select') then
        select c.relname, n.nspname, c.relrowsecurity into rel, nsp, secured
            from pg_class c join pg_namespace n on n.oid = c.relnamespace where c.oid = target;
        if not secured or (select rolbypassrls from pg_roles where rolname = current_user) then
            select string_agg(k::text, ',') into shown from generate_series(0, row_count - 1) k;
            select array_agg(shown) into answer
                from jsonb_array_elements(input -> 'claims');
        else
            select string_agg('(' || coalesce(qual, 'true') || ')', ' or ')
                       filter (where p.permissive = 'PERMISSIVE'),
                   string_agg('(' || coalesce(qual, 'true') || ')', ' and ')
                       filter (where p.permissive = 'RESTRICTIVE')
                into permissive, restrictive
                from pg_policies p
                where p.schemaname = nsp and p.tablename = rel and p.cmd in ('SELECT', 'ALL')
                  and exists (select from unnest(p.roles) r
                              where case when r = 'public' then true
                                         else pg_has_role(r, 'member') end);
            if permissive is not null then
                if exists (select from pg_prepared_statements
                           where name = 'kavinora_visibility_check') then
                    deallocate kavinora_visibility_check;
                end if;
                -- Planned once for the whole batch; only the claims differ between runs.
                set local plan_cache_mode = force_generic_plan;
                execute format('prepare kavinora_visibility_check(jsonb) as'
                               ' select string_agg((kavinora_at - 1)::text, '','')'
                               ' from jsonb_array_elements($1)'
                               ' with ordinality kavinora_rows (kavinora_row, kavinora_at)'
                               ' cross join lateral jsonb_populate_record(null::%s, kavinora_row)'
                               ' as %I where (%s) and (%s)',
                               target, rel, permissive, coalesce(restrictive, 'true'));
                -- EXECUTE of a prepared statement takes no outer parameters: the rows go in
                -- as a quoted literal, built once.
                check_rows := format('execute kavinora_visibility_check(%L)', input -> 'rows');
                for claims in select jsonb_array_elements_text(input -> 'claims') loop
                    -- An assignment, not PERFORM: plpgsql evaluates it without running a query.
                    ignored := set_config('request.jwt.claims', claims, true);
                    execute check_rows into shown;
                    answer := answer || coalesce(shown, '');
                end loop;
                deallocate kavinora_visibility_check;
            end if;
        end if;
    end if;
    perform set_config('kavinora.visibility_answer',
                       array_to_string(coalesce(answer, '{}'), ';', ''), true);
end
$batch$)sql";

/// The comma-separated indexes in `list` below `count`.
std::vector<std::size_t> indexes(std::string_view list, std::size_t count) {
    // Skips items that are not a whole unsigned decimal (empty items from ",,", signs, letters)
    // and items at or past `count`. Example: "0,x,5,2" with count 3 gives {0, 2}.
    std::vector<std::size_t> out;
    while (!list.empty()) {
        auto comma = list.find(',');
        auto item = list.substr(0, comma);
        std::size_t index = 0;
        auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), index);
        if (ec == std::errc() && end == item.data() + item.size() && index < count) {
            out.push_back(index);
        }
        // When no comma is left, find gives npos, substr(0, npos) has already taken the rest, and
        // clearing `list` ends the loop.
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return out;
}

}  // namespace

// Binds the input as a parameter, so the table name, rows and claims never enter SQL text.
std::vector<db::Statement> visibility_batch(const std::string& target,
                                            const std::vector<nlohmann::json>& rows,
                                            const std::vector<std::string>& claims) {
    // The claims become a JSON array of strings; the block sets each one in turn as
    // request.jwt.claims.
    nlohmann::json input = {{"target", target}, {"rows", rows}, {"claims", claims}};
    // set_config's true makes both settings local to the transaction, so all three statements must
    // run in one transaction. The dump replaces invalid UTF-8 instead of throwing. The final
    // current_setting(..., true) gives null rather than an error if the answer was never set.
    return {
        db::Statement{std::string("select set_config('") + input_setting + "', $1, true)",
                      {input.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)}},
        db::Statement{batch_block, {}},
        db::Statement{std::string("select current_setting('") + answer_setting + "', true)", {}},
    };
}

// An empty answer leaves every list empty. The block returns one when the role lacks SELECT or
// when no SELECT/ALL policy applies to a secured table.
std::vector<std::vector<std::size_t>> visible_rows(std::string_view answer,
                                                   std::size_t subscriber_count,
                                                   std::size_t row_count) {
    // Always holds exactly subscriber_count lists; subscribers without a segment in the answer
    // keep an empty list.
    std::vector<std::vector<std::size_t>> out(subscriber_count);
    // Segments past subscriber_count are never read. Example: "0,1;;1" with 3 subscribers and 2
    // rows gives {0,1}, {}, {1}.
    for (std::size_t i = 0; i < subscriber_count && !answer.empty(); ++i) {
        auto semicolon = answer.find(';');
        out[i] = indexes(answer.substr(0, semicolon), row_count);
        answer =
            semicolon == std::string_view::npos ? std::string_view() : answer.substr(semicolon + 1);
    }
    return out;
}

}  // namespace realtime
