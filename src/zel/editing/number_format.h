#pragma once

#include <optional>

#include <wx/string.h>

#include "zel/model/units.h"

namespace zel {

// The punctuation of numbers as the user writes them. The defaults come from the user's locale;
// tests and callers that must not depend on the environment pass their own.
struct NumberPunct {
    wxUniChar decimalPoint = '.';
    // None when the locale does not group digits.
    std::optional<wxUniChar> thousandsSeparator;

    // Read once from the locale of the user's environment; the C conventions when it cannot
    // be loaded.
    static const NumberPunct& user();
};

// Adaptive: three significant digits for small numbers, no decimals from 100 upward, trailing
// zeros removed ("2", "1.5", "0.012", "1235"). Anything closer to zero than 1e-7 is "0".
wxString formatNumber(double x, const NumberPunct& punct = NumberPunct::user());

// Fixed notation with the given number of decimals.
wxString formatFixed(double x, int decimals, const NumberPunct& punct = NumberPunct::user());

// Values in the units the tables show with a fixed number of decimals; other units fall back to
// formatNumber.
wxString formatAngle(const Angle& a, const NumberPunct& punct = NumberPunct::user());
wxString formatDisplacement(const Length& d, const NumberPunct& punct = NumberPunct::user());
wxString formatVelocity(const Velocity& v, const NumberPunct& punct = NumberPunct::user());
wxString formatAcceleration(const Acceleration& a, const NumberPunct& punct = NumberPunct::user());

// Lenient reading of what a user typed: white space anywhere, repeated signs, the locale's
// thousands separator and either the locale's decimal point or a full stop. Nothing when the
// text is not a number, or the number is too large to be represented.
std::optional<double> parseNumber(const wxString& text,
                                  const NumberPunct& punct = NumberPunct::user());

} // namespace zel
