// Method files: both panels of the main window as four method strings.
//
// File format (extension ".mt"): four lines of ASCII text, each ended by CR LF:
//   1 `mt_input_string`   method-translation input string   (read back)
//   2 `mt_output_string`  method-translation result string  (not read back)
//   3 `fc_input_string`   flow-calculator input string      (read back when the file has 4 lines or more)
//   4 `fc_output_string`  flow-calculator result string     (not read back)
// A line may be an error text instead of a method string when the kept string
// was one at the time of saving.
//
// Saving, as the window does it:
//   path = method_file_name(chosen_name);
//   if (!save_method_file(path, &error)) show error;   // sets `last_file_name` on success
//
// Opening, as the window does it:
//   lines = read_method_file(path, &error);
//   if (!lines) { show error; stop; }                   // nothing in the records changed
//   `last_file_name` := path; file_loading := 1;
//   report = open_method_file_lines(*lines, hooks);
//   file_loading := 0;
//   if (report.damaged()) show method_file_damage_text(report);
// and after a cancelled open dialog: end_method_file_open().
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/strings/method_string_parser.h"

namespace gc {

// The name a method file is saved under: `chosen` with ".mt" appended unless
// it already ends in exactly ".mt" (case counts: "run1.MT" → "run1.MT.mt").
std::string method_file_name(std::string chosen);

// Writes the four kept strings to `path`, replacing the file, and sets
// `last_file_name` := `path`. The text goes to a new file in the same folder
// first and replaces the old one only once it is complete, so a failed save
// leaves the old file as it was. On failure returns false, leaves
// `last_file_name` unchanged and puts a message in `*error` (when not null).
// `path` is used as given (see `method_file_name`).
bool save_method_file(const std::string& path, std::string* error);

// Splits text into method lines as it arrives, one byte at a time: CR LF, a
// lone LF and a lone CR each end a line (without being part of it), and a
// UTF-8 byte-order mark before line 1 is dropped. A line is complete as soon
// as its end is seen, so a reader of a terminal or a pipe never waits for the
// byte after it. Method files and the command line split their text with it.
class MethodLineSplitter {
public:
    // Takes the next byte; true when it ended a line, which `take_line` hands out.
    bool push(char ch);
    // At the end of the text: true when a last line without an end is left
    // (an empty one is not a line), which `take_line` hands out.
    bool finish();
    std::string take_line();

private:
    std::string line_;
    bool checking_byte_order_mark_ = true;  // while line 1 may still start with the mark
    bool after_cr_ = false;                 // an LF right after a CR ends nothing more
};

// The lines of `text` as `MethodLineSplitter` cuts them.
std::vector<std::string> split_method_lines(std::string_view text);

// The lines of a method file, cut by `MethodLineSplitter`. An unreadable file
// and an empty one (no line 1) give nullopt and a message in `*error` (when
// not null). Reads only: the records do not change.
std::optional<std::vector<std::string>> read_method_file(const std::string& path, std::string* error);

// The window's share of an open, called at fixed points; any may be empty.
struct MethodFileOpenHooks {
    // After the flow calculator was recomputed from line 3 (files of 4 lines
    // or more): the window refreshes its flow-calculator fields.
    std::function<void()> after_fc_recompute;
    // After line 1 was parsed, before the method translation is recomputed:
    // the window sets its program-shape and solve-for radio buttons, its
    // program rows and its gas, regulation and unit lists from the records,
    // without running their change handlers.
    std::function<void()> before_mt_recompute;
    // After the method translation was recomputed: the window refreshes its
    // fields.
    std::function<void()> after_mt_recompute;
};

// How the lines of an opened file parsed.
struct MethodFileOpenReport {
    std::optional<MethodStringParseOutcome> fc_line;  // line 3; only when the file has 4 lines or more
    std::optional<MethodStringParseOutcome> mt_line;  // line 1; absent when there was no line 1

    // True when a line that was read did not parse completely.
    bool damaged() const;
};

// Restores both methods from the lines of a method file and recomputes them:
//   - 4 lines or more: line 3 is parsed into the records, then `get_fc`;
//     `fc_run` := 0;
//   - line 1 is parsed (and kept as `mt_file_line`), `mt_mode` := 1, then
//     `get_mt`; `fc_run` stays 0, so a later display step keeps its result
//     string as the method translation's;
//   - in every case `rt_list_absent` := 1 at the end.
// Fields a line does not mention keep their values; a file of fewer than 4
// lines leaves the flow calculator alone. A line that does not parse keeps the
// values read before the error and is recomputed on what the records hold
// (files rely on this); the report tells which line was damaged. Without
// line 1 nothing is parsed or recomputed, only `rt_list_absent` := 1. Does not
// touch `last_file_name`.
MethodFileOpenReport open_method_file_lines(const std::vector<std::string>& lines,
                                            const MethodFileOpenHooks& hooks);

// What ends every open, a cancelled one too: `rt_list_absent` := 1.
void end_method_file_open();

// A message naming each damaged line, where and why it stopped; empty when
// nothing was damaged.
std::string method_file_damage_text(const MethodFileOpenReport& report);

}  // namespace gc
