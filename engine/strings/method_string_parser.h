// Method-string parser: reads one method string from `method_string_buffer`
// into the engine records.
//
// Grammar (tokens end at "/"; where marked {,} they may also end at ","; a
// number field also ends at a blank; keywords compare exactly, case included):
//
//   line     := mode section* "FINISHED" "/" (anything)
//   mode     := "MT" | "FC" | "WE" | "OP" | "LB" | "MA"
//   section  := ("SC"|"GG"|"DC"|"CC"|"VI") [free-token] "COL" slot{,}
//               [units] [solve]          -- slots 1 and 5 (units also in any flow-calculator section)
//               ["PH" "N"]               -- modes other than MT and FC
//               "LE" number{,} "DI" number{,}
//               -- slots other than 1, 2, 5 end here
//               "FI" number{,} "OUTLET_PR" number{,} "ATM_PR" number{,}
//               ["INJ_TEMP" number "INJ_VOLUME" number]        -- flow calculator
//               ["ROOM_TEMP" number] "REG"{,} regulation{,} [pres-prog] "GAS"{,} gas{,}
//               ["SETPOINTS" entry* "SETPOINTS_END"]            -- when the next character is "S"
//               ( "TEMP_PROG" level* "TEMP_PROG_END" ["INJ" "TEMP" number{,}] list-end
//               | "COL_END" )
//   units    := "UNITS" free-token integer free-token           -- the integer is the pressure unit 0..3
//   solve    := "SOL" choice "SOL_END"                          -- not in flow-calculator strings;
//               choice "BEST"|"FAST"|"TRANSLATE"|"CUSTOM"|"VANDEEMTER"|empty,
//               or in mode WE: "TAR" n "RTV" n "TRES" n "MRES" n
//   entry    := ("PR"|"FL"|"LV"|"DT"|"OP"|"ROOM_TEMP") (values | "N")
//             | "TEMP_SET" number ("PR"|"FL"|"LV"|"DT"|"OP") values
//             | "RAMP_SET" integer number
//   level    := "TEMP" values ["HOLD" values ["RAMP" values]]     -- "PRES" in a pressure program
//   list-end := ("RT" times | "TI" pairs | "NI" pairs) token token | "COL_END" | "FINISHED"
//   values   := number ("," number)*, at most 128
//   number   := digits, "-", "." and "E" (exponent form as the builder writes it), at most 80 characters
//   integer  := digits only
//
// Units on the string: hold and retention times in minutes (stored ×60 as
// seconds); everything else in the unit of its record field.
//
// What is discarded: every double quote (between the first and the second
// quote of a token, "/" and "," belong to the token); token text beyond 80
// characters; all values of a set-point list but the first; the values of all
// levels but the first value of each; pressure-program levels; the two
// tokens after a retention-time list; retention times of 0; list values
// beyond the 300th; everything after "FINISHED", and everything after the
// set points that carry "RAMP_SET" (whose request counts only once those set
// points have ended without error).
// The oven program is stored only from the column-1 section of an MT line.
//
// Order of output: strictly left to right, each value is stored into the
// records as soon as it is read (slot c = the number after "COL", kept in
// `current_column`): mode flags first, then per section the geometry,
// pressures, inlet values, regulation, gas, set point (kind and first value),
// program 1 (level count, temperatures, holds ×60, ramps), the injection
// temperature after it (`injection_temp_entry`) and the
// retention-time list (`rt_list_value` ×60, `rt_list_count`, `solute_count`[1]).
//
// Failure: the parse stops at the first error and leaves every value stored
// before it in the records; `parse_valid` becomes 0. A wrong keyword, a
// refused character, a non-number such as "-", "1-2" or "1.2.3", a number
// field over 80 characters, a 129th level or value, or the end of the text
// before a separator also record `parse_error_position` (1-based: the
// separator that ended the token, one past the refused character, or the
// length + 1 at the end of the text) and `parse_error_segment` (the token or
// field text, at most 80 characters). A value outside its range clears
// `parse_valid` only (it stays stored), except the slot number, the pressure
// unit and the ramp number, which are stored only when inside their ranges.
// No exception leaves the parser.
#pragma once

#include <cstdint>
#include <string>

namespace gc {

// What one parse found, for the caller; the same failure is also in the
// records (`parse_valid`, and for recorded errors the position and segment).
struct MethodStringParseOutcome {
    bool valid = true;
    std::int32_t error_position = 0;  // 1-based character position; 0 when valid
    std::string error_segment;        // the token or number field at fault, at most 80 characters
    std::string reason;               // short English text; empty when valid
    std::string error_field;          // for a value outside its range, the token before it
                                      // (its keyword, such as "FL"); empty otherwise
};

// Parses `method_string_buffer` into the records (see above). Range errors,
// which the records describe by the cleared flag alone, are reported here
// with the position and text of the field as well.
MethodStringParseOutcome parse_method_string();

}  // namespace gc
