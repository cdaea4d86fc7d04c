// Errors of the parse stage, shaped as the URL grammar's PGRST100 errors.
#pragma once

#include <string>
#include <string_view>

#include "core/error.hpp"

namespace rest::parse {

/// `what` names the parameter kind ("filter", "select parameter", "order"), `text` the input.
inline core::Error syntax_error(std::string_view what, std::string_view text, std::string details) {
    std::string shown(text.substr(0, 200));
    return core::make_error(core::Errc::bad_request, "PGRST100",
                            "\"failed to parse " + std::string(what) + " (" + shown + ")\"",
                            std::move(details));
}

}  // namespace rest::parse
