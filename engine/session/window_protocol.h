// What the main window does to the engine records around a run, without the
// window: its own default method at creation, the two recompute routines and
// the record side of the result display. The window and the command-line
// program both call these, so they compute the same results.
#pragma once

#include <memory>

namespace gc {

struct EngineRecords;

// The creation handler's share of the engine: allocates the records (once per
// process), writes the window's default method over the engine's (helium,
// 30 m × 0.25 mm × 0.25 µm original, 15 m new column, 1.4 mL/min at constant
// flow, vacuum outlet, 40 °C 1 min, 8.5 °C/min to 330 °C 1 min, Translate;
// flow calculator at 40 °C, injector 250 °C, 1 mL liner), then runs `get_mt`
// and `get_fc` once. `year` fills `year_text`.
void create_form_state(int year);

// Only the records the creation handler writes: the window's default method
// and its run switches, over whatever the records hold. Runs nothing.
void write_window_default_method();

// The same from a freshly created set of records: the state of a program that
// has just started. Every call discards what earlier calls left, the
// simulations kept for reuse included.
void start_fresh_program(int year);

// The state `start_fresh_program` leaves, made once and then copied into the
// records: for drivers that start every method from a freshly started program
// without paying for the start-up and its two runs each time. The records are
// plain values, so the copy is the whole state; the engine keeps nothing
// between runs outside them but tables that only the start-up writes and
// simulations kept under a copy of every input they read, which `start`
// leaves in place.
class FreshProgram {
public:
    // Runs `start_fresh_program(year)` and keeps what it left.
    explicit FreshProgram(int year);
    ~FreshProgram();
    FreshProgram(const FreshProgram&) = delete;
    FreshProgram& operator=(const FreshProgram&) = delete;

    // Makes the records what `start_fresh_program(year)` makes them.
    void start() const;

private:
    std::unique_ptr<const EngineRecords> started_;
};

// Recomputes the method translation of slots 1 and 2: raises each level 2..128
// of program 1 to at least 5 °C above the level before it, keeps the input
// string, runs the engine, derives the gauge inlet pressures of slots 1, 2 and
// 5, and keeps the result string.
void get_mt();

// Recomputes the flow calculator of slot 5 and keeps its two strings. The
// error code is cleared before the input string is built, as in `get_mt`.
void get_fc();

// Builds the method translation's input string anew from the records and
// keeps it as `mt_input_string`, without a run: for a change that the next
// run will see but that needs none now (a double click that moves the set
// point of column 1 or 2). Leaves `mt_mode` 1 and `fc_run` 0, as `get_mt` does.
void rebuild_mt_input_string();

// Keeps the set point of slot c among the values a method string reads, so
// that every method the window holds saves and opens again: a figure of an
// extreme column that a double click or a column transfer makes the set
// point is taken at the nearest such value (a gauge pressure up to 1E130
// kPa, a velocity from 1E-270 to 1E140 cm/s, the holdup times of those
// velocities on any column, a flow from 1E-7 mL/min up). A gauge carried to
// a column of another ambient pressure that stands for an inlet below
// vacuum becomes the lowest one typed there (outlet − ambient + 0.01 kPa).
void keep_setpoint_readable(long c);

// The record side of the result display: level count of program 2, emptied run
// times of a zero-length isothermal program, the result string and the
// run-mode bytes left for the next run.
void reset_screen_records();

}  // namespace gc

#include <string>

#include "engine/strings/method_string_parser.h"

namespace gc {

// What a method line turned out to be once parsed.
enum class MethodLineKind { method_translation, flow_calculator, other };

struct MethodLineResult {
    MethodStringParseOutcome parse;
    MethodLineKind kind = MethodLineKind::other;
};

// Reads one method string into the records as opening a method file does and
// recomputes: a flow-calculator line (mode "FC") as line 3 of a file, then
// `get_fc`; any other line as line 1, then `get_mt`. A line that does not
// parse recomputes nothing: the values read before the error stay in the
// records, as they do when a damaged file is opened, but no run is made on
// them. The result strings are in `fc_output_string` / `mt_output_string`.
MethodLineResult load_method_line(const std::string& line);

// The validation-error text the builder writes for the parse error held in
// the records.
std::string validation_error_text();

}  // namespace gc
