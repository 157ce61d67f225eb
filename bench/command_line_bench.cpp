// The command line's cost per line over the varied method lines: the start
// from a copy of the freshly started state, the parse and the run, as
// `gc_cli` does them for every line.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/session/window_protocol.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void print_spread(const char* name, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    double total = 0;
    for (double t : times) total += t;
    auto pct = [&](double p) {
        return times[static_cast<std::size_t>(p * static_cast<double>(times.size() - 1))];
    };
    std::printf("%-44s runs %5zu  median %8.3f ms  mean %8.3f  p90 %8.3f  max %8.3f\n", name, times.size(),
                pct(0.5), total / static_cast<double>(times.size()), pct(0.9), times.back());
}

}  // namespace

void time_command_line_per_line() {
    std::vector<std::string> lines;
    std::ifstream in(GC_VARIED_LINES);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (lines.empty()) {
        std::printf("command line: no lines in %s\n", GC_VARIED_LINES);
        return;
    }

    // What every line cost before the copy: a new start-up and its two runs.
    std::vector<double> restarts;
    for (int i = 0; i < 20; ++i) {
        const auto t0 = Clock::now();
        gc::start_fresh_program(2026);
        restarts.push_back(ms_since(t0));
    }
    print_spread("command line: start_fresh_program", restarts);

    auto t0 = Clock::now();
    const gc::FreshProgram fresh(2026);
    std::printf("%-44s once       %8.3f ms\n", "command line: the state to copy, made", ms_since(t0));

    std::vector<double> starts;
    std::vector<double> whole;
    for (const std::string& line : lines) {
        t0 = Clock::now();
        fresh.start();
        starts.push_back(ms_since(t0));
        gc::load_method_line(line);
        whole.push_back(ms_since(t0));
    }
    print_spread("command line: a line started from the copy", starts);
    print_spread("command line: line started, parsed and run", whole);
}
