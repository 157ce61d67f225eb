// Number texts of the window's fields: the display's general and fixed-point
// forms, and the length and inner-diameter texts, always with '.'.
#pragma once

#include <string>

#include "engine/strings/number_text.h"

namespace gc::ui {

// The general number text (up to 15 significant digits, no trailing zeros).
std::string general(double v);

// The fixed-point text of width `width` with `decimals` decimals, without its
// leading and trailing blanks.
template <typename Float>
std::string fixed_trim(Float v, int width, int decimals) {
    return trimmed(fixed_point_text(v, width, decimals));
}

// figure_text without its leading and trailing blanks.
template <typename Float>
std::string figure_trim(Float v, int width, int decimals) {
    return trimmed(figure_text(v, width, decimals));
}

// Below 1 m the length shows every digit; from 1 m on two decimals.
std::string length_text(double v);

// Inner diameter: two decimals when that text stands for exactly the stored
// value (0.25, 0.50), otherwise every digit (0.1, 0.32, 0.125).
std::string diameter_text(double v);

}  // namespace gc::ui
