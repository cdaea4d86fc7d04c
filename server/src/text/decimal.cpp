// Rounding that judges halves on the decimal a person typed, not on its binary neighbour.
#include "text/decimal.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace text {
namespace {

/// Past this magnitude a double has no fraction worth cleaning.
constexpr double exact_beyond = 1e15;
/// 2^53: from here on every double is a whole number.
constexpr double whole_beyond = 9007199254740992.0;

/// Drops binary noise past 15 significant digits, the way the frontend's rules do.
double drop_noise(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= exact_beyond) {
        return value;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return std::strtod(buffer, nullptr);
}

}  // namespace

double round_half_away(double value, int decimals) {
    if (!std::isfinite(value)) {
        return 0;
    }
    const double scale = std::pow(10.0, decimals);
    const double scaled = std::fabs(value) * scale;
    if (scaled >= whole_beyond) {
        return value;
    }
    const double rounded = std::round(drop_noise(scaled)) / scale;
    return value < 0 && rounded != 0 ? -rounded : rounded;
}

std::string whole_digits(double value) {
    if (!std::isfinite(value)) {
        return "0";
    }
    // glibc prints the exact value of a double, so "%.0f" of a whole number is its digits.
    const double whole = std::trunc(std::fabs(value));
    const int size = std::snprintf(nullptr, 0, "%.0f", whole);
    std::string digits(static_cast<std::size_t>(size), '\0');
    std::snprintf(digits.data(), digits.size() + 1, "%.0f", whole);
    return digits;
}

}  // namespace text
