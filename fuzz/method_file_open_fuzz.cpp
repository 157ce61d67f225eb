// libFuzzer target of opening a method file: any bytes as the content of a
// file, split into lines the way `read_method_file` splits them (CR LF, LF or
// CR; a UTF-8 byte-order mark dropped), then `open_method_file_lines` as the
// window calls it: line 3 parsed and the flow calculator recomputed, line 1
// parsed and the method translation recomputed, whether the lines parsed or
// not. A NUL byte separates the content of a second file, opened after the
// first over what the first left (a user opening one file after another).
//
// Every input starts from the state of a freshly started program, copied from
// a snapshot taken once (a real start-up per input would double the cost), so
// a finding replays from its input alone.
//
// After each open the records must hold what the rest of the program indexes
// with or shows: slot, units, level and list counts, set-point kinds, gases
// and regulation modes inside their tables, an elution order that names
// solutes of the list, only the error codes the engine defines and the
// switches the protocol leaves. After the last open of an input, what a save
// would write must read back (see check_next_input_strings). Results of
// methods far outside any real column may be NAN or INF: only the values the
// user gave, and the set points solved for them, must stay numbers and read
// back.
//
// Built and run by scripts/run-fuzz.sh with -fsanitize=fuzzer,address,undefined
// and bounds-checked indexing; any report, abort or timeout is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/session/method_files.h"
#include "engine/session/window_protocol.h"
#include "engine/state/records.h"
#include "engine/strings/method_string_builder.h"
#include "engine/strings/method_string_parser.h"

namespace {

constexpr std::size_t kMaxLines = 4;  // an open reads lines 1 and 3 of the first four
// Bytes kept of a line: room for 128 program levels written to 15 digits.
constexpr std::size_t kMaxLineLength = 8192;
constexpr std::size_t kMaxFilesPerInput = 2;

std::optional<gc::FreshProgram> g_fresh;  // the records of a freshly started program

void require(bool holds, const char* what) {
    if (holds) return;
    const gc::Colvar& cv = gc::records().colvar;
    std::fprintf(stderr, "broken after opening a method file: %s\n", what);
    std::fprintf(stderr, "kept strings:\n%s\n%s\n%s\n%s\n", cv.mt_input_string.c_str(),
                 cv.mt_output_string.c_str(), cv.fc_input_string.c_str(), cv.fc_output_string.c_str());
    std::abort();
}

// The lines of one file's content, as `read_method_file` returns them, at
// most kMaxLines of at most kMaxLineLength bytes.
std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines = gc::split_method_lines(text);
    if (lines.size() > kMaxLines) lines.resize(kMaxLines);
    for (std::string& line : lines)
        if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
    return lines;
}

bool within(long v, long lo, long hi) {
    return v >= lo && v <= hi;
}

bool printable_number_text(const std::string& s) {
    return s.find("NAN") == std::string::npos && s.find("INF") == std::string::npos;
}

void check_records(const std::vector<std::string>& lines, const gc::MethodFileOpenReport& report) {
    const gc::EngineRecords& r = gc::records();
    const gc::MainState& ms = r.main_state;
    const gc::Colvar& cv = r.colvar;

    require(report.mt_line.has_value() == !lines.empty(), "line 1 reported exactly when there is one");
    require(report.fc_line.has_value() == (lines.size() >= 4), "line 3 reported exactly in files of 4 lines");
    require(cv.rt_list_absent == 1, "every open ends without a retention-time list");
    require(cv.translation_pass_active == 0, "no translation pass left active");
    if (lines.empty()) return;

    require(ms.fc_run == 0, "an open leaves fc_run 0, so no display step rewrites a result string");
    require(r.parse_work.parse_valid == 1, "the valid flag is set again after the recompute");
    require(within(cv.current_column, 1, gc::kSlots), "slot within 1..12");
    require(within(ms.active_column, 1, gc::kSlots), "active slot within 1..12");
    require(within(ms.pressure_unit_mt, 0, 3) && within(ms.pressure_unit_fc, 0, 3),
            "pressure units within 0..3");
    require(within(r.rt_list.rt_list_count, 0, 300), "retention times within 0..300");
    require(within(cv.ramp_set_index, -250, 1000), "ramp number within -250..1000");
    require(ms.error_code == 0 || ms.error_code == 155 || ms.error_code == 156 || ms.error_code == 157 ||
                ms.error_code == 333,
            "error code 0 or one the engine defines");
    for (long c = 1; c <= gc::kSlots; ++c) {
        require(within(ms.oven_level_count[c], 0, gc::kLevels), "level counts within 0..128");
        require(within(ms.solute_count[c], 0, gc::kCompounds), "solute counts within 0..2105");
        require(within(ms.setpoint_kind[c], 0, 4), "set-point kinds within 0..4");
        require(within(r.oven_programs.regulation_mode[c], 0, 5), "regulation modes within 0..5");
        require(within(ms.carrier_gas[c], 0, 4), "gases within 0..4");
    }
    for (long c = 1; c <= 2; ++c) {
        const long n = ms.solute_count[c];
        for (long k = 1; k <= n; ++k)
            require(within(ms.elution_order[c][k], 1, gc::kCompounds), "elution order names a solute");
    }
    require(ms.error_code != 0 || cv.mt_output_string.rfind("MT/", 0) == 0,
            "a run without error gives a method-translation result");
    for (const std::string* kept : {&cv.mt_input_string, &cv.fc_input_string})
        require(printable_number_text(*kept), "no NAN or INF in the kept input strings");
}

// The input strings of both panels as the next recompute keeps them (and a
// save then writes as lines 1 and 3), built from the records the way `get_mt`
// and `get_fc` build them. Building writes into the records.
std::string next_input_string(bool flow_calculator) {
    gc::EngineRecords& r = gc::records();
    r.main_state.mt_mode = 1;
    r.main_state.fc_run = flow_calculator ? 1 : 0;
    r.main_state.error_code = 0;
    if (flow_calculator) r.colvar.current_column = 5;
    r.parse_work.parse_valid = 1;
    r.colvar.input_string_mode = 1;
    gc::build_method_string();
    return r.colvar.method_string_buffer;
}

// What the user has after an open must survive a save: the next input
// strings carry no NAN or INF (no open reads them back). When every line read
// since the fresh start parsed completely (`all_read`: every value lies inside
// its range), each of them, read by a freshly started program, gives back the
// same method, so that the program builds the same string from it: also the
// set points the engine solved (the new column's flow, a velocity fitted to a
// requested rate, a gauge pressure derived from an inlet pressure solved to
// 0.02 %). Checked last: it replaces the records.
void check_next_input_strings(bool all_read) {
    const std::string next[2] = {next_input_string(false), next_input_string(true)};
    for (const std::string& line : next) {
        if (!printable_number_text(line)) std::fprintf(stderr, "next input string:\n%s\n", line.c_str());
        require(printable_number_text(line), "no NAN or INF in the next input strings");
    }
    if (!all_read) return;
    for (int fc = 0; fc <= 1; ++fc) {
        g_fresh->start();
        gc::records().colvar.method_string_buffer = next[fc];
        gc::records().parse_work.parse_valid = 1;
        const gc::MethodStringParseOutcome outcome = gc::parse_method_string();
        if (!outcome.valid)
            std::fprintf(stderr, "saved:\n%s\nrefused at %d: %s\n", next[fc].c_str(), outcome.error_position,
                         outcome.reason.c_str());
        require(outcome.valid, "a saved method reads back");
        const std::string again = next_input_string(fc == 1);
        if (again != next[fc])
            std::fprintf(stderr, "saved:\n%s\nread back:\n%s\n", next[fc].c_str(), again.c_str());
        require(again == next[fc], "a saved method reads back as it was");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_fresh.emplace(2026);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    g_fresh->start();
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    bool all_read = true;
    for (std::size_t file = 0; file < kMaxFilesPerInput; ++file) {
        const std::size_t end = rest.find('\0');
        const std::vector<std::string> lines = split_lines(rest.substr(0, end));
        const gc::MethodFileOpenReport report = gc::open_method_file_lines(lines, {});
        all_read = all_read && !report.damaged();
        check_records(lines, report);
        (void)gc::method_file_damage_text(report);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    check_next_input_strings(all_read);
    return 0;
}
