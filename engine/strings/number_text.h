// Number texts that read and write '.' as the decimal separator whatever the
// process locale: the numbers of the method strings, the window's fields and
// the marker-result rows.
//
// Every written text starts from the value's 18-significant-digit decimal
// expansion (the binary double correctly rounded to 18 digits) and rounds that
// expansion half away from zero to the digits shown. The general text and the
// fixed-point text of one value therefore never disagree on a digit, and a
// value whose 18-digit expansion ends exactly on a half rounds away from zero
// even when the binary value lies a hair below it (1000.005 with 2 decimals
// gives 1000.01; 1.005, whose expansion is 1.00499999999999989, gives 1.00).
//
// Nothing here calls printf, strtod or iostreams: only std::to_chars,
// std::from_chars and own code, all independent of the locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gc {

// General number text of a method string: the value rounded to 15
// significant digits, trailing zeros and a trailing '.' dropped, '-' before a
// negative value, no '+', no thousands separator. Fixed notation for
// 0.00001 <= |v| < 10^15 (judged on the rounded value), otherwise the mantissa,
// 'E' and the decimal exponent without '+' or leading zeros:
//   30 -> "30", 101.325 -> "101.325", 0.00001 -> "0.00001", 0.000001 -> "1E-6",
//   1e15 -> "1E15", 1.0/3 -> "0.333333333333333".
// Zero of either sign gives "0". Infinities give "INF" and "-INF", NaN gives
// "NAN"; parse_number_text refuses all three. A finite value always reads
// back: the largest doubles, which would round up beyond every double, are cut
// to 15 digits instead (the largest double gives "1.79769313486231E308").
std::string general_number_text(double v);

// General number text as the window shows it: the same as
// general_number_text except that exponent form already starts below 0.0001
// (0.00005 -> "5E-5", 0.00001 -> "1E-5"; 0.0001 -> "0.0001").
std::string general_number_text_display(double v);

// Fixed-point text: v rounded to `decimals` decimals (half away from zero on
// its 18-digit expansion), '.' before the decimals (none when decimals is 0),
// '-' before a negative value, right-aligned with leading blanks to at least
// `width` characters; a longer text is returned whole.
//   (12.345, 6, 3) -> "12.345", (0.05, 6, 4) -> "0.0500", (0.125, 0, 2) -> "0.13",
//   (150.2, 6, 2) -> "150.20", (1.5, 4, 2) -> "1.50".
// A value that rounds to zero is written without '-' ("0.00" for -0.001).
// Infinities give "+Inf" and "-Inf" and NaN gives "Nan", right-aligned the
// same way. A negative `decimals` counts as 0.
std::string fixed_point_text(double v, int width, int decimals);
// The same for a value formed in extended precision: its own 18-digit
// expansion is rounded, without a detour through double.
std::string fixed_point_text(long double v, int width, int decimals);

// A result figure: the fixed-point text of width `width` with `decimals`
// decimals, but from 1E15 on the display's general text of the value as a
// double ("2.9E302" for a run of 2.9E302 min), which a field shows whole and
// legible where hundreds of digits would not fit at any size. Infinities and
// NaN keep their fixed-point texts.
std::string figure_text(double v, int width, int decimals);
std::string figure_text(long double v, int width, int decimals);

// s without its leading and trailing blanks (' ').
std::string trimmed(std::string_view s);

// Whether blanks may follow the number in parse_number_text.
enum class TrailingBlanks { allowed, refused };

// Reads s as one whole decimal number:
//   blanks* [+|-] digits* ['.' digits*] [(E|e) [+|-] digits+] blanks*
// with at least one digit before the exponent ("5", ".5", "5.", "-1.5",
// "1E-5", "2.5e3"). Leading blanks are always allowed; trailing blanks only
// with TrailingBlanks::allowed (the method-string parser's conversion allows
// them, the input fields' plain conversion does not).
// Returns the double nearest to the text (a magnitude below the smallest
// double gives a zero of the text's sign) or std::nullopt when s is not one
// whole number ("", "-", ".", "1-2", "1.2.3", "1,5", "1 2", "1E") or names
// no finite double ("INF", "NAN", "1E400").
std::optional<double> parse_number_text(std::string_view s,
                                        TrailingBlanks trailing = TrailingBlanks::allowed);

}  // namespace gc
