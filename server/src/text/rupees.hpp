// Rupee amounts as messages and reports show them: "en-IN" grouping, with or without paise.
#pragma once

#include <string>
#include <string_view>

namespace text {

/// Whether a rupee text shows paise.
enum class Decimals {
    none,  // whole rupees, as cards and lists show them: "₹2,34,567"
    two,   // exactly two decimals, as dialogs and printed documents show them: "₹1,23,456.78"
};

/// "en-IN" digit grouping of a digit string: the last three digits, then pairs (12,34,567).
std::string group_indian(std::string_view digits);

/// The rupee sign and the grouped amount, rounded half away from zero: "₹1,23,456.78", "-₹50".
std::string format_rupees(double amount, Decimals decimals);

}  // namespace text
