// Method-string builder: one line of slash-separated text that describes the
// method held in the engine records (the input form, what a run needs) or the
// figures the last run computed (the result form).
//
// Input form of a method translation (columns 1 and 2):
//   MT/SC/COL/1/UNITS/PRES/<unit>/UNITS_END/SOL/<choice>/SOL_END/
//      LE/<m>/DI/<mm>/FI/<µm>/OUTLET_PR/<kPa>/ATM_PR/<kPa>/REG/<regulation>/GAS/<gas>
//      /SETPOINTS/<kind>/<value>/SETPOINTS_END/TEMP_PROG/TEMP/<°C>/HOLD/<min>/RAMP/<°C/min>/...
//      /TEMP_PROG_END
//      [/RT/<min>,<min>,.../RT_END]/COL_END/
//   SC/COL/2/LE/.../SETPOINTS/[RAMP_SET/<ramp>/<°C/min>/]<kind>/<value>/SETPOINTS_END/COL_END/FINISHED//
// Input form of the flow calculator (one section, the slot in `current_column`):
//   FC/SC/COL/5/UNITS/.../ATM_PR/<kPa>/INJ_TEMP/<°C>/INJ_VOLUME/<mL>/REG/.../GAS/...
//      /SETPOINTS/TEMP_SET/<°C>/<kind>/<value>/SETPOINTS_END/COL_END/FINISHED//
// The result form carries all four flow figures of each column, both oven
// programs, the run statistics and the marker-result rows instead.
//
// Numbers are the general number text (15 significant digits, '.' whatever
// the locale, exponent form below 0.00001); hold, retention and run times go
// on the string in minutes while the records hold seconds.
#pragma once

#include <string>

namespace gc {

// Replaces `method_string_buffer` by the line that describes the records:
// the input form when `input_string_mode` is 1, else the result form.
// Instead of the line it writes
//   "ERROR:VALIDATION:DESCRIPTION=<position> Last valid string segment/or Error string segment <segment>"
// for a result form while `parse_valid` is 0, and
//   "ERROR:INTERNAL:DESCRIPTION=<error_code>"
// for either form while `error_code` is not 0.
// A method-translation build sets `current_column` to 1, then 2, and leaves 2;
// a flow-calculator build describes the slot the caller put in `current_column`.
void build_method_string();

// Fixed-point text of one marker-result value, as (width, decimals):
//   kind 6, a time in minutes: from 100 (6, 2), from 10 (6, 3), from 0.1 (5, 3), below (6, 4);
//   kind 4 (and any other kind), a resolution: from 100 (3, 0), from 10 (4, 1), below (4, 2);
// right-aligned with leading blanks, rounded half away from zero
// (12.345 -> "12.345", 0.05 -> "0.0500", 150.2 -> "150.20", 25.04 -> "25.0").
std::string formatted_number_text(int kind, double value);

}  // namespace gc
