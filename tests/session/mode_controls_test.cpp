// The window's buttons, lists and radio buttons without the window.
#include "engine/session/mode_controls.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/session/input_fields.h"
#include "engine/session/window_protocol.h"
#include "engine/session/window_state.h"
#include "engine/state/records.h"

namespace gc {
namespace {

class ModeControls : public ::testing::Test {
   protected:
    void SetUp() override {
        start_fresh_program(2026);
        window_state() = WindowState{};
    }
    void TearDown() override { window_state() = WindowState{}; }
    MainState& ms() { return records().main_state; }
    OvenPrograms& op() { return records().oven_programs; }
    Colvar& cv() { return records().colvar; }

    // Marks the kept input strings so that the next run shows in them.
    void mark_strings() {
        const std::string mark(1, '-');
        cv().mt_input_string = mark;
        cv().fc_input_string = mark;
    }
    bool mt_ran() { return cv().mt_input_string != "-"; }
    bool fc_ran() { return cv().fc_input_string != "-"; }
    bool mt_input_has(const std::string& part) {
        return cv().mt_input_string.find(part) != std::string::npos;
    }
    bool fc_input_has(const std::string& part) {
        return cv().fc_input_string.find(part) != std::string::npos;
    }
};

TEST_F(ModeControls, AtmUsesTheAmbientPressureOfTheOriginalColumn) {
    // Slots 2 and 5 hold other ambient pressures; every Atm button stores slot 1's.
    ms().ambient_pressure[2] = 90.0;
    ms().ambient_pressure[5] = 95.0;
    const double atm = ms().ambient_pressure[1];
    ASSERT_EQ(atm, 101.325);

    mark_strings();
    EXPECT_EQ(click_outlet_atm(2), Recompute::get_mt);
    EXPECT_EQ(ms().outlet_pressure[2], atm);
    EXPECT_TRUE(mt_ran());
    EXPECT_FALSE(fc_ran());
    EXPECT_TRUE(outlet_selection(2).atm);
    EXPECT_FALSE(outlet_selection(2).vacuum);

    mark_strings();
    EXPECT_EQ(click_outlet_atm(5), Recompute::get_fc);
    EXPECT_EQ(ms().outlet_pressure[5], atm);
    EXPECT_TRUE(fc_ran());
    EXPECT_FALSE(mt_ran());
    EXPECT_EQ(ms().fc_run, 0);
    EXPECT_TRUE(fc_input_has("/OUTLET_PR/101.325/")) << cv().fc_input_string;
    // The display compares slot 5 with its own ambient pressure.
    EXPECT_FALSE(outlet_selection(5).atm);

    EXPECT_EQ(click_outlet_atm(1), Recompute::get_mt);
    EXPECT_EQ(ms().outlet_pressure[1], atm);
    EXPECT_TRUE(outlet_selection(1).atm);

    EXPECT_EQ(click_outlet_atm(3), Recompute::none);
    EXPECT_EQ(ms().outlet_pressure[3], 0.0);
}

TEST_F(ModeControls, VacuumAndTheFieldBeingEdited) {
    // The window commits the edited field first: the length is stored and run,
    // then the outlet is set and run once more.
    click_outlet_atm(1);
    enter_field(FieldId::Length1, "30.00");
    EXPECT_EQ(commit_field(FieldId::Length1, "25").recompute, Recompute::get_mt);
    mark_strings();
    EXPECT_EQ(click_outlet_vacuum(1), Recompute::get_mt);
    EXPECT_TRUE(mt_input_has("/LE/25/DI/0.25/FI/0.25/OUTLET_PR/0/")) << cv().mt_input_string;
    EXPECT_EQ(ms().outlet_pressure[1], 0.0);
    EXPECT_TRUE(outlet_selection(1).vacuum);
    EXPECT_FALSE(outlet_selection(1).atm);

    EXPECT_EQ(click_outlet_vacuum(5), Recompute::get_fc);
    EXPECT_TRUE(outlet_selection(5).vacuum);

    // Any difference from the ambient pressure selects neither button.
    ms().outlet_pressure[2] = ms().ambient_pressure[1] + 1e-9;
    EXPECT_FALSE(outlet_selection(2).atm);
    EXPECT_FALSE(outlet_selection(2).vacuum);
}

TEST_F(ModeControls, CarrierGasLists) {
    mark_strings();
    EXPECT_EQ(choose_carrier_gas(2, 1), Recompute::get_mt);
    EXPECT_EQ(ms().carrier_gas[2], 2);
    EXPECT_EQ(ms().carrier_gas[1], 1);
    EXPECT_TRUE(mt_input_has("COL/2/LE/15/DI/0.25/FI/0.25/OUTLET_PR/0/ATM_PR/101.325/REG/FLOW/GAS/HY/"))
        << cv().mt_input_string;
    EXPECT_FALSE(fc_ran());

    mark_strings();
    EXPECT_EQ(choose_carrier_gas(5, 2), Recompute::get_fc);
    EXPECT_EQ(ms().carrier_gas[5], 3);
    EXPECT_TRUE(fc_ran());
    EXPECT_FALSE(mt_ran());

    // No selection, or a slot without a list: nothing.
    mark_strings();
    EXPECT_EQ(choose_carrier_gas(1, -1), Recompute::none);
    EXPECT_EQ(choose_carrier_gas(1, 6), Recompute::none);
    EXPECT_EQ(choose_carrier_gas(4, 0), Recompute::none);
    EXPECT_EQ(ms().carrier_gas[1], 1);
    EXPECT_FALSE(mt_ran() || fc_ran());
}

TEST_F(ModeControls, PressureUnitChangesOnlyTheShownUnit) {
    const double inlet = ms().inlet_pressure_gauge[1];
    const double flow = ms().column_flow[2];
    EXPECT_EQ(choose_pressure_unit(Panel::method_translation, 1), Recompute::get_mt);
    EXPECT_EQ(ms().pressure_unit_mt, 1);
    EXPECT_EQ(ms().pressure_unit_fc, 0);
    EXPECT_TRUE(mt_input_has("/UNITS/PRES/1/")) << cv().mt_input_string;
    EXPECT_EQ(ms().inlet_pressure_gauge[1], inlet);
    EXPECT_EQ(ms().column_flow[2], flow);
    // Typed pressures follow the new unit.
    EXPECT_DOUBLE_EQ(field_range(FieldId::Inlet1).max, 433001.0);

    mark_strings();
    EXPECT_EQ(choose_pressure_unit(Panel::flow_calculator, 3), Recompute::get_fc);
    EXPECT_EQ(ms().pressure_unit_fc, 3);
    EXPECT_TRUE(fc_input_has("/UNITS/PRES/3/")) << cv().fc_input_string;
    EXPECT_FALSE(mt_ran());

    EXPECT_EQ(choose_pressure_unit(Panel::flow_calculator, 4), Recompute::none);
    EXPECT_EQ(choose_pressure_unit(Panel::method_translation, -1), Recompute::none);
    EXPECT_EQ(ms().pressure_unit_fc, 3);
    EXPECT_EQ(ms().pressure_unit_mt, 1);
}

TEST_F(ModeControls, RegulationOfBothColumns) {
    EXPECT_EQ(choose_regulation(0), Recompute::get_mt);
    EXPECT_EQ(op().regulation_mode[1], 1);
    EXPECT_EQ(op().regulation_mode[2], 1);
    EXPECT_EQ(op().regulation_mode[5], 1);
    EXPECT_TRUE(mt_input_has("/REG/PRESSURE/")) << cv().mt_input_string;
    EXPECT_EQ(choose_regulation(2), Recompute::get_mt);
    EXPECT_EQ(op().regulation_mode[1], 3);
    EXPECT_EQ(op().regulation_mode[2], 3);
    EXPECT_EQ(choose_regulation(3), Recompute::none);
    EXPECT_EQ(op().regulation_mode[1], 3);
}

TEST_F(ModeControls, SolveFor) {
    struct Case {
        SolveFor choice;
        int best, fast, translate, custom;
        int kind2;  // set point of slot 2 afterwards, from 3 before
        const char* keyword;
    };
    const Case cases[] = {
        {SolveFor::efficiency, 1, 0, 0, 0, 2, "/SOL/BEST/"},
        {SolveFor::speed, 0, 1, 0, 0, 2, "/SOL/FAST/"},
        {SolveFor::translate, 0, 0, 1, 0, 2, "/SOL/TRANSLATE/"},
        {SolveFor::custom, 0, 0, 0, 1, 3, "/SOL/CUSTOM/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        start_fresh_program(2026);
        ms().setpoint_kind[2] = 3;
        cv().setpoint_kind_mirror[2] = 3;
        ms().solve_length = 1;
        ms().solve_translate = 0;
        mark_strings();
        EXPECT_EQ(choose_solve_for(c.choice, true), Recompute::get_mt);
        EXPECT_EQ(ms().solve_best, c.best);
        EXPECT_EQ(ms().solve_fast, c.fast);
        EXPECT_EQ(ms().solve_translate, c.translate);
        EXPECT_EQ(ms().solve_custom, c.custom);
        EXPECT_EQ(ms().solve_length, 0);
        EXPECT_EQ(ms().setpoint_kind[2], c.kind2);
        EXPECT_EQ(cv().setpoint_kind_mirror[2], c.kind2);
        EXPECT_TRUE(mt_input_has(c.keyword)) << cv().mt_input_string;
    }

    // Checked by code (no focus): nothing changes, nothing runs.
    start_fresh_program(2026);
    mark_strings();
    EXPECT_EQ(choose_solve_for(SolveFor::custom, false), Recompute::none);
    EXPECT_EQ(ms().solve_custom, 0);
    EXPECT_EQ(ms().solve_translate, 1);
    EXPECT_FALSE(mt_ran());
}

TEST_F(ModeControls, Isothermal) {
    op().oven_hold_time[1][1] = 120.0;
    op().oven_hold_time[1][3] = 30.0;
    op().oven_hold_time[1][128] = 5.0;

    // Checked by code: nothing at all.
    OvenModeResult result = choose_isothermal(false);
    EXPECT_EQ(result.recompute, Recompute::none);
    EXPECT_EQ(op().oven_hold_time[1][1], 120.0);

    // While a file loads: only the first hold becomes 60 s.
    window_state().file_loading = true;
    mark_strings();
    result = choose_isothermal(true);
    EXPECT_EQ(result.recompute, Recompute::none);
    EXPECT_FALSE(result.isothermal_set);
    EXPECT_EQ(op().oven_hold_time[1][1], 60.0);
    EXPECT_EQ(ms().oven_level_count[1], 2);
    EXPECT_EQ(op().oven_hold_time[1][2], 60.0);
    EXPECT_FALSE(mt_ran());

    // A user's click: one level held 60 s, no holds after it.
    window_state().file_loading = false;
    op().oven_hold_time[1][1] = 120.0;
    result = choose_isothermal(true);
    EXPECT_EQ(result.recompute, Recompute::get_mt);
    EXPECT_TRUE(result.isothermal_set);
    EXPECT_EQ(ms().oven_level_count[1], 1);
    EXPECT_EQ(ms().oven_level_count[2], 1);
    EXPECT_EQ(op().oven_hold_time[1][1], 60.0);
    for (long level = 2; level <= kLevels; ++level) EXPECT_EQ(op().oven_hold_time[1][level], 0.0) << level;
    EXPECT_TRUE(mt_input_has("/TEMP_PROG/TEMP/40/HOLD/1/TEMP_PROG_END/")) << cv().mt_input_string;
    EXPECT_GT(ms().run_time[1], 0.0);
}

TEST_F(ModeControls, Ramps) {
    choose_isothermal(true);

    // While a file loads: nothing.
    window_state().file_loading = true;
    mark_strings();
    OvenModeResult result = choose_ramps(true, false);
    EXPECT_EQ(result.recompute, Recompute::none);
    EXPECT_FALSE(result.blank_first_ramp_row);
    EXPECT_EQ(ms().oven_level_count[1], 1);
    EXPECT_FALSE(mt_ran());
    window_state().file_loading = false;

    EXPECT_EQ(choose_ramps(false, false).recompute, Recompute::none);
    EXPECT_EQ(ms().oven_level_count[1], 1);

    // Isothermal still checked: a run, no new level.
    result = choose_ramps(true, true);
    EXPECT_EQ(result.recompute, Recompute::get_mt);
    EXPECT_FALSE(result.blank_first_ramp_row);
    EXPECT_EQ(ms().oven_level_count[1], 1);

    // A user's click: one ramp, its row waiting for the user's values. The
    // new level holds nothing, whatever a program before held there (a file
    // opened after a programmed one leaves its holds).
    op().oven_hold_time[1][2] = 60.0;
    result = choose_ramps(true, false);
    EXPECT_EQ(result.recompute, Recompute::get_mt);
    EXPECT_TRUE(result.blank_first_ramp_row);
    EXPECT_EQ(ms().oven_level_count[1], 2);
    EXPECT_EQ(ms().oven_level_count[2], 2);
    EXPECT_EQ(op().oven_hold_time[1][2], 0.0);
    EXPECT_EQ(op().oven_hold_time[1][1], 60.0);
}

TEST_F(ModeControls, FlowCalculatorLengthArrows) {
    struct Case {
        double before;
        bool up;
        double after;
    };
    const Case cases[] = {
        {30.0, true, 30.1}, {30.0, false, 29.9}, {0.15, false, 0.1},
        {0.1, false, 0.1},  {0.2, false, 0.1},
        // No longer than a method file reads back.
        {99999.95, true, 100000.0}, {100000.0, true, 100000.0},
    };
    for (const Case& c : cases) {
        ms().column_length[5] = c.before;
        mark_strings();
        EXPECT_EQ(c.up ? step_fc_length_up() : step_fc_length_down(), Recompute::get_fc);
        EXPECT_DOUBLE_EQ(ms().column_length[5], c.after) << c.before << (c.up ? " up" : " down");
        EXPECT_GE(ms().column_length[5], kFcArrowMinLength);
        EXPECT_TRUE(fc_ran());
        EXPECT_FALSE(mt_ran());
    }

    // The step is added in extended precision and rounded once: 0.3 m up
    // gives the double just below 0.4, where double arithmetic would give
    // the one just above it.
    ms().column_length[5] = 0.3;
    step_fc_length_up();
    EXPECT_EQ(ms().column_length[5], 0.39999999999999997);
    EXPECT_NE(ms().column_length[5], 0.3 + 0.1);
}

}  // namespace
}  // namespace gc
