// Crore, lakh, thousand and the rest, each spelled without "and", as the frontend's rule does.
#include "text/amount_in_words.hpp"

#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "text/decimal.hpp"

namespace text {
namespace {

constexpr std::array<std::string_view, 20> ones = {
    "",         "One",     "Two",     "Three",     "Four",     "Five",    "Six",
    "Seven",    "Eight",   "Nine",    "Ten",       "Eleven",   "Twelve",  "Thirteen",
    "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
constexpr std::array<std::string_view, 10> tens = {"",      "",      "Twenty",  "Thirty", "Forty",
                                                   "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

/// Words for 1 to 999: "Seven Hundred Eighty Nine".
std::string spell_group(int n) {
    std::string words;
    if (n >= 100) {
        words = std::string(ones[n / 100]) + " Hundred";
    }
    const int rest = n % 100;
    std::string tail;
    if (rest >= 20) {
        tail = tens[rest / 10];
        if (rest % 10 != 0) {
            tail += " " + std::string(ones[rest % 10]);
        }
    } else if (rest > 0) {
        tail = ones[rest];
    }
    if (!words.empty() && !tail.empty()) {
        words += ' ';
    }
    return words + tail;
}

/// The number in a slice of the digits ("0" when empty).
int group_value(std::string_view digits) {
    int value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

/// Words for a whole number written as decimal digits without leading zeros.
std::string spell_digits(const std::string& digits) {
    const std::string crore = digits.size() > 7 ? digits.substr(0, digits.size() - 7) : "";
    const std::string padded = std::string(digits.size() < 7 ? 7 - digits.size() : 0, '0') + digits;
    const std::string_view view = padded;
    std::vector<std::string> pieces;
    if (!crore.empty()) {
        pieces.push_back(
            (crore.size() > 3 ? spell_digits(crore) : spell_group(group_value(crore))) + " Crore");
    }
    const std::array<std::pair<std::string_view, std::string_view>, 3> groups = {{
        {view.substr(view.size() - 7, 2), " Lakh"},
        {view.substr(view.size() - 5, 2), " Thousand"},
        {view.substr(view.size() - 3, 3), ""},
    }};
    for (const auto& [slice, suffix] : groups) {
        if (const int value = group_value(slice); value > 0) {
            pieces.push_back(spell_group(value) + std::string(suffix));
        }
    }
    std::string words;
    for (const auto& piece : pieces) {
        words += (words.empty() ? "" : " ") + piece;
    }
    return words;
}

}  // namespace

std::string amount_in_words(double amount) {
    const double whole = std::fabs(round_half_away(amount, 0));
    if (whole == 0) {
        return "Zero Rupees Only";
    }
    return spell_digits(whole_digits(whole)) + " Rupees Only";
}

}  // namespace text
