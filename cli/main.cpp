// Command-line driver of the engine: method strings in, result strings out.
//
// Each input line is handled by a freshly started program (the engine's
// start-up, the window's default method and its first two runs), so a line's
// result never depends on the lines before it. That state is made once and
// copied for every line. The line is parsed as a method file's line would be:
// a method-translation input string runs the method translation and prints
// its result string, a flow-calculator input string runs the flow calculator
// and prints its result string, a line that does not parse prints the
// validation-error text and runs nothing, and a blank line (nothing but spaces
// and tabs) prints an empty line and runs nothing.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/session/method_files.h"
#include "engine/session/window_protocol.h"
#include "engine/state/records.h"
#include "engine/strings/display_text.h"

namespace {

constexpr const char* kUsage =
    "usage: gc_cli [--] [FILE ...]\n"
    "\n"
    "Reads method strings, one per line, from the FILEs named (or from standard\n"
    "input when none is named; a FILE of \"-\" is standard input too) and writes\n"
    "one result line per input line:\n"
    "  an MT input string  -> the method-translation result string\n"
    "  an FC input string  -> the flow-calculator result string\n"
    "  a line that does not parse -> the validation-error text (nothing is run);\n"
    "    for a value outside its range, standard error also names the input\n"
    "    (\"-\" for standard input), the line, the field, its position and the\n"
    "    allowed range\n"
    "  a blank line (empty, or spaces and tabs only) -> an empty line\n"
    "Every line starts from the state of a freshly started program. A line ends\n"
    "at CR LF, LF or a lone CR; a UTF-8 byte-order mark before the first line\n"
    "of an input is ignored. Control characters and bytes that are not UTF-8\n"
    "are printed as escapes (\\r, \\xNN), and a backslash as \\\\.\n"
    "\n"
    "Options: -h, --help prints this text; -- ends the options, so that the\n"
    "arguments after it are all FILEs.\n"
    "\n"
    "Exit status: 0 when every line that is not blank ran, 1 when a line failed\n"
    "to parse, 2 on a usage error (such as a FILE that is a folder or cannot be\n"
    "read), 3 when an input could not be read to its end or the results could\n"
    "not be written.\n";

enum ExitStatus { kAllRan = 0, kLineFailed = 1, kUsageError = 2, kInputOutputError = 3 };

int current_year() {
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return static_cast<int>(std::chrono::year_month_day{today}.year());
}

void print_error(const std::string& message) {
    std::fprintf(stderr, "gc_cli: %s\n", message.c_str());
}

// An input named on the command line; "-" is standard input.
struct Source {
    std::string name;
    bool standard_input() const { return name == "-"; }
    // The name as given ("-" for standard input), escaped like every other
    // text from outside; it heads a message about one of the input's lines.
    std::string label() const { return gc::escaped_for_display(name); }
    // How a message about the whole input names it.
    std::string shown() const { return standard_input() ? "standard input" : label(); }
};

// Checked before anything runs, so a usage error prints no results. Only a
// plain file is opened to check it: what a pipe holds would be lost once
// the check closed it.
bool readable(const Source& source) {
    if (source.standard_input()) return true;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(source.name, ec);
    if (fs::is_directory(status)) {
        print_error(source.shown() + " is a folder, not a file of method strings");
        return false;
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) return true;
    std::FILE* f = std::fopen(source.name.c_str(), "rb");
    if (f == nullptr) {
        print_error("cannot read " + source.shown() + ": " + std::strerror(errno));
        return false;
    }
    std::fclose(f);
    return true;
}

class LineRunner {
public:
    explicit LineRunner(int year) : year_(year) {}

    // Runs every line of `source`; false when reading or writing failed
    // (reported), after which nothing more should run.
    bool run_source(const Source& source) {
        std::FILE* in = source.standard_input() ? stdin : std::fopen(source.name.c_str(), "rb");
        if (in == nullptr) {
            report_read_failure(source, errno);
            return false;
        }
        const bool went_on = run_lines(in, source);
        if (in != stdin) std::fclose(in);
        return went_on;
    }

    // Writes out what is still buffered; false when that failed (reported).
    bool finish_output() {
        if (io_failed_) return false;
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            report_write_failure(errno);
            return false;
        }
        return true;
    }

    int exit_status() const {
        if (io_failed_) return kInputOutputError;
        return all_ran_ ? kAllRan : kLineFailed;
    }

private:
    bool run_lines(std::FILE* in, const Source& source) {
        gc::MethodLineSplitter splitter;
        long line_number = 0;
        for (int ch; (ch = std::getc(in)) != EOF;) {
            if (!splitter.push(static_cast<char>(ch))) continue;
            if (!run_line(splitter.take_line(), source, ++line_number)) return false;
        }
        if (std::ferror(in)) {
            report_read_failure(source, errno);
            return false;
        }
        return !splitter.finish() || run_line(splitter.take_line(), source, ++line_number);
    }

    // Runs one line and prints its result; false when the result could not be written.
    bool run_line(const std::string& line, const Source& source, long line_number) {
        if (line.find_first_not_of(" \t") == std::string::npos) return print("");
        // Made at the first line, so an input without lines costs nothing.
        if (!fresh_) fresh_.emplace(year_);
        fresh_->start();
        const gc::MethodLineResult result = gc::load_method_line(line);
        if (!result.parse.valid) {
            all_ran_ = false;
            if (!print(gc::validation_error_text())) return false;
            // The validation-error text of a value outside its range names no
            // position: say which field it was.
            if (gc::records().parse_work.parse_error_position == 0)
                report_range_error(result.parse, source, line_number);
            return true;
        }
        const gc::Colvar& cv = gc::records().colvar;
        return print(result.kind == gc::MethodLineKind::flow_calculator ? cv.fc_output_string
                                                                        : cv.mt_output_string);
    }

    // Results are shown escaped, so no byte from the input reaches the
    // terminal raw (a result string itself has nothing to escape).
    bool print(const std::string& text) {
        const std::string shown = gc::escaped_for_display(text) + '\n';
        if (std::fwrite(shown.data(), 1, shown.size(), stdout) == shown.size()) return true;
        report_write_failure(errno);
        return false;
    }

    void report_read_failure(const Source& source, int error) {
        print_error("cannot read " + source.shown() + ": " + std::strerror(error));
        io_failed_ = true;
    }

    void report_write_failure(int error) {
        print_error(std::string("cannot write the results: ") + std::strerror(error));
        io_failed_ = true;
    }

    static void report_range_error(const gc::MethodStringParseOutcome& outcome, const Source& source,
                                   long line_number) {
        std::string message = source.label() + ": ";
        message += "line " + std::to_string(line_number) + ": ";
        message += outcome.error_field.empty() ? "value" : gc::escaped_for_display(outcome.error_field);
        message +=
            " at " + std::to_string(outcome.error_position) + ": " + gc::escaped_for_display(outcome.reason);
        print_error(message);
    }

    int year_;
    std::optional<gc::FreshProgram> fresh_;
    bool all_ran_ = true;
    bool io_failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<Source> sources;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!options_ended && arg == "--") {
            options_ended = true;
            continue;
        }
        if (!options_ended && (arg == "--help" || arg == "-h")) {
            std::fputs(kUsage, stdout);
            if (std::fflush(stdout) == 0) return kAllRan;
            print_error(std::string("cannot write the usage text: ") + std::strerror(errno));
            return kInputOutputError;
        }
        if (!options_ended && arg.size() > 1 && arg[0] == '-') {
            print_error("unknown option " + gc::escaped_for_display(arg));
            std::fputs("\n", stderr);
            std::fputs(kUsage, stderr);
            return kUsageError;
        }
        sources.push_back(Source{std::string(arg)});
    }
    if (sources.empty()) sources.push_back(Source{"-"});
    for (const Source& source : sources)
        if (!readable(source)) return kUsageError;

    LineRunner runner(current_year());
    for (const Source& source : sources)
        if (!runner.run_source(source)) break;
    runner.finish_output();
    return runner.exit_status();
}
