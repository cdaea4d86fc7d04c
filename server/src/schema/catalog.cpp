// Reads the `public` schema from pg_catalog in one query that answers JSON, and decodes it.
#include <nlohmann/json.hpp>

#include "schema/schema.hpp"

namespace schema {
namespace {

// Identity columns get their sequence's nextval as default, so bulk inserts can fill gaps.
constexpr std::string_view query_text = R"SQL(
with cols as (
  select a.attrelid, json_agg(json_build_object(
      'name', a.attname,
      'type', pg_catalog.format_type(a.atttypid, a.atttypmod),
      'nullable', not a.attnotnull,
      'default', case
          when a.attidentity <> '' then pg_catalog.format('nextval(%L::regclass)',
              pg_catalog.pg_get_serial_sequence(a.attrelid::regclass::text, a.attname))
          when a.attgenerated <> '' then null
          else pg_catalog.pg_get_expr(d.adbin, d.adrelid) end,
      'generated', a.attgenerated <> '') order by a.attnum) as columns
  from pg_catalog.pg_attribute a
  left join pg_catalog.pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum
  where a.attnum > 0 and not a.attisdropped
  group by a.attrelid
), rels as (
  select c.oid, c.relname, c.relkind
  from pg_catalog.pg_class c join pg_catalog.pg_namespace n on n.oid = c.relnamespace
  where n.nspname = 'public' and c.relkind in ('r', 'v', 'm', 'f', 'p')
)
select json_build_object(
  'tables', coalesce((select json_agg(json_build_object(
      'name', r.relname,
      'view', r.relkind in ('v', 'm'),
      'columns', coalesce(cols.columns, '[]'),
      'primary_key', coalesce((select json_agg(a.attname order by k.ord)
          from pg_catalog.pg_constraint x
          cross join unnest(x.conkey) with ordinality k(attnum, ord)
          join pg_catalog.pg_attribute a on a.attrelid = x.conrelid and a.attnum = k.attnum
          where x.conrelid = r.oid and x.contype = 'p'), '[]'))
      order by r.relname)
    from rels r left join cols on cols.attrelid = r.oid), '[]'),
  'foreign_keys', coalesce((select json_agg(json_build_object(
      'name', x.conname,
      'table', src.relname,
      'columns', (select json_agg(a.attname order by k.ord)
          from unnest(x.conkey) with ordinality k(attnum, ord)
          join pg_catalog.pg_attribute a on a.attrelid = x.conrelid and a.attnum = k.attnum),
      'ref_table', dst.relname,
      'ref_columns', (select json_agg(a.attname order by k.ord)
          from unnest(x.confkey) with ordinality k(attnum, ord)
          join pg_catalog.pg_attribute a on a.attrelid = x.confrelid and a.attnum = k.attnum))
      order by x.conname)
    from pg_catalog.pg_constraint x
    join rels src on src.oid = x.conrelid
    join rels dst on dst.oid = x.confrelid
    where x.contype = 'f'), '[]'),
  'functions', coalesce((select json_agg(json_build_object(
      'name', p.proname,
      'args', coalesce((select json_agg(json_build_object(
              'name', coalesce(p.proargnames[u.i], ''),
              'type', pg_catalog.format_type(u.t, null),
              'mode', coalesce(p.proargmodes[u.i], 'i')) order by u.i)
          from unnest(coalesce(p.proallargtypes, p.proargtypes::oid[])) with ordinality u(t, i)),
          '[]'),
      'defaults', p.pronargdefaults,
      'return_type', pg_catalog.format_type(p.prorettype, null),
      'returns_set', p.proretset,
      'return_kind', t.typtype,
      'return_columns', cols.columns,
      'volatile', p.provolatile = 'v') order by p.proname, p.oid)
    from pg_catalog.pg_proc p
    join pg_catalog.pg_namespace n on n.oid = p.pronamespace
    join pg_catalog.pg_type t on t.oid = p.prorettype
    left join cols on cols.attrelid = t.typrelid
    where n.nspname = 'public' and p.prokind = 'f'), '[]')
)::text
)SQL";

// The string at `key`, or "" when it is absent or not a string (SQL NULL comes as null).
std::string text_or_empty(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    // A JSON null, a number or a missing key all give "".
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Anything but an array gives no columns, such as the null that return_columns holds when a
// function's return type has no relation. nullable defaults to true and generated to false, and a
// missing name or type throws, to be caught in schema_from_catalog.
std::vector<Column> read_columns(const nlohmann::json& list) {
    std::vector<Column> columns;
    if (!list.is_array()) {
        return columns;
    }
    for (const auto& c : list) {
        columns.push_back(Column{c.at("name"), c.at("type"), c.value("nullable", true),
                                 text_or_empty(c, "default"),
                                 c.value("generated", false)});
    }
    return columns;
}

// Sorts arguments by mode. Modes i, b and v become parameters in order, and o, b and t become
// output columns, so an inout argument (b) is both.
Function read_function(const nlohmann::json& j) {
    Function f;
    f.name = j.at("name");
    f.return_type = j.at("return_type");
    f.is_volatile = j.value("volatile", true);
    std::vector<Column> out_columns;
    for (const auto& a : j.at("args")) {
        const std::string mode = a.at("mode");
        if (mode == "i" || mode == "b" || mode == "v") {
            f.params.push_back(Param{a.at("name"), a.at("type")});
        }
        if (mode == "o" || mode == "b" || mode == "t") {
            Column c;
            c.name = a.at("name");
            c.type = a.at("type");
            out_columns.push_back(std::move(c));
        }
    }
    // pronargdefaults counts trailing input parameters that have defaults, so marking starts from
    // the end: with 3 parameters and 1 default, only the third is marked.
    const int defaults = j.value("defaults", 0);
    // Stops at the parameter count so that a larger defaults value never indexes before the first
    // parameter.
    for (int k = 0; k < defaults && k < static_cast<int>(f.params.size()); ++k) {
        f.params[f.params.size() - 1 - k].has_default = true;
    }
    const bool set = j.value("returns_set", false);
    const std::string kind = j.value("return_kind", "b");
    // A composite return type ("c") takes its relation's columns from the query. Any other type
    // uses the output arguments, which may be empty.
    f.result_columns = kind == "c" ? read_columns(j.value("return_columns", nlohmann::json())) : out_columns;
    // The shape is decided in order: void gives none, known columns give row or rows by
    // returns_set, a bare record also gives row or rows, and everything else is scalar or scalars.
    // For example, setof integer gives scalars.
    if (f.return_type == "void") {
        f.shape = ReturnShape::none;
    } else if (!f.result_columns.empty()) {
        f.shape = set ? ReturnShape::rows : ReturnShape::row;
    } else if (f.return_type == "record") {
        f.shape = set ? ReturnShape::rows : ReturnShape::row;
    } else {
        f.shape = set ? ReturnShape::scalars : ReturnShape::scalar;
    }
    return f;
}

}  // namespace

// Running this text yields one text value, which is the input schema_from_catalog expects.
std::string_view catalog_query() { return query_text; }

// Parsing without exceptions turns malformed text into PGRST002. Missing keys or wrong types
// inside the JSON throw and are caught below as PGRST002 carrying the library's message.
core::Result<Schema> schema_from_catalog(std::string_view text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return core::make_error(core::Errc::internal, "PGRST002", "Unreadable schema catalogue");
    }
    try {
        std::vector<Table> tables;
        for (const auto& t : json.at("tables")) {
            // primary_key keeps constraint column order, and view is true for both plain and
            // materialized views.
            tables.push_back(Table{t.at("name"), t.value("view", false), read_columns(t.value("columns", nlohmann::json())),
                                   t.at("primary_key").get<std::vector<std::string>>()});
        }
        std::vector<ForeignKey> keys;
        for (const auto& k : json.at("foreign_keys")) {
            keys.push_back(ForeignKey{
                k.at("name"), k.at("table"), k.at("columns").get<std::vector<std::string>>(),
                k.at("ref_table"), k.at("ref_columns").get<std::vector<std::string>>()});
        }
        std::vector<Function> functions;
        for (const auto& f : json.at("functions")) {
            functions.push_back(read_function(f));
        }
        // The Schema constructor builds its name index from these tables.
        return Schema(std::move(tables), std::move(keys), std::move(functions));
    } catch (const nlohmann::json::exception& e) {
        // Only reached at start-up or reload, never on a request.
        return core::make_error(core::Errc::internal, "PGRST002",
                                std::string("Unreadable schema catalogue: ") + e.what());
    }
}

}  // namespace schema
