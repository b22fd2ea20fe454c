/*
 * Formats numbers for the user with the locale's decimal point and parses them back. All rounding
 * works on decimal text. positionalDigits gives the shortest fixed text of |x|, roundedFixed
 * rounds it half away from zero, and withDecimalPoint swaps in the locale's mark. formatNumber
 * picks its decimals from the magnitude and trims trailing zeros, while the unit formatters give
 * each unit a fixed number of decimals. parseNumber collects digits through a small state machine
 * and converts them once; the locale's marks are read once and kept.
 */
#include "zel/editing/number_format.h"

#include <charconv>
#include <cmath>
#include <locale>
#include <string>

namespace zel {

namespace {

// The shortest text that reads back as |x|, in plain positional notation.
std::string positionalDigits(double x) {
    // The buffer is sized for any double in fixed form: the largest double has 309 integer digits,
    // and the smallest positive one is about 325 characters.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

// Rounds the decimal text of x to the given number of decimals, halves away from zero. Working on
// the shortest decimal text rounds what the user would read: 2.675 becomes 2.68 although the
// nearest double lies a hair below.
std::string roundedFixed(double x, int decimals) {
    // Infinities and NaN are spelled out and never go through digit rounding.
    if (!std::isfinite(x))
        return std::isnan(x) ? "nan" : (x < 0 ? "-inf" : "inf");
    const std::string text = positionalDigits(x);
    const std::size_t dot = text.find('.');
    std::string intPart = text.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    const std::size_t p = static_cast<std::size_t>(std::max(0, decimals));
    bool roundUp = false;
    // Only the first dropped digit decides. With one decimal, "0.125" keeps "1" and does not round
    // up, because the dropped digit is "2".
    if (frac.size() > p) {
        roundUp = frac[p] >= '5';
        frac.resize(p);
    } else {
        frac.append(p - frac.size(), '0');
    }
    // The integer and fraction parts are joined so a carry can run into the integer part. Example:
    // 9.96 to one decimal gives digits "99", which carry to "100", printed as "10.0".
    std::string digits = intPart + frac;
    if (roundUp) {
        std::size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
            if (i == 0)
                digits.insert(digits.begin(), '1');
        }
    }
    // Appended piece by piece: GCC 12 at -O3 takes `"." + digits.substr(...)` for an overlapping
    // copy and warns (-Wrestrict) although nothing overlaps.
    std::string out(digits, 0, digits.size() - p);
    if (p > 0) {
        out += '.';
        out.append(digits, digits.size() - p, p);
    }
    // A negative value that rounds to all zeros loses its sign, so -0.004 to two decimals reads
    // "0.00".
    const bool allZero = digits.find_first_not_of('0') == std::string::npos;
    if (x < 0 && !allZero)
        out.insert(out.begin(), '-');
    return out;
}

wxString withDecimalPoint(const std::string& s, const NumberPunct& punct) {
    wxString out;
    out.reserve(s.size());
    for (char c : s)
        out += c == '.' ? punct.decimalPoint : wxUniChar(c);
    return out;
}

// std::locale("") is the user's locale from the environment. Its wide numpunct facet supplies the
// marks. A separator equal to the decimal point is refused, since the two could not be told apart.
NumberPunct readUserPunct() {
    NumberPunct punct;
    try {
        const std::locale loc("");
        const auto& np = std::use_facet<std::numpunct<wchar_t>>(loc);
        punct.decimalPoint = wxUniChar(np.decimal_point());
        const std::string grouping = np.grouping();
        const wchar_t sep = np.thousands_sep();
        // A locale that does not group digits has no separator to skip, whatever it names.
        if (!grouping.empty() && grouping[0] > 0 && sep != L'\0' && sep != np.decimal_point())
            punct.thousandsSeparator = wxUniChar(sep);
    } catch (const std::exception&) {
        // The environment names a locale that is not installed: the C conventions apply.
    }
    return punct;
}

int digitValue(wxUniChar c) {
    return c >= '0' && c <= '9' ? static_cast<int>(c.GetValue() - '0') : -1;
}

} // namespace

// Read once, at the first call; later changes to the environment's locale are not seen.
const NumberPunct& NumberPunct::user() {
    static const NumberPunct punct = readUserPunct();
    return punct;
}

// Values within 1e-7 of zero print as "0". Otherwise decimals = max(0, 2 - trunc(log10|x|)).
// Examples: 12.345 gets 1 decimal, "12.3"; 0.5 gets 2, "0.50", trimmed to "0.5"; 1234.5 gets 0,
// "1235".
wxString formatNumber(double x, const NumberPunct& punct) {
    if (x > -1e-7 && x < 1e-7)
        return "0";
    const int t = static_cast<int>(std::trunc(std::log10(std::fabs(x))));
    const int p = std::max(0, 2 - t);
    std::string s = roundedFixed(x, p);
    // Trimming happens only when there is a point, so "100" keeps its zeros.
    if (s.find('.') != std::string::npos) {
        while (s.size() > 1 && s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    return withDecimalPoint(s, punct);
}

wxString formatFixed(double x, int decimals, const NumberPunct& punct) {
    return withDecimalPoint(roundedFixed(x, decimals), punct);
}

// Each unit has its own decimal count; a value outside the listed cases falls back to
// formatNumber.
wxString formatAngle(const Angle& a, const NumberPunct& punct) {
    switch (a.unit) {
    case AngleUnit::RAD:
        return formatFixed(a.value, 3, punct);
    case AngleUnit::DEG:
        return formatFixed(a.value, 1, punct);
    case AngleUnit::GRAD:
        return formatFixed(a.value, 0, punct);
    }
    return formatNumber(a.value, punct);
}

wxString formatDisplacement(const Length& d, const NumberPunct& punct) {
    switch (d.unit) {
    case LengthUnit::MM:
        return formatFixed(d.value, 3, punct);
    case LengthUnit::UM:
        return formatFixed(d.value, 1, punct);
    case LengthUnit::MILS:
        return formatFixed(d.value, 2, punct);
    default:
        // Length units other than these three, such as metres, use the magnitude-based format.
        return formatNumber(d.value, punct);
    }
}

wxString formatVelocity(const Velocity& v, const NumberPunct& punct) {
    switch (v.unit) {
    case VelocityUnit::M_S:
        return formatFixed(v.value, 5, punct);
    case VelocityUnit::MM_S:
        return formatFixed(v.value, 2, punct);
    case VelocityUnit::IPS:
        return formatFixed(v.value, 3, punct);
    }
    return formatNumber(v.value, punct);
}

wxString formatAcceleration(const Acceleration& a, const NumberPunct& punct) {
    switch (a.unit) {
    case AccelerationUnit::M_S2:
        return formatFixed(a.value, 1, punct);
    case AccelerationUnit::G:
        return formatFixed(a.value, 2, punct);
    case AccelerationUnit::MM_S2:
    case AccelerationUnit::INCH_S2:
        return formatFixed(a.value, 0, punct);
    }
    return formatNumber(a.value, punct);
}

// Spaces, tabs and line breaks are dropped anywhere in the text, so "1 234" reads as 1234 even in
// a locale without a grouping separator.
std::optional<double> parseNumber(const wxString& text, const NumberPunct& punct) {
    if (text.empty())
        return std::nullopt;
    enum class State { START, INTEGER, FRACTION, EXPONENT_START, EXPONENT };
    State state = State::START;
    bool negative = false;
    bool negativeExp = false;
    // The digits are collected and read once at the end, so 0.3 is the double nearest to 0.3
    // and not the sum 3 * 0.1.
    std::string mantissa;
    long exp = 0;
    long fractionDigits = 0;
    const auto isSeparator = [&](wxUniChar c) {
        return punct.thousandsSeparator && c == *punct.thousandsSeparator;
    };
    for (wxUniChar c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        const int d = digitValue(c);
        switch (state) {
        case State::START:
            if (c == '-' || c == '+') {
                negative = c == '-';
                continue;
            }
            state = State::INTEGER;
            [[fallthrough]];
        // The grouping test comes before the point test. In a locale whose separator is '.', a '.'
        // is therefore skipped as grouping rather than opening the fraction. Otherwise both the
        // locale's point and '.' open it.
        case State::INTEGER:
            if (d >= 0)
                mantissa += static_cast<char>('0' + d);
            else if (c == 'e' || c == 'E')
                state = State::EXPONENT_START;
            else if (isSeparator(c))
                ;
            else if (c == punct.decimalPoint || c == '.')
                state = State::FRACTION;
            else
                return std::nullopt;
            break;
        // A second decimal point fails here, unless it is the grouping separator.
        case State::FRACTION:
            if (d >= 0) {
                mantissa += static_cast<char>('0' + d);
                ++fractionDigits;
            } else if (isSeparator(c)) {
            } else if (c == 'e' || c == 'E') {
                state = State::EXPONENT_START;
            } else {
                return std::nullopt;
            }
            break;
        case State::EXPONENT_START:
            if (c == '-' || c == '+') {
                negativeExp = c == '-';
                continue;
            }
            state = State::EXPONENT;
            [[fallthrough]];
        case State::EXPONENT:
            // Capping the exponent also keeps exp * 10 from overflowing on a long run of digits.
            if (d >= 0)
                exp = std::min(exp * 10 + d, 1000000L); // far beyond any double either way
            else if (!isSeparator(c))
                return std::nullopt;
            break;
        }
    }
    // Text that is only a sign, or that ends right after 'e' or the exponent's sign, is refused.
    if (state == State::START || state == State::EXPONENT_START)
        return std::nullopt;
    // All-zero digits return early with the sign kept, so "-0" gives -0.0 and a huge exponent on
    // zero is never converted.
    if (mantissa.find_first_not_of('0') == std::string::npos)
        return negative ? -0.0 : 0.0;
    // Example: "12.5e3" collects "125" with one fraction digit and exp 3, so scale is 2, and
    // "125e2" reads as 12500.
    const long scale = (negativeExp ? -exp : exp) - fractionDigits;
    const std::string number = mantissa + "e" + std::to_string(scale);
    double result = 0.0;
    const auto r = std::from_chars(number.data(), number.data() + number.size(), result);
    if (r.ec == std::errc::result_out_of_range) {
        // Too small to be told from zero reads as zero; too large would put infinities into
        // the model and fails.
        if (scale < 0)
            return negative ? -0.0 : 0.0;
        return std::nullopt;
    }
    if (r.ec != std::errc() || !std::isfinite(result))
        return std::nullopt;
    return negative ? -result : result;
}

} // namespace zel
