// Times the engine for the methods a user edits most, as the window runs them
// on every edit, and for the slowest inputs it can be given: a method file of
// few levels that makes the program translation work hardest, a 128-level
// method file with a requested ramp rate, and the varied method lines of the
// command-line test. Prints the median and the spread of many runs for each.
//
// usage: gc_bench [NAME-PART ...]   runs only the cases whose name contains one
//                                    of the parts (all cases without argument)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/run_engine.h"
#include "engine/session/window_protocol.h"
#include "engine/state/records.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Case {
    const char* name;
    std::function<void()> prepare;  // writes the method into the records once
    int runs;
    // One timed run; `untimed` does what must happen before it outside the clock.
    std::function<void(int)> untimed;
    std::function<void(int)> timed;
};

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void time_case(const Case& c) {
    gc::start_fresh_program(2026);
    c.prepare();
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(c.runs));
    for (int i = 0; i < c.runs; ++i) {
        if (c.untimed) c.untimed(i);
        const auto t0 = Clock::now();
        c.timed(i);
        times.push_back(ms_since(t0));
    }
    std::sort(times.begin(), times.end());
    auto pct = [&](double p) { return times[static_cast<std::size_t>(p * (times.size() - 1))]; };
    std::printf("%-52s runs %5d  median %9.3f ms  min %9.3f  p10 %9.3f  p90 %9.3f  max %9.3f\n", c.name, c.runs,
                pct(0.5), times.front(), pct(0.1), pct(0.9), times.back());
    std::fflush(stdout);
}

// The engine run alone on the records as they stand, as the window's
// recompute makes it.
void engine_run(bool flow_calculator) {
    gc::MainState& ms = gc::records().main_state;
    if (flow_calculator) {
        gc::records().colvar.current_column = 5;
        ms.fc_run = 1;
    } else {
        ms.mt_mode = 1;
        ms.fc_run = 0;
    }
    ms.error_code = 0;
    gc::run_engine();
    gc::reset_screen_records();
}

void four_ramps_to_hydrogen_01mm() {
    gc::EngineRecords& r = gc::records();
    gc::MainState& ms = r.main_state;
    auto& op = r.oven_programs;
    ms.oven_level_count[1] = 5;
    const double temps[] = {35, 100, 180, 250, 320};
    const double holds[] = {120, 60, 0, 120, 300};
    const double rates[] = {5, 10, 4, 15};
    for (int i = 1; i <= 5; ++i) {
        op.oven_temperature[1][i] = temps[i - 1];
        op.oven_hold_time[1][i] = holds[i - 1];
        if (i <= 4) op.oven_ramp_rate[1][i] = rates[i - 1];
    }
    ms.carrier_gas[2] = 2;
    ms.column_length[2] = 10.0;
    ms.inner_diameter[2] = 0.1;
    ms.film_thickness[2] = 0.1;
    gc::get_mt();
}

void requested_ramp_rate() {
    gc::Colvar& cv = gc::records().colvar;
    cv.ramp_set_given = 1;
    cv.ramp_set_index = 1;
    cv.ramp_set_value = 20.0;
    gc::get_mt();
}

std::string number(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", x);
    return text;
}

// Argon 60 m × 0.25 mm × 5 µm at 50 mL/min from −80 °C, ramps of 400 and
// 4000 °C/min, 300 retention times; new column 5 m × 0.1 mm × 5 µm nitrogen
// at constant pressure with a requested rate for ramp 3. Every value lies in
// the window's ranges; argon and the requested rate come from a method file.
std::string slowest_short_method() {
    std::string rt;
    for (int i = 0; i < 300; ++i) {
        if (i > 0) rt += ',';
        rt += number(0.01 + (10.0 - 0.01) * i / 299);
    }
    return "MT/SC/COL/1/UNITS/PRES/0/UNITS_END/SOL/BEST/SOL_END/LE/60/DI/0.25/FI/5/OUTLET_PR/0/"
           "ATM_PR/101.325/REG/FLOW/GAS/AR/SETPOINTS/FL/50/SETPOINTS_END/TEMP_PROG/"
           "TEMP/-80/HOLD/2/RAMP/400/TEMP/120/HOLD/10/RAMP/4000/TEMP/320/HOLD/1/RAMP/4000/"
           "TEMP/340/HOLD/5/RAMP/4000/TEMP/540/HOLD/0.5/TEMP_PROG_END/RT/" +
           rt +
           "/RT_END/COL_END/SC/COL/2/LE/5/DI/0.1/FI/5/OUTLET_PR/0/ATM_PR/101.325/REG/PRESSURE/GAS/NI/"
           "SETPOINTS/RAMP_SET/3/5/PR/50/SETPOINTS_END/COL_END/FINISHED//";
}

// 30 m × 0.25 mm × 0.25 µm, helium 1.4 mL/min, vacuum; 35 to 670 °C in 5 °C
// steps of 1 min holds at 10 °C/min (128 levels); new column 20 m × 0.18 mm ×
// 0.5 µm hydrogen at 1.4 mL/min with 12 °C/min requested for ramp 1.
std::string method_of_128_levels() {
    std::string program;
    for (int level = 1; level <= 128; ++level) {
        program += "TEMP/" + std::to_string(30 + 5 * level) + "/HOLD/1";
        if (level < 128) program += "/RAMP/10/";
    }
    return "MT/SC/COL/1/UNITS/PRES/0/UNITS_END/SOL/TRANSLATE/SOL_END/LE/30/DI/0.25/FI/0.25/OUTLET_PR/0/"
           "ATM_PR/101.325/REG/FLOW/GAS/HE/SETPOINTS/FL/1.4/SETPOINTS_END/TEMP_PROG/" +
           program +
           "/TEMP_PROG_END/COL_END/SC/COL/2/LE/20/DI/0.18/FI/0.5/OUTLET_PR/0/ATM_PR/101.325/REG/FLOW/GAS/HY/"
           "SETPOINTS/RAMP_SET/1/12/FL/1.4/SETPOINTS_END/COL_END/FINISHED//";
}

std::vector<std::string> varied_lines() {
    std::vector<std::string> lines;
    std::ifstream in(GC_VARIED_LINES);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// Opening a method file in a freshly started program: the start is not timed.
Case method_file_case(const char* name, std::string line, int runs) {
    return {name, [] {}, runs, [](int) { gc::start_fresh_program(2026); },
            [line = std::move(line)](int) { gc::load_method_line(line); }};
}

}  // namespace

void time_command_line_per_line();  // command_line_bench.cpp

int main(int argc, char** argv) {
    const std::vector<std::string> lines = varied_lines();
    const int varied_runs = std::max<int>(static_cast<int>(lines.size()), 1);
    const std::vector<Case> cases = {
        {"default method (30 m -> 15 m, Translate)", [] {}, 200, nullptr, [](int) { engine_run(false); }},
        {"four ramps -> 10 m x 0.1 mm hydrogen", four_ramps_to_hydrogen_01mm, 100, nullptr,
         [](int) { engine_run(false); }},
        {"requested ramp rate (RAMP_SET 20 C/min)", requested_ramp_rate, 100, nullptr,
         [](int) { engine_run(false); }},
        {"flow calculator", [] {}, 5000, nullptr, [](int) { engine_run(true); }},
        // The window's recompute after an edit of one field.
        {"default, edit of the new column's length", [] {}, 200, nullptr,
         [](int i) {
             gc::records().main_state.column_length[2] = i % 2 ? 16.0 : 15.0;
             gc::get_mt();
         }},
        // A new length every run: nothing of an earlier run can be reused.
        {"default, edit of the original column's length", [] {}, 200, nullptr,
         [](int i) {
             gc::records().main_state.column_length[1] = 30.0 + 0.01 * (i + 1);
             gc::get_mt();
         }},
        method_file_case("slowest short method (file, 5 levels)", slowest_short_method(), 10),
        method_file_case("128-level method file, RAMP_SET 12 C/min", method_of_128_levels(), 3),
        {"varied lines: open each in a fresh program", [] {}, varied_runs,
         [](int) { gc::start_fresh_program(2026); },
         [&lines](int i) {
             if (!lines.empty()) gc::load_method_line(lines[static_cast<std::size_t>(i) % lines.size()]);
         }},
    };
    // With no arguments every case runs; otherwise those whose name contains one.
    const auto selected = [&](std::string_view name) {
        if (argc < 2) return true;
        for (int a = 1; a < argc; ++a)
            if (name.find(argv[a]) != std::string_view::npos) return true;
        return false;
    };
    for (const Case& c : cases)
        if (selected(c.name)) time_case(c);
    if (selected("command line per line")) time_command_line_per_line();
    return 0;
}
