#include "ui/display_numbers.h"

#include <algorithm>

#include "engine/state/numerics.h"

namespace gc::ui {
namespace {

// Whether the two-decimal text `text` ("-12.34") read back at extended
// precision gives exactly `v`. The decimal digits form an integer n that is
// exact in a long double, and n / 100 is then the correctly rounded reading.
bool reads_back_exactly(const std::string& text, double v) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    unsigned long long digits = 0;
    int count = 0;
    int decimals = -1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (c < '0' || c > '9') return false;  // "+Inf", "Nan"
        if (++count > 18) return false;
        digits = digits * 10 + static_cast<unsigned>(c - '0');
        if (decimals >= 0) ++decimals;
    }
    if (count == 0 || decimals > 2) return false;
    static constexpr ext kPowers[3] = {1.0L, 10.0L, 100.0L};
    ext value = static_cast<ext>(digits) / kPowers[std::max(decimals, 0)];
    if (negative) value = -value;
    return value == static_cast<ext>(v);
}

}  // namespace

std::string general(double v) {
    return general_number_text_display(v);
}

std::string length_text(double v) {
    return v < 1.0 ? general(v) : fixed_trim(v, 10, 2);
}

std::string diameter_text(double v) {
    const std::string fixed = fixed_trim(v, 10, 2);
    return reads_back_exactly(fixed, v) ? fixed : general(v);
}

}  // namespace gc::ui
