// Noise-free decimal rounding of doubles and their exact digits, shared by the money texts.
#pragma once

#include <string>

namespace text {

/// Rounds half away from zero to `decimals` places after dropping binary noise past 15
/// significant digits (8.325 → 8.33, 0.1 + 0.2 → 0.3); NaN and infinities count as 0.
double round_half_away(double value, int decimals);

/// The exact decimal digits of the whole part of |value| ("1152921504606846976" for 2^60).
std::string whole_digits(double value);

}  // namespace text
