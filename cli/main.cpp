// Command-line driver of the engine: method strings in, result strings out.
//
// Each input line is handled by a freshly started program (the engine's
// start-up, the window's default method and its first two runs), so a line's
// result never depends on the lines before it. The line is parsed as a method
// file's line would be: a method-translation input string runs the method
// translation and prints its result string, a flow-calculator input string
// runs the flow calculator and prints its result string, and a line that does
// not parse prints the validation-error text and runs nothing.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/session/window_protocol.h"
#include "engine/state/records.h"

namespace {

constexpr const char* kUsage =
    "usage: gc_cli [FILE ...]\n"
    "\n"
    "Reads method strings, one per line, from the FILEs named (or from standard\n"
    "input when none is named) and writes one result line per input line:\n"
    "  an MT input string  -> the method-translation result string\n"
    "  an FC input string  -> the flow-calculator result string\n"
    "  a line that does not parse -> the validation-error text (nothing is run)\n"
    "Every line starts from the state of a freshly started program.\n"
    "\n"
    "Exit status: 0 when every line ran, 1 when a line failed to parse,\n"
    "2 on a usage error (such as a file that cannot be read).\n";

int current_year() {
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return static_cast<int>(std::chrono::year_month_day{today}.year());
}

// Handles one line; returns false when it did not parse.
bool run_line(std::string line, int year) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // method files end lines with CR LF
    gc::start_fresh_program(year);
    const gc::MethodLineResult result = gc::load_method_line(line);
    if (!result.parse.valid) {
        std::cout << gc::validation_error_text() << '\n';
        return false;
    }
    const gc::Colvar& cv = gc::records().colvar;
    std::cout << (result.kind == gc::MethodLineKind::flow_calculator ? cv.fc_output_string : cv.mt_output_string)
              << '\n';
    return true;
}

bool run_stream(std::istream& in, int year) {
    bool all_ran = true;
    std::string line;
    while (std::getline(in, line)) all_ran = run_line(line, year) && all_ran;
    return all_ran;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            std::cerr << "gc_cli: unknown option " << arg << "\n\n" << kUsage;
            return 2;
        }
        files.emplace_back(arg);
    }
    // Check every file before anything runs, so a usage error prints no results.
    for (const std::string& f : files) {
        std::ifstream probe(f);
        if (!probe) {
            std::cerr << "gc_cli: cannot read " << f << '\n';
            return 2;
        }
    }

    const int year = current_year();
    bool all_ran = true;
    if (files.empty()) {
        all_ran = run_stream(std::cin, year);
    } else {
        for (const std::string& f : files) {
            std::ifstream in(f);
            all_ran = run_stream(in, year) && all_ran;
        }
    }
    std::cout.flush();
    return all_ran ? 0 : 1;
}
