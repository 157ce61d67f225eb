/*
 * Writes the method line from the engine records: an error line when parsing failed or the engine
 * reported an error, otherwise a mode prefix, one or two column sections and the closing FINISHED.
 * Each section comes from append_section, which reads the column's values through the slot in
 * colvar's current_column. In a method translation it sets that slot itself before reading.
 * formatted_number_text gives the fixed-width marker-result values; every other number goes
 * through general_number_text.
 */
#include "engine/strings/method_string_builder.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/state/records.h"
#include "engine/strings/number_text.h"

namespace gc {

namespace {

std::string number(double v) {
    return general_number_text(v);
}

// The first set flag wins, in the order shown. With none set the choice is empty and the section
// reads "SOL//SOL_END/", which the parser accepts.
const char* solve_for_choice(const MainState& ms) {
    if (ms.solve_best) return "BEST";
    if (ms.solve_fast) return "FAST";
    if (ms.solve_translate) return "TRANSLATE";
    if (ms.solve_custom) return "CUSTOM";
    return "";
}

// Codes 1 to 4 are the ones the parser stores for PRESSURE, FLOW, LINEAR and PRES_PROG; any other
// code writes nothing.
const char* regulation_entry(std::int32_t mode) {
    switch (mode) {
        case 1:
            return "/REG/PRESSURE/";
        case 2:
            return "/REG/FLOW/";
        case 3:
            return "/REG/LINEAR/";
        case 4:
            return "/REG/PRES_PROG/PRES_PROG_END/";  // no carrier-gas program levels are ever stored
        default:
            return "";
    }
}

const char* gas_entry(std::int32_t gas) {
    switch (gas) {
        case 1:
            return "GAS/HE";
        case 2:
            return "GAS/HY";
        case 3:
            return "GAS/NI";
        case 4:
            return "GAS/AR";
        default:
            return "";
    }
}

// Count of list entries that can be read from an array of kCompounds elements.
long list_length(std::int32_t count) {
    // A negative count gives an empty list; one above kCompounds is cut to kCompounds.
    return std::clamp<long>(count, 0, kCompounds);
}

void append_section(std::string& out, long k, bool input_form) {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    Colvar& cv = r.colvar;
    const OvenPrograms& op = r.oven_programs;
    const bool fc = ms.fc_run != 0;
    const bool mt = ms.mt_mode != 0;

    out += "SC/";
    // Section k describes slot k in a method translation; the flow calculator describes whatever
    // slot the caller set.
    if (mt && !fc) cv.current_column = static_cast<std::int32_t>(k);
    const long c = cv.current_column;
    // A slot outside 1..12 can only come from a caller that never set one: it reads as zeros.
    auto at = [c](const auto& per_slot) { return per_slot.at_or_zero(c); };

    out += "COL/" + std::to_string(c);
    if (input_form) out += '/';

    // Units and the solve choice go only into the first section.
    if (input_form && k == 1) {
        out += "UNITS/PRES/" + std::to_string(fc ? ms.pressure_unit_fc : ms.pressure_unit_mt) + "/UNITS_END/";
        if (mt && !fc) out += std::string("SOL/") + solve_for_choice(ms) + "/SOL_END/";
    }
    if (input_form) {
        out += "LE/" + number(at(ms.column_length)) + "/DI/" + number(at(ms.inner_diameter)) + "/FI/" +
               number(at(ms.film_thickness)) + "/OUTLET_PR/" + number(at(ms.outlet_pressure)) + "/ATM_PR/" +
               number(at(ms.ambient_pressure));
    }
    if (fc) {
        if (input_form) {
            out += "/INJ_TEMP/" + number(at(ms.injector_temperature)) + "/INJ_VOLUME/" +
                   number(at(ms.liner_volume));
        } else {
            const auto split = at(ms.splitless_time_range);
            const auto optimum = at(ms.optimum_flow_range);
            out += "/INJ_FLOW/" + number(at(ms.liner_flow)) + "/INJ_SPLIT_TIME_RANGE/" + number(split[0]) +
                   "," + number(split[1]) + "/OPT_FLOW_RANGE/" + number(optimum[0]) + "," +
                   number(optimum[1]);
        }
    }
    if (input_form) {
        out += regulation_entry(at(op.regulation_mode));
        out += gas_entry(at(ms.carrier_gas));
    }

    out += "/SETPOINTS";
    const std::int32_t kind = at(ms.setpoint_kind);
    // The input form writes only the set point that matches the column's kind, so the parser reads
    // back just that value; the result form writes all four.
    if (input_form && fc) out += "/TEMP_SET/" + number(at(ms.flow_temperature));
    if (input_form && c == 2 && cv.ramp_set_given)
        out += "/RAMP_SET/" + std::to_string(cv.ramp_set_index) + "/" + number(cv.ramp_set_value);
    if (!input_form || kind == 2) out += "/FL/" + number(at(ms.column_flow));
    if (!input_form || kind == 1) out += "/PR/" + number(at(ms.inlet_pressure_gauge));
    if (!input_form || kind == 3) out += "/LV/" + number(at(ms.average_velocity));
    if (!input_form || kind == 4) out += "/DT/" + number(at(ms.holdup_time));
    out += "/SETPOINTS_END";

    // Oven programs appear for column 1 only in the input form and for every column in the result
    // form. The flow calculator never writes one.
    if (!fc && (!input_form || c == 1)) {
        out += "/TEMP_PROG";
        if (PerSlot<int>::contains(c)) {
            // The level count is capped at kLevels. A ramp goes between levels, never after the
            // last, and holds are turned from seconds into minutes.
            const long levels = std::min<long>(ms.oven_level_count[c], kLevels);
            for (long i = 1; i <= levels; ++i) {
                out += "/TEMP/" + number(op.oven_temperature[c][i]) + "/HOLD/" +
                       number(op.oven_hold_time[c][i] / 60.0);
                if (i < levels) out += "/RAMP/" + number(op.oven_ramp_rate[c][i]);
            }
        }
        out += "/TEMP_PROG_END";
    }

    const RtList& rt = r.rt_list;
    // Exactly the retention times of the list: positions beyond its count may
    // hold values of an earlier, longer list.
    if (input_form && mt && c == 1 && rt.rt_list_count > 0) {
        out += "/RT/";
        const long n = list_length(rt.rt_list_count);
        for (long i = 1; i <= n; ++i) {
            if (i > 1) out += ',';
            out += number(rt.rt_list_value[i] / 60.0);
        }
        out += "/RT_END";
    }

    if (!input_form && mt) {
        const double run = at(ms.run_time);
        // The speed gain divides slot 1's run time by this slot's, so it is 1 in the first
        // section. A run time of zero or below writes 0.
        out += "/RUN_STATS/RUN_TIME/" + number(run / 60.0) + "/SPEED_GAIN/" +
               (run > 0 ? number(ms.run_time[1] / run) : std::string("0")) + "/CAP_FACTOR/" +
               number(at(ms.capacity_factor)) + "/RUN_STATS_END";
    }

    // Marker-result rows go only into the section of column 2, one "time,width,resolution/" row
    // per solute counted in solute_count[1].
    if (!input_form && !fc && rt.rt_list_count > 0 && c == 2) {
        out += "/RW/";
        const long n = list_length(ms.solute_count[1]);
        for (long i = 1; i <= n; ++i) {
            out += formatted_number_text(6, ms.retention_time[2][i] / 60.0) + ",";
            out += formatted_number_text(6, ms.peak_width[2][i] / 60.0) + ",";
            out += formatted_number_text(4, ms.resolution[2][i]) + "/";
        }
        out += "RW_END/";
    }

    out += "/COL_END/";
}

}  // namespace

std::string formatted_number_text(int kind, double value) {
    if (kind == 6) {
        if (value >= 100) return fixed_point_text(value, 6, 2);
        if (value >= 10) return fixed_point_text(value, 6, 3);
        if (value >= 0.1) return fixed_point_text(value, 5, 3);
        return fixed_point_text(value, 6, 4);
    }
    // Any kind other than 6 is formatted as a resolution. A negative value falls to the last
    // branch of its kind.
    if (value >= 100) return fixed_point_text(value, 3, 0);
    if (value >= 10) return fixed_point_text(value, 4, 1);
    return fixed_point_text(value, 4, 2);
}

void build_method_string() {
    EngineRecords& r = records();
    const MainState& ms = r.main_state;
    const ParseWork& pw = r.parse_work;
    const bool input_form = r.colvar.input_string_mode != 0;

    std::string out;
    // A failed parse shows only in the result form, and there it wins over the engine's error
    // code.
    if (pw.parse_valid == 0 && !input_form) {
        out = "ERROR:VALIDATION:DESCRIPTION=" + std::to_string(pw.parse_error_position) +
              " Last valid string segment/or Error string segment " + pw.parse_error_segment.substr(0, 80);
    } else if (ms.error_code != 0) {
        out = "ERROR:INTERNAL:DESCRIPTION=" + std::to_string(ms.error_code);
    } else {
        // Later assignments overwrite earlier ones, so FC beats MT and MT beats OP. With none set
        // the prefix is empty.
        if (ms.op_mode) out = "OP/";
        if (ms.mt_mode) out = "MT/";
        if (ms.fc_run) out = "FC/";
        const long sections = ms.fc_run ? 1 : 2;
        // An OP-only line gets no sections: its whole text is "OP/FINISHED//".
        for (long k = 1; k <= sections; ++k)
            if (ms.fc_run || ms.mt_mode) append_section(out, k, input_form);
        out += "FINISHED//";
    }
    r.colvar.method_string_buffer = std::move(out);
}

}  // namespace gc
