/*
 * Reads the method line held in colvar's method_string_buffer back into the engine records, the
 * counterpart of the builder. parse_method_string builds a MethodStringParser on a copy of the
 * line. start resets the per-line switches, then parse_line reads the mode token and one column
 * section after another until FINISHED, a section that ends the line, or the first failure. All
 * reading goes through one 1-based cursor on the last consumed character: tokens and number fields
 * begin at the character after it and stop on their separator. A failure clears parse_valid and
 * fills the position and segment in parse_work, and the first one also fills the returned outcome;
 * a value outside its range is still stored.
 */
#include "engine/strings/method_string_parser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/state/constants.h"
#include "engine/state/numerics.h"
#include "engine/state/records.h"
#include "engine/strings/number_text.h"

namespace gc {

namespace {

constexpr std::size_t kMaxText = 80;   // characters kept of a token or number field
constexpr long kMaxListEntries = 300;  // retention times or pairs of one list

// Relative allowance on the bounds computed from other values of the line
// (the film against the diameter). A value stored right at such a bound
// comes back from its 15-digit text a rounding step away from it.
constexpr double kComputedBoundSlack = 1e-12;

// Highest temperature accepted at oven-program level L, °C: the window takes
// up to 1000 °C at any level, and its raise of each level to at least 5 °C
// above the one before can lift level L to 1000 + 5 (L - 1) °C.
double highest_level_temperature(long level) {
    // Level 3, for instance, accepts up to 1000 + 5·2 = 1010 °C.
    return 1000.0 + 5.0 * static_cast<double>(level - 1);
}

// How a range check treats its bounds: an allowance that widens both (see
// kComputedBoundSlack), or a minimum that lies outside.
struct BoundRule {
    // Widens both bounds by this absolute amount, except a minimum that open_minimum excludes.
    double allowance = 0;
    // When set, the minimum itself is refused and the allowance does not apply to it.
    bool open_minimum = false;
};

enum class Field {
    stored,        // a number inside its range, stored
    out_of_range,  // stored, valid flag cleared
    failed,        // nothing stored, error recorded
};

bool is_digit(char ch) {
    return ch >= '0' && ch <= '9';
}

std::string expected_text(std::initializer_list<std::string_view> keywords) {
    // One keyword gives "expected COL"; several give "expected one of HE, HY, NI, AR".
    std::string text = keywords.size() == 1 ? "expected " : "expected one of ";
    bool first = true;
    for (std::string_view k : keywords) {
        if (!first) text += ", ";
        text += k;
        first = false;
    }
    return text;
}

class MethodStringParser {
public:
    explicit MethodStringParser(std::string text)
        : text_(std::move(text)), length_(static_cast<long>(text_.size())), r_(records()) {}

    // start must run before parse_line: it resets the switches that only the line can set again.
    MethodStringParseOutcome run() {
        start();
        parse_line();
        return outcome_;
    }

private:
    // ---- characters, tokens and fields ----

    // Character i (1-based), or '\0' outside the text.
    char at(long i) const { return (i >= 1 && i <= length_) ? text_[static_cast<std::size_t>(i - 1)] : '\0'; }
    // The first character of the next token or field, which chooses among optional groups.
    char peek() const { return at(cursor_ + 1); }
    // Read from the records, so a range failure recorded by clear_valid stops the parse just as
    // record_error does.
    bool valid() const { return r_.parse_work.parse_valid != 0; }

    // Reads the next token into token_ from the character after the cursor up
    // to the next separator (the first character is taken whatever it is).
    // Returns false when the text ends before a separator.
    bool read_token(char sep1, char sep2) {
        // For "MT/SC/" from cursor 0, 'M' and 'T' are taken and the next character is '/'. The
        // token is "MT" and the cursor stays on that '/', where the next read begins. Quote
        // characters are counted but never kept, and characters beyond 80 are read and dropped.
        token_.clear();
        int quotes = 0;
        ++cursor_;
        if (cursor_ > length_) return false;
        for (;;) {
            const char ch = at(cursor_);
            if (ch == '"') {
                ++quotes;
            } else if (token_.size() < kMaxText) {
                token_ += ch;
            }
            ++cursor_;
            if (cursor_ > length_) return false;
            const char next = at(cursor_);
            // Between the first and the second quote a separator belongs to the token.
            if ((next == sep1 || next == sep2) && quotes != 1) return true;
        }
    }

    // Reads a token that must be one of the keywords; false ends the parse.
    bool expect(std::initializer_list<std::string_view> keywords, char sep1 = '/', char sep2 = '/') {
        const bool terminated = read_token(sep1, sep2);
        // After an earlier failure nothing more is recorded, so the records keep the first error's
        // position and segment.
        if (!valid()) return false;
        if (!terminated) {
            record_error(cursor_, token_, "text ends before a separator");
            return false;
        }
        for (std::string_view k : keywords)
            if (token_ == k) return true;
        record_error(cursor_, token_, expected_text(keywords));
        return false;
    }

    // Reads a token that is not checked; false (recorded) when the text ends first.
    bool skip_token() {
        if (read_token('/', '/')) return true;
        record_error(cursor_, token_, "text ends before a separator");
        return false;
    }

    bool next_token_is(std::string_view keyword) const {
        // cursor_ used as a 0-based index is the character after the cursor. The keyword must
        // stand there, followed by '/'.
        if (cursor_ < 0 || cursor_ >= length_) return false;
        const std::string_view rest = std::string_view(text_).substr(static_cast<std::size_t>(cursor_));
        return rest.substr(0, keyword.size()) == keyword && rest.size() > keyword.size() &&
               rest[keyword.size()] == '/';
    }

    // Reads one number field after the cursor up to a terminator or a blank
    // and converts it; false when the error is recorded.
    bool scan_field(char term1, char term2, bool integer, double& value) {
        // The field starts after the cursor. When it ends, the cursor rests on the terminator or
        // blank that ended it. A number that runs to the end of the text without a terminator is
        // refused.
        field_text_.clear();
        ++cursor_;
        for (;;) {
            if (cursor_ > length_) {
                record_error(cursor_, field_text_, "text ends inside a number");
                return false;
            }
            // Refused rather than cut: a cut field would be read as another number.
            if (field_text_.size() == kMaxText) {
                record_error(cursor_ + 1, field_text_, "number longer than 80 characters");
                return false;
            }
            const char ch = at(cursor_);
            field_text_ += ch;
            ++cursor_;
            // After a blank the next character is always part of the field.
            if (ch == ' ') continue;
            const bool accepted =
                integer ? is_digit(ch) : (is_digit(ch) || ch == '-' || ch == '.' || ch == 'E');
            if (!accepted) {
                record_error(cursor_, field_text_, "character not allowed in a number");
                return false;
            }
            if (cursor_ <= length_) {
                const char next = at(cursor_);
                if (next == term1 || next == term2 || next == ' ') break;
            }
        }
        // Characters that pass the filter can still fail to convert; then nothing is stored.
        const std::optional<double> number = parse_number_text(field_text_, TrailingBlanks::allowed);
        if (!number) {
            record_error(cursor_, field_text_, "not a number");
            return false;
        }
        value = *number;
        return true;
    }

    Field real_field(double& destination, char term1, char term2, double minimum, double maximum,
                     BoundRule rule = {}) {
        double value = 0;
        if (!scan_field(term1, term2, false, value)) return Field::failed;
        // Stored before the range check: a value out of range stays in the records with
        // parse_valid cleared, and callers stop on any result other than stored.
        destination = value;
        // With a film limit of 1, a film of 1 + 1e-12 still counts as stored.
        const bool above_minimum = rule.open_minimum ? value > minimum : value >= minimum - rule.allowance;
        if (above_minimum && value <= maximum + rule.allowance) return Field::stored;
        const std::string lowest = general_number_text(minimum) + (rule.open_minimum ? " (excluded)" : "");
        // A maximum of the largest double means no upper bound, so the message names only the
        // minimum.
        if (maximum == std::numeric_limits<double>::max())
            clear_valid("value below " + lowest);
        else
            clear_valid("value outside " + lowest + " to " + general_number_text(maximum));
        return Field::out_of_range;
    }

    // Integer fields hold indices (slot, pressure unit, ramp number): checked
    // in double before they are stored, and stored only inside their range.
    bool integer_field(std::int32_t& destination, char term1, char term2, std::int32_t minimum,
                       std::int32_t maximum) {
        double value = 0;
        if (!scan_field(term1, term2, true, value)) return false;
        // Rounded before the range check. Out of range, the destination keeps its old value,
        // unlike in real_field.
        const double whole = static_cast<double>(round_even(value));
        if (!(whole >= minimum && whole <= maximum)) {
            clear_valid("value outside " + std::to_string(minimum) + " to " + std::to_string(maximum));
            return false;
        }
        destination = static_cast<std::int32_t>(whole);
        return true;
    }

    // A list of values for one level of a program table.
    bool read_list(LevelValueTable& table, long level, double minimum, double maximum) {
        // Values of one level are joined by ','; the list ends at the first value whose terminator
        // is '/'. The count rises before each value, so a failed value is still counted.
        do {
            if (table.count[level] >= kLevels) {
                record_error(cursor_, token_, "more than 128 values in a list");
                return false;
            }
            ++table.count[level];
            if (real_field(table.values[level][table.count[level]], ',', '/', minimum, maximum) !=
                Field::stored)
                return false;
        } while (at(cursor_) != '/');
        return true;
    }

    // ---- failures ----

    std::int32_t position_of(long position) const {
        // A cursor past the text reports one past its last character, and the position is held
        // within int32_t.
        return static_cast<std::int32_t>(to_int_saturated(std::min(position, length_ + 1), 0,
                                                          std::numeric_limits<std::int32_t>::max(), 0));
    }

    void note_failure(std::int32_t position, std::string_view text, std::string reason) {
        // Only the first failure of a line reaches the outcome; later ones still update the
        // records through record_error.
        if (!outcome_.valid) return;
        outcome_.valid = false;
        outcome_.error_position = position;
        outcome_.error_segment = std::string(text.substr(0, kMaxText));
        outcome_.reason = std::move(reason);
    }

    void record_error(long position, std::string_view text, std::string reason) {
        ParseWork& pw = r_.parse_work;
        pw.parse_valid = 0;
        pw.parse_error_position = position_of(position);
        pw.parse_error_segment = std::string(text.substr(0, kMaxText));
        note_failure(pw.parse_error_position, text, std::move(reason));
    }

    // A value outside its range: the records keep their position and segment.
    void clear_valid(std::string reason) {
        r_.parse_work.parse_valid = 0;
        // The field name is the keyword read before the value, such as "LE". The position and
        // segment go only to the outcome.
        if (outcome_.valid) outcome_.error_field = token_;
        note_failure(position_of(cursor_), field_text_, std::move(reason));
    }

    // ---- the line ----

    void start() {
        MainState& ms = r_.main_state;
        r_.parse_work.parse_error_position = 0;
        r_.parse_work.parse_valid = 1;
        ms.fc_run = 0;
        ms.mt_mode = 0;
        ms.op_mode = 0;
        ms.translation_run = 0;
        ms.coupled_columns = 0;
        // Every line starts as a sample run; an MT section turns that off.
        ms.sample_run = 1;
        // Switches that no string turns on: every parse puts them back.
        ms.print_logo_hidden = 1;
        ms.spare_mode_byte_a = 0;
        ms.variant_mode = 0;
        ms.parse_switch_a = 0;
        ms.parse_switch_b = 0;
        ms.parse_switch_c = 0;
        ms.column4_film = 0;
        ms.coupled_columns_2 = 0;
        ms.series_switch_a = 0;
        ms.we_switch = 0;
        r_.colvar.ramp_set_given = 0;
        r_.colvar.length_search_request = 0;
        // A line without an RT list leaves the list empty rather than keeping the previous one.
        r_.rt_list.rt_list_count = 0;
    }

    void parse_line() {
        MainState& ms = r_.main_state;
        // LB and MA are accepted but set no mode; WE changes only how the SOL group is read.
        if (!expect({"MT", "FC", "WE", "OP", "LB", "MA"})) return;
        if (token_ == "OP") {
            ms.op_mode = 1;
        } else if (token_ == "FC") {
            ms.fc_run = 1;
            ms.sample_run = 1;
        } else if (token_ == "MT") {
            // Solve choices are cleared so that only those named in this line hold.
            ms.mt_mode = 1;
            ms.solve_best = 0;
            ms.solve_fast = 0;
            ms.solve_translate = 0;
            ms.solve_custom = 0;
            ms.solve_vandeemter = 0;
            r_.mode_settings.application_mode = 4;
        } else if (token_ == "WE") {
            we_mode_ = true;
        }
        while (parse_section()) {
        }
    }

    // One column section; true when another section follows.
    bool parse_section() {
        MainState& ms = r_.main_state;
        Colvar& cv = r_.colvar;

        const bool terminated = read_token('/', '/');
        // FINISHED ends the line with no error recorded.
        if (terminated && token_ == "FINISHED") return false;
        if (!valid()) return false;
        if (!terminated) {
            record_error(cursor_, token_, "text ends before a separator");
            return false;
        }
        // Only these five tokens open a section.
        if (token_ != "SC" && token_ != "GG" && token_ != "DC" && token_ != "CC" && token_ != "VI") {
            record_error(cursor_, token_, "expected one of SC, GG, DC, CC, VI or FINISHED");
            return false;
        }
        if (ms.mt_mode) {
            // A method translation is a translation run, not a sample run. An OP line's SC section
            // sets sample_run again.
            ms.translation_run = 1;
            ms.sample_run = 0;
        }
        const std::string section = token_;
        if (section == "SC" && ms.op_mode) ms.sample_run = 1;

        // One free token may stand before "COL".
        if (!skip_token()) return false;
        if (token_ != "COL" && !expect({"COL"})) return false;
        // The slot, 1 to kSlots, may end on ',' or '/'; every value of the section is stored at
        // this slot.
        if (!integer_field(cv.current_column, ',', '/', 1, static_cast<std::int32_t>(kSlots))) return false;
        const long c = cv.current_column;
        if (section == "VI" && c == 1) ms.coupled_columns = 1;
        if (section == "VI" && c == 2) ms.coupled_columns_2 = 1;

        // The builder writes the units group into the first section of a
        // flow-calculator line whatever its slot.
        if (c == 1 || c == 5 || (ms.fc_run && next_token_is("UNITS"))) {
            if (!skip_token()) return false;
            if (token_ == "UNITS") {
                if (!skip_token()) return false;
                std::int32_t& unit = ms.fc_run ? ms.pressure_unit_fc : ms.pressure_unit_mt;
                if (!integer_field(unit, '/', '/', 0, 3)) return false;
                if (!skip_token()) return false;
                if (!ms.fc_run && !skip_token()) return false;
            }
            if (!ms.fc_run) {
                if (token_ != "SOL") {
                    record_error(cursor_, token_, "expected SOL");
                    return false;
                }
                if (!parse_solve_for()) return false;
            }
        }

        // The mirror kind is flow until a named set point changes it.
        cv.setpoint_kind_mirror[c] = 2;
        // Lines other than MT and FC need "PH/N/" before the length.
        if (!ms.mt_mode && !ms.fc_run && !(expect({"PH"}) && expect({"N"}))) return false;

        if (!expect({"LE"})) return false;
        if (real_field(ms.column_length[c], ',', '/', kShortestColumn, kLongestColumn) != Field::stored)
            return false;
        if (!expect({"DI"})) return false;
        if (real_field(ms.inner_diameter[c], ',', '/', 0.0001, 10000) != Field::stored) return false;
        // Other slots carry only length and diameter. token_ then holds "DI", so the parse always
        // goes on to the next section.
        if (c != 1 && c != 2 && c != 5) return !section_ends_line(c);

        if (!expect({"FI"})) return false;
        // The film limit grows with the diameter and its slack with the limit, so a film written
        // at the limit reads back as stored.
        const double thickest_film = kMaxFilmPerDiameter * ms.inner_diameter[c];
        if (real_field(ms.film_thickness[c], ',', '/', 0, thickest_film,
                       {kComputedBoundSlack * thickest_film}) != Field::stored)
            return false;
        if (!expect({"OUTLET_PR"})) return false;
        if (real_field(ms.outlet_pressure[c], ',', '/', 0, 333001) != Field::stored) return false;
        if (!expect({"ATM_PR"})) return false;
        if (real_field(ms.ambient_pressure[c], ',', '/', 0.001, 233000) != Field::stored) return false;

        if (ms.fc_run) {
            if (!expect({"INJ_TEMP"})) return false;
            if (real_field(ms.injector_temperature[c], '/', '/', -250, 1000) != Field::stored) return false;
            if (!expect({"INJ_VOLUME"})) return false;
            if (real_field(ms.liner_volume[c], '/', '/', -250, 1000) != Field::stored) return false;
        }

        // ',' also ends these keywords. ROOM_TEMP fills element 0 of injector_temperature, the
        // room temperature that init_gas_property_tables sets to 22 °C.
        if (!expect({"REG", "ROOM_TEMP"}, '/', ',')) return false;
        if (token_ == "ROOM_TEMP") {
            if (real_field(ms.injector_temperature[0], '/', '/', -250, 1000) != Field::stored) return false;
            if (!expect({"REG"}, '/', ',')) return false;
        }
        if (!expect({"FLOW", "PRESSURE", "LINEAR", "PRES_PROG"}, '/', ',')) return false;
        // These codes are the ones regulation_entry writes back; PRES_PROG levels go only to the
        // parse tables.
        std::int32_t& regulation = r_.oven_programs.regulation_mode[c];
        if (token_ == "PRESSURE") regulation = 1;
        if (token_ == "FLOW") regulation = 2;
        if (token_ == "LINEAR") regulation = 3;
        if (token_ == "PRES_PROG") {
            regulation = 4;
            if (!parse_pressure_program()) return false;
        }

        if (!expect({"GAS"}, '/', ',')) return false;
        if (!expect({"HE", "HY", "NI", "AR"}, '/', ',')) return false;
        // Gas codes 1 to 4 are the rows of gas_viscosity_table.
        if (token_ == "HE") ms.carrier_gas[c] = 1;
        if (token_ == "HY") ms.carrier_gas[c] = 2;
        if (token_ == "NI") ms.carrier_gas[c] = 3;
        if (token_ == "AR") ms.carrier_gas[c] = 4;

        // Only SETPOINTS starts with 'S' here. A RAMP_SET inside it ends the whole line at this
        // point, without error.
        if (peek() == 'S') {
            bool line_ends = false;
            if (!parse_setpoints(c, line_ends)) return false;
            if (line_ends) return false;
        }

        if (!expect({"TEMP_PROG", "COL_END"})) return false;
        // COL_END right after the gas leaves the oven program unread.
        if (token_ == "COL_END") return !section_ends_line(c);
        if (!parse_oven_program(c)) return false;

        if (peek() == 'I') {
            if (!expect({"INJ"}) || !expect({"TEMP"})) return false;
            if (real_field(ms.injection_temp_entry[c], ',', '/', -35, 1000) != Field::stored) return false;
        }

        if (!expect({"NI", "TI", "RT", "COL_END", "FINISHED"})) return false;
        // Stays set when no RT list follows, including when the list given is TI or NI.
        cv.rt_list_absent = 1;
        if (token_ == "RT" || token_ == "TI" || token_ == "NI") {
            const bool retention_times = token_ == "RT";
            if (retention_times) cv.rt_list_absent = 0;
            if (!parse_list(retention_times)) return false;
            // The builder writes "RT_END" and "COL_END" here.
            if (!skip_token() || !skip_token()) return false;
        }
        return !section_ends_line(c);
    }

    bool section_ends_line(long c) const {
        // An MT slot 1 that ends in COL_END goes on to slot 2; only a FINISHED read last ends an
        // MT line.
        if (c == 1 && !r_.main_state.mt_mode) return true;
        return token_ == "FINISHED";
    }

    bool parse_solve_for() {
        MainState& ms = r_.main_state;
        if (we_mode_) {
            SegmentedColumns& sc = r_.segmented_columns;
            double value = 0;
            if (!expect({"TAR"})) return false;
            const Field tar = real_field(value, '/', ',', -0.001, 10000);
            // The target is stored, rounded to an integer, even when out of range; only a failed
            // field leaves it untouched.
            if (tar != Field::failed)
                sc.target_tar = static_cast<std::int32_t>(
                    to_int_saturated(round_even(value), std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max(), 0));
            if (tar != Field::stored) return false;
            if (!expect({"RTV"})) return false;
            if (real_field(sc.target_rtv, '/', ',', 0.999, 3.001) != Field::stored) return false;
            if (!expect({"TRES"})) return false;
            if (real_field(ms.target_tres, '/', ',', -0.001, 10) != Field::stored) return false;
            if (!expect({"MRES"})) return false;
            if (real_field(ms.target_mres, '/', '/', 0.1, 10000) != Field::stored) return false;
        } else {
            const bool terminated = read_token('/', '/');
            if (!valid()) return false;
            if (!terminated) {
                record_error(cursor_, token_, "text ends before a separator");
                return false;
            }
            // The builder writes "SOL//SOL_END/" when no choice is set; the
            // empty choice is read together with the "SOL_END" after it.
            if (token_ == "/SOL_END") return true;
            if (token_ == "BEST") {
                ms.solve_best = 1;
            } else if (token_ == "FAST") {
                ms.solve_fast = 1;
            } else if (token_ == "TRANSLATE") {
                ms.solve_translate = 1;
            } else if (token_ == "CUSTOM") {
                ms.solve_custom = 1;
            } else if (token_ == "VANDEEMTER") {
                ms.solve_vandeemter = 1;
            } else {
                record_error(cursor_, token_, "expected one of BEST, FAST, TRANSLATE, CUSTOM, VANDEEMTER");
                return false;
            }
        }
        return expect({"SOL_END"});
    }

    // Carrier-gas program levels: read and checked, kept in the parse tables only.
    bool parse_pressure_program() {
        ParseWork& pw = r_.parse_work;
        const bool mt = r_.main_state.mt_mode != 0;
        // Counts are reset for every level, so a program shorter than the previous one leaves no
        // old levels counted.
        for (long l = 1; l <= kLevels; ++l) {
            pw.pressure_level_table.count[l] = 0;
            pw.pressure_hold_level_table.count[l] = 0;
            pw.pressure_ramp_level_table.count[l] = 0;
        }
        long level = 1;
        for (;;) {
            pw.pressure_level_table.values[level][1] = 0;
            pw.pressure_hold_level_table.values[level][1] = 0;
            pw.pressure_ramp_level_table.values[level][1] = 0;
            // Levels are chained by RAMP: "PRES/100/HOLD/1/RAMP/10/PRES/200/HOLD/2/PRES_PROG_END"
            // is two levels. A level whose list is not followed by HOLD must end the program.
            if (token_ != "PRES_PROG_END" && !expect({"PRES", "PRES_PROG_END"})) return false;
            if (token_ == "PRES") {
                if (!read_list(pw.pressure_level_table, level, -250, 650)) return false;
                if (!expect({"HOLD", "PRES_PROG_END"})) return false;
                if (token_ == "HOLD") {
                    if (!mt && level > 2) {
                        record_error(cursor_, token_, "HOLD only on levels 1 and 2 outside MT");
                        return false;
                    }
                    if (!read_list(pw.pressure_hold_level_table, level, -0.0000001, 10000)) return false;
                    if (!expect({"RAMP", "PRES_PROG_END"})) return false;
                    if (token_ == "RAMP" && !read_list(pw.pressure_ramp_level_table, level, -35, 10000))
                        return false;
                }
            }
            if (token_ == "PRES_PROG_END") return true;
            if (level == kLevels) {
                record_error(cursor_, token_, "more than 128 program levels");
                return false;
            }
            ++level;
        }
    }

    // Set-point entries up to "SETPOINTS_END"; line_ends after a "RAMP_SET".
    bool parse_setpoints(long c, bool& line_ends) {
        MainState& ms = r_.main_state;
        Colvar& cv = r_.colvar;
        if (!expect({"SETPOINTS"})) return false;
        bool ramp_set = false;
        for (;;) {
            if (!expect({"PR", "FL", "LV", "DT", "OP", "TEMP_SET", "ROOM_TEMP", "RAMP_SET", "SETPOINTS_END"}))
                return false;
            // "N" in place of a value skips the entry: the cursor moves over the N and lands on
            // its separator.
            if (peek() == 'N') {  // no value given: the entry is skipped
                cursor_ += 2;
                if (token_ == "SETPOINTS_END") break;
                continue;
            }
            if (token_ == "SETPOINTS_END") break;
            if (token_ == "TEMP_SET") {
                if (real_field(ms.flow_temperature[c], '/', '/', -250, 1000) != Field::stored) return false;
                // TEMP_SET must be followed by a set-point entry, whose value is then read below.
                if (!expect({"PR", "FL", "LV", "DT", "OP"})) return false;
            } else if (token_ == "RAMP_SET") {
                // The builder writes the requested ramp before the column's
                // set-point entry, so further entries may follow it.
                if (!integer_field(cv.ramp_set_index, '/', '/', -250, 1000)) return false;
                // RAMP_SET reads two fields ended by '/': the ramp number, then its rate.
                if (real_field(cv.ramp_set_value, '/', '/', -250, 1000) != Field::stored) return false;
                ramp_set = true;
                continue;
            }
            if (!read_setpoint_values(c)) return false;
        }
        // The request counts only once its set points have ended without error.
        if (ramp_set) cv.ramp_set_given = 1;
        line_ends = ramp_set;
        return true;
    }

    bool read_setpoint_values(long c) {
        MainState& ms = r_.main_state;
        ParseWork& pw = r_.parse_work;
        // The count starts over for each set-point entry.
        pw.setpoint_value_count = 0;
        std::int32_t named_kind = 0;
        if (token_ == "PR") named_kind = 1;
        if (token_ == "FL") named_kind = 2;
        if (token_ == "LV") named_kind = 3;
        if (token_ == "DT") named_kind = 4;
        if (named_kind != 0) {
            ms.setpoint_kind[c] = named_kind;
            r_.colvar.setpoint_kind_mirror[c] = named_kind;
            r_.carrier_control_template.last_setpoint_kind = named_kind;
        }
        // "OP" and "ROOM_TEMP" read their value as the column's current kind.
        const std::int32_t kind = ms.setpoint_kind[c];
        // A kind outside 1 to 4 reads no value here.
        if (kind < 1 || kind > 4) return true;

        double minimum = 0;
        double maximum = 0;
        BoundRule rule;
        double* target = nullptr;
        switch (kind) {
            case 1:
                // Any absolute inlet pressure above vacuum: below the outlet
                // the flow model computes with a raised inlet.
                minimum = -ms.ambient_pressure[c];
                // With an ambient of 100, for example, a gauge of −100 is refused and −99.9 is
                // accepted.
                rule.open_minimum = true;
                maximum = kHighestGaugeSetpoint;
                target = &ms.inlet_pressure_gauge[c];
                break;
            case 2:
                minimum = kLowestFlowSetpoint;
                maximum = kHighestFlowSetpoint;
                target = &ms.column_flow[c];
                break;
            case 3:
                minimum = kLowestVelocitySetpoint;
                maximum = kHighestVelocitySetpoint;
                target = &ms.average_velocity[c];
                break;
            default:
                minimum = kLowestHoldupSetpoint;
                maximum = kHighestHoldupSetpoint;
                target = &ms.holdup_time[c];
                break;
        }
        do {
            if (pw.setpoint_value_count >= kLevels) {
                record_error(cursor_, token_, "more than 128 values in a list");
                return false;
            }
            ++pw.setpoint_value_count;
            const Field f = real_field(pw.setpoint_values[pw.setpoint_value_count], ',', '/', minimum,
                                       maximum, rule);
            // Only the list's first value reaches the column, even when it is out of range;
            // further values stay in setpoint_values.
            if (f != Field::failed) *target = pw.setpoint_values[1];
            if (f != Field::stored) return false;
        } while (at(cursor_) != '/');
        return true;
    }

    bool parse_oven_program(long c) {
        MainState& ms = r_.main_state;
        ParseWork& pw = r_.parse_work;
        LevelValueTable& temp = pw.temp_level_table;
        LevelValueTable& hold = pw.hold_level_table;
        LevelValueTable& ramp = pw.ramp_level_table;
        const bool mt = ms.mt_mode != 0;
        for (long l = 1; l <= kLevels; ++l) {
            temp.count[l] = 0;
            hold.count[l] = 0;
            ramp.count[l] = 0;
        }
        long level = 1;
        for (;;) {
            // A level without an entry reads 0 as its first value, and that 0 is what reaches
            // oven_programs.
            temp.values[level][1] = 0;
            hold.values[level][1] = 0;
            ramp.values[level][1] = 0;
            // Outside MT there are at most three levels, with holds and ramps on levels 1 and 2
            // only.
            if (!mt && level > 3) {
                record_error(cursor_, token_, "more than 3 program levels outside MT");
                return false;
            }
            if (!expect({"TEMP", "TEMP_PROG_END"})) return false;
            if (token_ == "TEMP") {
                // The top limit rises with the level, as highest_level_temperature shows.
                if (!read_list(temp, level, -250, highest_level_temperature(level))) return false;
                if (!expect({"HOLD", "TEMP_PROG_END"})) return false;
                if (token_ == "HOLD") {
                    if (!mt && level > 2) {
                        record_error(cursor_, token_, "HOLD only on levels 1 and 2 outside MT");
                        return false;
                    }
                    if (!read_list(hold, level, -0.0000001, 10000)) return false;
                    if (!expect({"RAMP", "TEMP_PROG_END"})) return false;
                    if (token_ == "RAMP") {
                        if (!mt && level > 2) {
                            record_error(cursor_, token_, "RAMP only on levels 1 and 2 outside MT");
                            return false;
                        }
                        if (!read_list(ramp, level, -35, 10000)) return false;
                    }
                }
            }
            if (token_ == "TEMP_PROG_END") break;
            if (level == kLevels) {
                record_error(cursor_, token_, "more than 128 program levels");
                return false;
            }
            ++level;
        }
        // Recorded, but the program read so far is still stored.
        if (level == 1 && hold.count[1] == 0)
            record_error(cursor_, token_, "one-level program without a hold");
        // Only slot 1 of a method translation is copied into oven_programs, taking the first value
        // of each level. Holds become seconds: a 2.5 min hold is stored as 150.
        if (mt && c == 1) {
            OvenPrograms& op = r_.oven_programs;
            ms.oven_level_count[c] = static_cast<std::int32_t>(level);
            for (long i = 1; i <= level; ++i) {
                op.oven_temperature[c][i] = temp.values[i][1];
                op.oven_hold_time[c][i] = hold.values[i][1] * 60.0;
                op.oven_ramp_rate[c][i] = ramp.values[i][1];
            }
        }
        // False when the one-level error above was recorded, though the program is kept.
        return valid();
    }

    // A retention-time list ("RT", minutes) or a list of k-value pairs ("TI", "NI").
    bool parse_list(bool retention_times) {
        MainState& ms = r_.main_state;
        RtList& rt = r_.rt_list;
        // solute_count[1] counts entries of either list kind; rt_list_count tracks only the last
        // nonzero retention time kept.
        ms.solute_count[1] = 0;
        rt.rt_list_count = 0;
        // The list ends where the next token starts with 'T' or 'R', as RT_END does.
        do {
            double surplus = 0;
            const bool keep = ms.solute_count[1] < kMaxListEntries;
            const long n = keep ? ++ms.solute_count[1] : 0;
            if (retention_times) {
                double& value = keep ? rt.rt_list_value[n] : surplus;
                const Field f = real_field(value, '/', ',', 0, 200000000);
                // Minutes become seconds, also for a value out of range.
                if (f != Field::failed) value *= 60.0;
                if (f != Field::stored) return false;
                if (keep) {
                    // With "RT/1.5,0,2/" the 0 is dropped and 2 takes position 2. The list holds
                    // 90 and 120 seconds with a count of 2.
                    if (value == 0) {
                        --ms.solute_count[1];  // a retention time of 0 is no entry
                    } else {
                        rt.rt_list_count = static_cast<std::int32_t>(n);
                    }
                }
            } else {
                double& prefactor = keep ? ms.solute_k_prefactor[1][n] : surplus;
                // A TI or NI entry is a pair "prefactor,exponent" ended by '/', with the prefactor
                // in 0 to 20.
                if (real_field(prefactor, ',', ',', 0, 20) != Field::stored) return false;
                double& exponent = keep ? ms.solute_k_exponent[1][n] : surplus;
                if (real_field(exponent, '/', '/', 0, 1000000) != Field::stored) return false;
            }
            // Values beyond the 300th are read and dropped up to the list's
            // end, so that the rest of the line stays in step.
        } while (peek() != 'T' && peek() != 'R');
        return true;
    }

    std::string text_;
    long length_;
    EngineRecords& r_;
    long cursor_ = 0;  // 1-based index of the last character consumed
    // The last token read, quotes removed, at most 80 characters.
    std::string token_;
    // The last number field's text, reported as the segment of its error.
    std::string field_text_;
    // Set by a WE line: its SOL group carries TAR, RTV, TRES and MRES targets instead of a choice.
    bool we_mode_ = false;
    // Written only while it is still valid, so it keeps the line's first failure.
    MethodStringParseOutcome outcome_;
};

}  // namespace

MethodStringParseOutcome parse_method_string() {
    // The by-value parameter copies the buffer, so records written during the parse cannot change
    // the text being read.
    MethodStringParser parser(records().colvar.method_string_buffer);
    return parser.run();
}

}  // namespace gc
