// Times one engine run for the methods a user edits most, as the window runs
// them on every edit. Prints the median and the spread of many runs for each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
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
    bool flow_calculator;
};

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void time_case(const Case& c) {
    gc::start_fresh_program(2026);
    c.prepare();
    gc::MainState& ms = gc::records().main_state;
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(c.runs));
    for (int i = 0; i < c.runs; ++i) {
        if (c.flow_calculator) {
            gc::records().colvar.current_column = 5;
            ms.fc_run = 1;
        } else {
            ms.mt_mode = 1;
            ms.fc_run = 0;
        }
        ms.error_code = 0;
        const auto t0 = Clock::now();
        gc::run_engine();
        times.push_back(ms_since(t0));
        gc::reset_screen_records();
    }
    std::sort(times.begin(), times.end());
    auto pct = [&](double p) { return times[static_cast<std::size_t>(p * (times.size() - 1))]; };
    std::printf("%-44s runs %5d  median %8.3f ms  min %8.3f  p10 %8.3f  p90 %8.3f  max %8.3f\n", c.name, c.runs,
                pct(0.5), times.front(), pct(0.1), pct(0.9), times.back());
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

}  // namespace

void time_command_line_per_line();  // command_line_bench.cpp

int main() {
    const std::vector<Case> cases = {
        {"default method (30 m -> 15 m, Translate)", [] {}, 200, false},
        {"four ramps -> 10 m x 0.1 mm hydrogen", four_ramps_to_hydrogen_01mm, 100, false},
        {"requested ramp rate (RAMP_SET 20 C/min)", requested_ramp_rate, 100, false},
        {"flow calculator", [] {}, 5000, true},
    };
    for (const Case& c : cases) time_case(c);
    time_command_line_per_line();
    return 0;
}
