// Rupee texts in "en-IN" grouping, digit for digit the same as the frontend's money rules.
#include "text/rupees.hpp"

#include <cmath>

#include "text/decimal.hpp"

namespace text {
namespace {

/// 2^53: past this many paise a double cannot count single paise, so whole rupees are shown.
constexpr double exact_paise_below = 9007199254740992.0;

}  // namespace

std::string group_indian(std::string_view digits) {
    if (digits.size() <= 3) {
        return std::string(digits);
    }
    const std::string_view head = digits.substr(0, digits.size() - 3);
    std::string out;
    for (std::size_t i = 0; i < head.size(); ++i) {
        // A comma before every pair counted from the end of the head.
        if (i > 0 && (head.size() - i) % 2 == 0) {
            out += ',';
        }
        out += head[i];
    }
    out += ',';
    out += digits.substr(digits.size() - 3);
    return out;
}

std::string format_rupees(double amount, Decimals decimals) {
    const double rounded = round_half_away(amount, decimals == Decimals::two ? 2 : 0);
    const double magnitude = std::fabs(rounded);
    std::string figure;
    if (decimals == Decimals::none) {
        figure = group_indian(whole_digits(magnitude));
    } else {
        std::string paise = magnitude * 100 < exact_paise_below
                                ? whole_digits(std::round(magnitude * 100))
                                : whole_digits(magnitude) + "00";
        if (paise.size() < 3) {
            paise.insert(0, 3 - paise.size(), '0');
        }
        figure = group_indian(std::string_view(paise).substr(0, paise.size() - 2)) + "." +
                 paise.substr(paise.size() - 2);
    }
    return (rounded < 0 ? "-₹" : "₹") + figure;
}

}  // namespace text
