// The parse stage's entry: route, method, query parameters, headers and body to an ApiRequest.
#include <charconv>
#include <string>

#include "rest/parse/parse.hpp"
#include "rest/parse/query_string.hpp"
#include "rest/parse/syntax_error.hpp"

namespace rest::parse {
namespace {

// Every accepted path must start with this prefix, both slashes included.
constexpr std::string_view prefix = "/rest/v1/";

core::Error invalid_path() {
    return core::make_error(core::Errc::not_found, "PGRST125",
                            "Invalid path specified in request URL");
}

// Fills rpc, target, head and action from the path and method. For example,
// "/rest/v1/rpc/add%20one/" decodes to "rpc/add one/", loses the trailing slash and then the
// "rpc/" prefix, which leaves target "add one" with rpc set.
core::Result<void> read_target(const http::Request& request, ApiRequest& out) {
    if (!request.path.starts_with(prefix)) {
        return invalid_path();
    }
    // Decoding runs before the slash check, so an encoded "%2F" inside a name becomes a slash and
    // makes the path invalid.
    auto path = percent_decode(std::string_view(request.path).substr(prefix.size()));
    if (!path) {
        return path.error();
    }
    std::string_view rest = *path;
    if (rest.ends_with("/")) {
        rest.remove_suffix(1);
    }
    if (rest.starts_with("rpc/")) {
        out.rpc = true;
        rest.remove_prefix(4);
    }
    // Only one segment may follow the optional "rpc/". Both "a/b" and an empty name give PGRST125.
    if (rest.empty() || rest.find('/') != std::string_view::npos) {
        return invalid_path();
    }
    out.target = std::string(rest);

    const std::string& m = request.method;
    out.head = m == "HEAD";
    // HEAD maps the same way as GET and only sets head as well. PATCH and DELETE are refused on
    // rpc paths and fall through to the error.
    if (m == "GET" || m == "HEAD") {
        out.action = out.rpc ? Action::call : Action::read;
    } else if (m == "POST") {
        out.action = out.rpc ? Action::call : Action::insert;
    } else if (m == "PATCH" && !out.rpc) {
        out.action = Action::update;
    } else if (m == "DELETE" && !out.rpc) {
        out.action = Action::remove;
    } else {
        // The method echoed back in the message is cut to 20 characters.
        return core::make_error(core::Errc::method_not_allowed, "PGRST117",
                                "Unsupported HTTP method: " + m.substr(0, 20));
    }
    return {};
}

// Returns the scope whose embed path matches exactly, appending a new one if none does. The root
// scope has the empty path and is created before any parameter is read, so it is found here. The
// returned reference is valid only until the next append to out.scopes.
Scope& scope_for(ApiRequest& out, std::vector<std::string> path) {
    for (auto& scope : out.scopes) {
        if (scope.path == path) {
            return scope;
        }
    }
    out.scopes.emplace_back();
    out.scopes.back().path = std::move(path);
    return out.scopes.back();
}

// from_chars accepts a leading minus, so n < 0 rejects "-1". The end check rejects trailing text
// such as "10x", and an empty value or an overflow fails through ec.
core::Result<std::int64_t> read_count(std::string_view what, std::string_view text) {
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc{} || end != text.data() + text.size() || n < 0) {
        return syntax_error(what, text, "expected a non-negative integer");
    }
    return n;
}

// One query parameter. Keys may carry an embed path: `patients.order`, `appointments.or`.
core::Result<void> read_param(QueryParam& p, ApiRequest& out) {
    // select and the two column lists apply to the whole request and take no embed path. Repeating
    // one of them replaces the earlier value.
    if (p.key == "select") {
        auto items = parse_select(p.value);
        if (!items) {
            return items.error();
        }
        out.select = std::move(*items);
        out.select_given = true;
        return {};
    }
    if (p.key == "on_conflict" || p.key == "columns") {
        auto names = parse_column_list(p.value);
        if (!names) {
            return names.error();
        }
        (p.key == "columns" ? out.columns : out.on_conflict) = std::move(*names);
        return {};
    }
    std::vector<std::string> path;
    std::string_view key = p.key;
    // Every dotted segment before the last goes into the path: "patients.appointments.order" gives
    // path [patients, appointments] and key "order".
    for (std::size_t dot; (dot = key.find('.')) != std::string_view::npos;) {
        path.emplace_back(key.substr(0, dot));
        key.remove_prefix(dot + 1);
    }
    // "a.not.or" is a negated or on scope [a]. "not" is dropped from the path here and restored
    // below as a "not." prefix for parse_logic.
    const bool negated_logic =
        !path.empty() && path.back() == "not" && (key == "or" || key == "and");
    if (negated_logic) {
        path.pop_back();
    }
    const bool modifier =
        key == "order" || key == "limit" || key == "offset" || key == "or" || key == "and";
    // A GET or HEAD call takes its arguments from the query; the function tells them apart.
    if (out.action == Action::call && out.payload.shape == Payload::Shape::none && !modifier &&
        path.empty()) {
        // The shape is none only because read_body has already run. A POST call always has at
        // least an object payload, since an empty body becomes "{}", so its query keys become root
        // filters rather than arguments.
        out.call_params.emplace_back(std::move(p.key), std::move(p.value));
        return {};
    }
    Scope& scope = scope_for(out, std::move(path));
    // A repeated order, limit or offset in the same scope replaces the earlier value, while
    // filters accumulate.
    if (key == "order") {
        auto terms = parse_order(p.value);
        if (!terms) {
            return terms.error();
        }
        scope.order = std::move(*terms);
    } else if (key == "limit" || key == "offset") {
        auto n = read_count(key == "limit" ? "limit parameter" : "offset parameter", p.value);
        if (!n) {
            return n.error();
        }
        if (key == "limit") {
            scope.limit = *n;
        } else {
            scope.offset = *n;
        }
    } else {
        // A negated logic key is handed over as "not.or" or "not.and" so that parse_logic sees the
        // negation.
        auto f =
            key == "or" || key == "and"
                ? parse_logic(negated_logic ? "not." + std::string(key) : std::string(key), p.value)
                : parse_filter(key, p.value);
        if (!f) {
            return f.error();
        }
        scope.filters.push_back(std::move(*f));
    }
    return {};
}

// Only insert, update and POST calls read a body. GET calls, reads and deletes ignore any body
// sent.
core::Result<void> read_body(const http::Request& request, ApiRequest& out) {
    const bool takes_body = out.action == Action::insert || out.action == Action::update ||
                            (out.action == Action::call && request.method == "POST");
    if (!takes_body) {
        return {};
    }
    // A missing Content-Type is accepted. A present one only has to contain "json" somewhere, so
    // "application/json" passes.
    if (auto type = request.header("content-type");
        type && type->find("json") == std::string_view::npos) {
        return core::make_error(
            core::Errc::unsupported_media, "PGRST102",
            "Content-Type not acceptable: " + std::string(type->substr(0, 100)));
    }
    // A POST call whose body is empty or whitespace is parsed as "{}", which means a call with no
    // arguments.
    const bool empty_call = out.action == Action::call &&
                            request.body.find_first_not_of(" \t\r\n") == std::string::npos;
    auto payload = parse_payload(empty_call ? std::string("{}") : request.body);
    if (!payload) {
        return payload.error();
    }
    // Update and call need a single object; only insert may take an array of objects.
    if (out.action != Action::insert && payload->shape != Payload::Shape::object) {
        return core::make_error(core::Errc::bad_request, "PGRST102", "Empty or invalid json",
                                "The body must be a JSON object");
    }
    out.payload = std::move(*payload);
    return {};
}

}  // namespace

// The order of steps matters. The target comes first because the body and the parameters depend on
// action, the body comes before the parameters because of the call-argument rule, and headers come
// last.
core::Result<ApiRequest> parse_request(const http::Request& request) {
    ApiRequest out;
    // The root scope, with an empty path, always sits at index 0.
    out.scopes.emplace_back();
    if (auto r = read_target(request, out); !r) {
        return r.error();
    }
    if (auto r = read_body(request, out); !r) {
        return r.error();
    }
    auto params = split_query(request.query);
    if (!params) {
        return params.error();
    }
    // The count is taken after all parameters are read. Each query-string call argument also
    // counts as one condition toward max_conditions.
    std::size_t conditions = 0;
    for (auto& p : *params) {
        if (auto r = read_param(p, out); !r) {
            return r.error();
        }
    }
    for (const auto& scope : out.scopes) {
        for (const auto& f : scope.filters) {
            conditions += condition_count(f);
        }
    }
    if (conditions + out.call_params.size() > max_conditions) {
        return core::make_error(
            core::Errc::bad_request, "PGRST100", "Too many filters",
            "A request may carry at most " + std::to_string(max_conditions) + " filter conditions");
    }
    if (auto r = parse_headers(request, out); !r) {
        return r.error();
    }
    return out;
}

}  // namespace rest::parse
