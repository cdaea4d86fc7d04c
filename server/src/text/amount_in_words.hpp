// The amount in words in the Indian numbering system, as bills and receipts print it.
#pragma once

#include <string>

namespace text {

/// Whole rupees in words, sign ignored: "One Lakh Fifty Thousand Seventy Five Rupees Only".
/// A crore count of a thousand or more is spelled in the same system ("Two Thousand Crore").
std::string amount_in_words(double amount);

}  // namespace text
