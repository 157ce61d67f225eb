// A method stays what the user made it. Over random states reached the way
// the window reaches them (method lines, typed fields, outlet buttons, lists,
// Solve-for choices, double-clicks, length arrows, column transfers):
//   - a recompute whose inputs did not change leaves every stored input and
//     result bit for bit, and the four kept strings as they were, however
//     often it runs;
//   - saving, opening and running again gives the same four lines.
// Random but seeded, so every run walks the same states.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/session/column_transfers.h"
#include "engine/session/input_fields.h"
#include "engine/session/method_files.h"
#include "engine/session/mode_controls.h"
#include "engine/session/window_protocol.h"
#include "engine/state/records.h"
#include "engine/strings/number_text.h"
#include "tests/session/method_draw.h"

namespace gc {
namespace {

// The bits of a double, so that equal means bit for bit (NaN included).
std::uint64_t bits(double v) {
    std::uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// What a user can see or save of both panels: the four kept strings and
// every input and flow figure of the three columns, as bits.
struct Held {
    std::array<std::string, 4> lines;
    std::vector<std::uint64_t> values;

    bool operator==(const Held&) const = default;
};

Held held() {
    const EngineRecords& r = records();
    const MainState& ms = r.main_state;
    const OvenPrograms& op = r.oven_programs;
    const Colvar& cv = r.colvar;
    Held h{{cv.mt_input_string, cv.mt_output_string, cv.fc_input_string, cv.fc_output_string}, {}};
    auto add = [&h](double v) { h.values.push_back(bits(v)); };
    for (long c : {1L, 2L, 5L}) {
        add(ms.setpoint_kind[c]);
        add(cv.setpoint_kind_mirror[c]);
        add(op.regulation_mode[c]);
        add(ms.carrier_gas[c]);
        for (double v : {ms.column_length[c], ms.inner_diameter[c], ms.film_thickness[c], ms.outlet_pressure[c],
                         ms.ambient_pressure[c], ms.inlet_pressure_gauge[c], ms.column_flow[c],
                         ms.average_velocity[c], ms.holdup_time[c]})
            add(v);
    }
    for (double v : {ms.flow_temperature[5], ms.injector_temperature[5], ms.liner_volume[5], ms.liner_flow[5]})
        add(v);
    for (int p : {1, 2}) {
        add(ms.oven_level_count[p]);
        for (long i = 1; i <= 5; ++i)
            for (double v : {op.oven_temperature[p][i], op.oven_hold_time[p][i], op.oven_ramp_rate[p][i]}) add(v);
    }
    for (double v : {ms.run_time[1], ms.run_time[2]}) add(v);
    for (int b : {int{ms.solve_translate}, int{ms.solve_best}, int{ms.solve_fast}, int{ms.solve_custom}, ms.pressure_unit_mt,
                  ms.pressure_unit_fc})
        add(b);
    return h;
}

// Where the two differ, for the failure message.
std::string first_difference(const Held& a, const Held& b) {
    for (std::size_t i = 0; i < a.lines.size(); ++i)
        if (a.lines[i] != b.lines[i]) return "line " + std::to_string(i + 1) + ":\n" + a.lines[i] + "\n" + b.lines[i];
    for (std::size_t i = 0; i < a.values.size(); ++i)
        if (a.values[i] != b.values[i]) return "value " + std::to_string(i);
    return "";
}

// One window action drawn at random, then the display's recompute.
class WindowWalk {
   public:
    explicit WindowWalk(std::uint64_t seed) : draw_(seed) {}

    MethodDraw& draw() { return draw_; }

    // Returns what was done, for the trace.
    std::string step() {
        const int slot = slot_of(draw_.below(3));
        switch (draw_.below(10)) {
            case 0:
            case 1:
            case 2:
                return type_field();
            case 3:
                run_recompute(draw_.below(2) ? click_outlet_atm(slot) : click_outlet_vacuum(slot));
                return "outlet " + std::to_string(slot);
            case 4:
                run_recompute(choose_carrier_gas(slot, static_cast<int>(draw_.below(3))));
                return "gas " + std::to_string(slot);
            case 5:
                run_recompute(choose_pressure_unit(draw_.below(2) ? Panel::method_translation : Panel::flow_calculator,
                                                   static_cast<int>(draw_.below(4))));
                return "unit";
            case 6:
                run_recompute(choose_regulation(static_cast<int>(draw_.below(3))));
                return "regulation";
            case 7:
                run_recompute(choose_solve_for(static_cast<SolveFor>(draw_.below(4)), true));
                return "solve for";
            case 8: {
                const FieldId id = setpoint_field(slot, static_cast<int>(draw_.below(4)));
                run_recompute(double_click_setpoint(id));
                return "double-click " + std::string(field_name(id));
            }
            default:
                switch (draw_.below(3)) {
                    case 0:
                        run_recompute(draw_.below(2) ? step_fc_length_up() : step_fc_length_down());
                        return "length arrow";
                    case 1:
                        use_mt_column_in_fc(1 + static_cast<int>(draw_.below(2)));
                        return "MT column to FC";
                    default:
                        use_fc_column_in_mt(1 + static_cast<int>(draw_.below(2)));
                        return "FC column to MT";
                }
        }
    }

   private:
    static int slot_of(std::uint64_t i) { return i == 0 ? 1 : i == 1 ? 2 : 5; }

    static FieldId setpoint_field(int slot, int quantity) {
        static constexpr FieldId fields[4][3] = {{FieldId::Inlet1, FieldId::Inlet2, FieldId::Inlet5},
                                                 {FieldId::Flow1, FieldId::FLow2, FieldId::Flow5},
                                                 {FieldId::Linear1, FieldId::Linear2, FieldId::Linear5},
                                                 {FieldId::Dead1, FieldId::Dead2, FieldId::Dead5}};
        return fields[quantity][slot == 1 ? 0 : slot == 2 ? 1 : 2];
    }

    // A value inside the field's range as it stands, typed and left.
    std::string type_field() {
        const auto id = static_cast<FieldId>(draw_.below(kFieldCount));
        if (!field_enabled(id)) return "disabled " + std::string(field_name(id));
        const FieldRange range = field_range(id);
        const double typical = range.min <= 1 && 1 <= range.max ? 1 : range.min;
        const std::string text = general_number_text(draw_.range(range.min, range.max, typical));
        enter_field(id, "");
        run_recompute(commit_field(id, text).recompute);
        return "typed " + text + " in " + std::string(field_name(id));
    }

    MethodDraw draw_;
};

// The method translation's input string without the new column's set point.
std::string without_new_columns_setpoint(std::string line) {
    const std::size_t column_2 = line.find("SC/COL/2/");
    const std::size_t from = line.find("/SETPOINTS/", column_2);
    const std::size_t to = line.find("/SETPOINTS_END/", from);
    if (column_2 == std::string::npos || from == std::string::npos || to == std::string::npos) return line;
    return line.erase(from, to - from);
}

// Recomputing both panels, again and again, changes nothing. The one
// exception is the new column's set point in the method translation's input
// string after the first recompute: the string is built before the run, and
// a Solve-for rule sets the new column's flow in the run.
void expect_recompute_keeps(const std::string& trace) {
    Held before = held();
    for (int i = 0; i < 3; ++i) {
        get_mt();
        get_fc();
        Held after = held();
        if (i == 0 && without_new_columns_setpoint(before.lines[0]) == without_new_columns_setpoint(after.lines[0]))
            before.lines[0] = after.lines[0];
        ASSERT_TRUE(after == before) << trace << "\nrecompute " << i + 1 << " moved "
                                     << first_difference(before, after);
    }
}

std::array<std::string, 4> saved_and_reopened(const std::string& path) {
    std::string error;
    EXPECT_TRUE(save_method_file(path, &error)) << error;
    start_fresh_program(2026);
    const auto lines = read_method_file(path, &error);
    EXPECT_TRUE(lines.has_value()) << error;
    if (!lines) return {};
    const MethodFileOpenReport report = open_method_file_lines(*lines, {});
    EXPECT_FALSE(report.damaged()) << method_file_damage_text(report);
    return held().lines;
}

bool opened(const std::string& line, std::string& trace) {
    trace += "\nopened " + line;
    if (load_method_line(line).parse.valid) return true;
    start_fresh_program(2026);
    return false;
}

class MethodStays : public testing::Test {
   protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("method_stays_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

TEST_F(MethodStays, RecomputeSaveAndReopenMoveNothing) {
    WindowWalk walk(20261213);
    for (int w = 0; w < 60; ++w) {
        start_fresh_program(2026);
        std::string trace = "walk " + std::to_string(w);
        // A line that does not parse is not run, and leaves what it read
        // beside the kept strings of the last run: start again then.
        if (walk.draw().below(3) != 0 && !opened(walk.draw().fc_line(), trace)) continue;
        if (walk.draw().below(4) != 0 && !opened(walk.draw().mt_line(), trace)) continue;
        expect_recompute_keeps(trace);
        for (int s = 0; s < 8; ++s) {
            const std::string step = walk.step();
            trace += "\n" + step;
            // A double-click makes a figure of the last run the set point
            // and shows the figures of that run: the next recompute computes
            // from the new set point, and only the ones after it must agree.
            if (step.rfind("double-click", 0) == 0) {
                get_mt();
                get_fc();
            }
            expect_recompute_keeps(trace);
            if (HasFatalFailure()) return;
        }

        // Save, open and run; then save that again: the lines do not move.
        const Held kept = held();
        const std::array<std::string, 4> reopened = saved_and_reopened(path("a.mt"));
        EXPECT_EQ(reopened[0], kept.lines[0]) << trace;
        EXPECT_EQ(reopened[2], kept.lines[2]) << trace;
        const Held opened = held();
        EXPECT_EQ(saved_and_reopened(path("b.mt")), opened.lines) << trace;
        if (HasFailure()) return;
    }
}

// Every committed varied method, opened, saved and opened again, gives the
// four lines it was saved with.
TEST_F(MethodStays, VariedMethodsReopenAsTheyWereSaved) {
    std::ifstream in(std::string(GC_TEST_DATA_DIR) + "/varied.txt");
    ASSERT_TRUE(in) << GC_TEST_DATA_DIR;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        start_fresh_program(2026);
        ASSERT_TRUE(load_method_line(line).parse.valid) << "varied.txt line " << number;
        const Held kept = held();
        EXPECT_EQ(saved_and_reopened(path("v.mt")), kept.lines) << "varied.txt line " << number;
    }
}

}  // namespace
}  // namespace gc
