#include "engine/strings/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace gc {

namespace {

constexpr int expansion_digits = 18;
constexpr int general_digits = 15;

// The largest 15-digit mantissa of a power 10^308 that names a double.
constexpr std::string_view largest_general_mantissa = "179769313486231";

// A decimal value digits[0].digits[1]digits[2]... x 10^exp10; empty digits
// mean zero.
struct DecimalDigits {
    std::string digits;
    int exp10 = 0;
    bool negative = false;

    bool is_zero() const { return digits.find_first_not_of('0') == std::string::npos; }

    // Digit of the place 10^p, 0 outside the digits held.
    char digit_at_place(int p) const {
        const long i = static_cast<long>(exp10) - p;
        if (i < 0 || i >= static_cast<long>(digits.size())) return '0';
        return digits[static_cast<size_t>(i)];
    }
};

// The 18-significant-digit expansion of a finite v (double or long double).
template <typename Float>
DecimalDigits expansion_of(Float v) {
    DecimalDigits d;
    d.negative = std::signbit(v);
    if (v == 0) return d;
    char buf[48];
    // "d.ddddddddddddddddde-xxx": 17 digits after the point give 18 significant digits.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific,
                                 expansion_digits - 1);
    const std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
    const size_t e = text.find('e');
    d.digits.push_back(text[0]);
    d.digits.append(text.substr(2, e - 2));
    std::string_view exp_text = text.substr(e + 1);
    if (!exp_text.empty() && exp_text.front() == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), d.exp10);
    return d;
}

// Keeps the first `keep` significant digits, rounding half away from zero on
// the digits dropped. keep <= 0 rounds at a place above the leading digit.
void round_half_away(DecimalDigits& d, long keep) {
    if (d.is_zero()) {
        d.digits.clear();
        return;
    }
    if (keep >= static_cast<long>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (!up) return;
    long i = keep - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
        d.digits[static_cast<size_t>(i)] = '0';
        --i;
    }
    if (i >= 0) {
        ++d.digits[static_cast<size_t>(i)];
    } else {
        // All digits carried (or keep was 0): one unit of the next place up.
        d.digits.insert(d.digits.begin(), '1');
        ++d.exp10;
    }
}

std::string general_text(double v, int lowest_fixed_exp10) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
    DecimalDigits d = expansion_of(v);
    const DecimalDigits exact = d;
    round_half_away(d, general_digits);
    // The largest doubles would round up to a text beyond every double, which
    // reads back as no number: they are cut to 15 digits instead.
    if (d.exp10 > 308 || (d.exp10 == 308 && d.digits > largest_general_mantissa)) {
        d = exact;
        d.digits.resize(general_digits);
    }
    if (d.is_zero()) return "0";
    d.digits.erase(d.digits.find_last_not_of('0') + 1);

    std::string out = d.negative ? "-" : "";
    if (d.exp10 < lowest_fixed_exp10 || d.exp10 >= general_digits) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        out += 'E';
        out += std::to_string(d.exp10);
        return out;
    }
    if (d.exp10 < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-d.exp10 - 1), '0');
        out += d.digits;
        return out;
    }
    for (int p = d.exp10; p >= 0; --p) out += d.digit_at_place(p);
    const size_t integer_digits = static_cast<size_t>(d.exp10) + 1;
    if (d.digits.size() > integer_digits) {
        out += '.';
        out.append(d.digits, integer_digits);
    }
    return out;
}

std::string right_aligned(std::string text, int width) {
    if (width > 0 && text.size() < static_cast<size_t>(width))
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

template <typename Float>
std::string fixed_text(Float v, int width, int decimals) {
    if (std::isnan(v)) return right_aligned("Nan", width);
    if (std::isinf(v)) return right_aligned(v < 0 ? "-Inf" : "+Inf", width);
    if (decimals < 0) decimals = 0;

    DecimalDigits d = expansion_of(v);
    // Significant digits down to the place 10^-decimals.
    round_half_away(d, static_cast<long>(d.exp10) + decimals + 1);

    std::string out;
    if (d.negative && !d.is_zero()) out += '-';
    if (d.is_zero() || d.exp10 < 0) {
        out += '0';
    } else {
        for (int p = d.exp10; p >= 0; --p) out += d.digit_at_place(p);
    }
    if (decimals > 0) {
        out += '.';
        for (int j = 1; j <= decimals; ++j) out += d.digit_at_place(-j);
    }
    return right_aligned(std::move(out), width);
}

template <typename Float>
std::string figure(Float v, int width, int decimals) {
    if (std::isfinite(v) && std::fabs(v) >= 1e15L) return general_number_text_display(static_cast<double>(v));
    return fixed_text(v, width, decimals);
}

}  // namespace

std::string general_number_text(double v) { return general_text(v, -5); }

std::string general_number_text_display(double v) { return general_text(v, -4); }

std::string fixed_point_text(double v, int width, int decimals) { return fixed_text(v, width, decimals); }

std::string fixed_point_text(long double v, int width, int decimals) { return fixed_text(v, width, decimals); }

std::string figure_text(double v, int width, int decimals) { return figure(v, width, decimals); }

std::string figure_text(long double v, int width, int decimals) { return figure(v, width, decimals); }

std::string trimmed(std::string_view s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(' ');
    return std::string(s.substr(first, last - first + 1));
}

std::optional<double> parse_number_text(std::string_view s, TrailingBlanks trailing) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n && s[i] == ' ') ++i;

    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const size_t number_start = i;  // from_chars takes no sign: it is applied below
    long mantissa_digits = 0;
    long first_nonzero_place = 0;  // decimal place of the leading nonzero digit, before the exponent
    bool seen_nonzero = false;
    long integer_digits = 0;
    while (i < n && is_digit(s[i])) {
        if (!seen_nonzero && s[i] != '0') seen_nonzero = true;
        if (seen_nonzero) ++integer_digits;
        ++mantissa_digits;
        ++i;
    }
    if (seen_nonzero) first_nonzero_place = integer_digits - 1;
    if (i < n && s[i] == '.') {
        ++i;
        long place = -1;
        while (i < n && is_digit(s[i])) {
            if (!seen_nonzero && s[i] != '0') {
                seen_nonzero = true;
                first_nonzero_place = place;
            }
            --place;
            ++mantissa_digits;
            ++i;
        }
    }
    if (mantissa_digits == 0) return std::nullopt;

    long exponent = 0;
    if (i < n && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        bool exp_negative = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) {
            exp_negative = s[i] == '-';
            ++i;
        }
        const size_t exp_start = i;
        while (i < n && is_digit(s[i])) {
            // Saturates far beyond any double's range; only the sign of the result matters then.
            if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
            ++i;
        }
        if (i == exp_start) return std::nullopt;
        if (exp_negative) exponent = -exponent;
    }
    const size_t number_end = i;

    if (trailing == TrailingBlanks::allowed)
        while (i < n && s[i] == ' ') ++i;
    if (i != n) return std::nullopt;

    double value = 0.0;
    const auto r = std::from_chars(s.data() + number_start, s.data() + number_end, value,
                                   std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        if (!seen_nonzero || first_nonzero_place + exponent < 0) {
            value = 0.0;  // below the smallest double: the nearest double is zero
        } else {
            return std::nullopt;  // beyond the largest double
        }
    } else if (r.ec != std::errc() || r.ptr != s.data() + number_end) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace gc
