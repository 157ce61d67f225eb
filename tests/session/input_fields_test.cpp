// The window's number fields without the window: key filter, range check,
// storing in record units, set points and recompute.
#include "engine/session/input_fields.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/session/mode_controls.h"
#include "engine/session/window_protocol.h"
#include "engine/session/window_state.h"
#include "engine/state/constants.h"
#include "engine/state/records.h"
#include "engine/strings/number_text.h"
#include "tests/locale_guard.h"

namespace gc {
namespace {

class InputFields : public ::testing::Test {
   protected:
    void SetUp() override {
        start_fresh_program(2026);
        window_state() = WindowState{};
    }
    MainState& ms() { return records().main_state; }
    OvenPrograms& op() { return records().oven_programs; }
    Colvar& cv() { return records().colvar; }

    // The field gains the focus showing `before` and loses it showing `after`.
    FieldCommit edit(FieldId id, std::string_view before, std::string_view after) {
        enter_field(id, before);
        return commit_field(id, after);
    }

    // Marks the kept strings so that the next run or display shows in them.
    void mark_strings() {
        const std::string mark(1, '-');
        for (std::string* s :
             {&cv().mt_input_string, &cv().mt_output_string, &cv().fc_input_string, &cv().fc_output_string})
            *s = mark;
    }
    bool mt_ran() { return cv().mt_input_string != "-"; }
    bool fc_ran() { return cv().fc_input_string != "-"; }
    bool mt_displayed() { return cv().mt_output_string != "-"; }

    // The record value a field writes, in record units.
    double& stored(FieldId id) {
        switch (id) {
            case FieldId::Length1:
                return ms().column_length[1];
            case FieldId::Diameter2:
                return ms().inner_diameter[2];
            case FieldId::Film1:
                return ms().film_thickness[1];
            case FieldId::Film2:
                return ms().film_thickness[2];
            case FieldId::Flow1:
                return ms().column_flow[1];
            case FieldId::Flow5:
                return ms().column_flow[5];
            case FieldId::Linear1:
                return ms().average_velocity[1];
            case FieldId::Dead2:
                return ms().holdup_time[2];
            case FieldId::Inlet1:
                return ms().inlet_pressure_gauge[1];
            case FieldId::Inlet5:
                return ms().inlet_pressure_gauge[5];
            case FieldId::Outlet1:
                return ms().outlet_pressure[1];
            case FieldId::Outlet5:
                return ms().outlet_pressure[5];
            case FieldId::tempset5:
                return ms().flow_temperature[5];
            case FieldId::injectortemp:
                return ms().injector_temperature[5];
            case FieldId::linervolume:
                return ms().liner_volume[5];
            case FieldId::temp11:
                return op().oven_temperature[1][1];
            case FieldId::temp12:
                return op().oven_temperature[1][2];
            case FieldId::temp13:
                return op().oven_temperature[1][3];
            case FieldId::hold12:
                return op().oven_hold_time[1][2];
            case FieldId::hold11:
                return op().oven_hold_time[1][1];
            case FieldId::ramp11:
                return op().oven_ramp_rate[1][1];
            default:
                break;
        }
        ADD_FAILURE() << "no record for " << field_name(id);
        static double none = 0;
        return none;
    }
};

TEST_F(InputFields, EveryFieldHasItsOwnName) {
    std::set<std::string_view> names;
    for (int i = 0; i < kFieldCount; ++i) names.insert(field_name(static_cast<FieldId>(i)));
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kFieldCount));
    EXPECT_EQ(field_name(FieldId::Length1), "Length1");
    EXPECT_EQ(field_name(FieldId::FLow2), "FLow2");
    EXPECT_EQ(field_name(FieldId::length5), "length5");
    EXPECT_EQ(field_name(FieldId::MaxLevel1), "MaxLevel1");
}

// Every field keeps digits, '+', '.' and backspace and moves on at Enter or
// Tab; a minus sign only in the inlet pressures, the flow-calculator
// temperatures, the first three program temperatures and the holds; a blank
// only in the holds.
TEST_F(InputFields, KeyFilters) {
    const std::set<FieldId> signed_fields = {FieldId::Inlet1,       FieldId::Inlet2, FieldId::Inlet5,
                                             FieldId::tempset5,     FieldId::temp11, FieldId::temp12,
                                             FieldId::injectortemp, FieldId::temp13};
    const std::set<FieldId> hold_fields = {FieldId::hold11, FieldId::hold12, FieldId::hold13, FieldId::hold14,
                                           FieldId::hold15};
    for (int i = 0; i < kFieldCount; ++i) {
        const FieldId id = static_cast<FieldId>(i);
        SCOPED_TRACE(std::string(field_name(id)));
        const bool hold = hold_fields.count(id) == 1;
        const bool with_sign = hold || signed_fields.count(id) == 1;
        for (char32_t key : {char32_t{8}, U'+', U'.', U'0', U'5', U'9'})
            EXPECT_EQ(key_action(id, key), KeyAction::keep) << static_cast<int>(key);
        EXPECT_EQ(key_action(id, U'-'), with_sign ? KeyAction::keep : KeyAction::discard);
        EXPECT_EQ(key_action(id, U' '), hold ? KeyAction::keep : KeyAction::discard);
        for (char32_t key : {U'a', U'E', U'e', U',', U'/', U'µ', char32_t{27}, char32_t{127}})
            EXPECT_EQ(key_action(id, key), KeyAction::discard) << static_cast<int>(key);
        EXPECT_EQ(key_action(id, 13), KeyAction::commit);
        EXPECT_EQ(key_action(id, 9), KeyAction::commit);
    }
}

// Each limit just inside and just outside, in the default state: psi on both
// panels, outlets at vacuum, ambient 101.325 kPa, 0.25 mm columns, program
// 40 °C, 330 °C, 335 °C, ...
TEST_F(InputFields, RangeOfEachField) {
    struct Case {
        FieldId id;
        const char* text;
        bool accepted;
    };
    // clang-format off
    const Case cases[] = {
        {FieldId::Length1, "0.0005", true},       {FieldId::Length1, "0.0004", false},
        {FieldId::Length1, "100000", true},       {FieldId::Length1, "100000.01", false},
        {FieldId::Diameter2, "0.0001", true},     {FieldId::Diameter2, "0.00009", false},
        {FieldId::Diameter2, "10000", true},      {FieldId::Diameter2, "10000.01", false},
        {FieldId::Film1, "0", true},              {FieldId::Film1, "-0.001", false},
        {FieldId::Film1, "122.5", true},          {FieldId::Film1, "122.6", false},
        {FieldId::Flow5, "0.001", true},          {FieldId::Flow5, "0.0009", false},
        {FieldId::Flow5, "10000", true},          {FieldId::Flow5, "10001", false},
        {FieldId::Linear1, "0.001", true},        {FieldId::Linear1, "1E4", true},
        {FieldId::Linear1, "1.0001E4", false},    {FieldId::Dead2, "0.0009", false},
        {FieldId::Inlet1, "-14.69449839814628", true}, {FieldId::Inlet1, "-14.6945", false},
        {FieldId::Inlet1, "62801.48547496163", true},  {FieldId::Inlet1, "62801.4855", false},
        {FieldId::Outlet1, "0", true},            {FieldId::Outlet1, "-0.01", false},
        {FieldId::Outlet1, "48297.7117", true},   {FieldId::Outlet1, "48297.712", false},
        {FieldId::tempset5, "-250", true},        {FieldId::tempset5, "-250.1", false},
        {FieldId::tempset5, "1000", true},        {FieldId::tempset5, "1000.1", false},
        {FieldId::injectortemp, "-200", true},    {FieldId::injectortemp, "-200.1", false},
        {FieldId::injectortemp, "1000", true},    {FieldId::injectortemp, "1001", false},
        {FieldId::linervolume, "0.001", true},    {FieldId::linervolume, "0.0009", false},
        {FieldId::linervolume, "1000", true},     {FieldId::linervolume, "1000.5", false},
        {FieldId::temp11, "-250", true},          {FieldId::temp11, "-251", false},
        {FieldId::temp11, "1000", true},          {FieldId::temp11, "1000.01", false},
        {FieldId::temp13, "335", true},           {FieldId::temp13, "334.99", false},
        {FieldId::temp13, "1000", true},          {FieldId::temp13, "1001", false},
        {FieldId::hold11, "0", true},             {FieldId::hold11, "10000", true},
        {FieldId::hold11, "10000.5", false},      {FieldId::hold11, "-1", false},
        {FieldId::ramp11, "0.0001", true},        {FieldId::ramp11, "0", false},
        {FieldId::ramp11, "4000", true},          {FieldId::ramp11, "4000.1", false},
        {FieldId::MaxLevel1, "0.9", false},       {FieldId::MaxLevel1, "4.01", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(field_name(c.id)) + " " + c.text);
        start_fresh_program(2026);
        // The narrowest bore takes no more than the thinnest films.
        for (long slot : {1L, 2L, 5L}) ms().film_thickness[slot] = 0;
        const double before = c.id == FieldId::MaxLevel1 ? 0 : stored(c.id);
        mark_strings();
        // Typed into an emptied field: an accepted value runs its panel, a
        // refused one changes and runs nothing.
        const FieldCommit result = edit(c.id, "", c.text);
        EXPECT_EQ(result.accepted, c.accepted);
        EXPECT_EQ(result.flash_error, !c.accepted);
        EXPECT_EQ(result.recompute == Recompute::none, !c.accepted);
        if (!c.accepted) {
            EXPECT_FALSE(mt_ran() || fc_ran());
            if (c.id != FieldId::MaxLevel1) {
                EXPECT_EQ(stored(c.id), before);
            }
        }
    }
}

TEST_F(InputFields, PressureLimitsFollowUnitOutletAndAmbient) {
    // psi, vacuum outlet: the method-translation inlet fields.
    const FieldRange psi = field_range(FieldId::Inlet1);
    EXPECT_DOUBLE_EQ(psi.min, -14.69449839814628);
    EXPECT_DOUBLE_EQ(psi.max, 62801.48547496163);

    // The lower limit is formed in extended precision and rounded once: with
    // psi and a vacuum outlet the flow calculator's limit is the double
    // -14.681445001750552, one step above the -14.681445001750554 that
    // double arithmetic gives, so that text is refused.
    EXPECT_EQ(field_range(FieldId::Inlet5).min, -14.681445001750552);
    EXPECT_FALSE(edit(FieldId::Inlet5, "", "-14.681445001750554").accepted);
    EXPECT_TRUE(edit(FieldId::Inlet5, "", "-14.681445001750552").accepted);

    // kPa, outlet at atmospheric pressure: gauge 0 is refused, 0.01 accepted;
    // the flow calculator needs 0.1.
    ms().pressure_unit_mt = 1;
    ms().pressure_unit_fc = 1;
    ms().outlet_pressure[1] = ms().ambient_pressure[1];
    ms().outlet_pressure[5] = ms().ambient_pressure[5];
    EXPECT_FALSE(edit(FieldId::Inlet1, "", "0").accepted);
    EXPECT_TRUE(edit(FieldId::Inlet1, "", "0.01").accepted);
    EXPECT_FALSE(edit(FieldId::Inlet5, "", "0.09").accepted);
    EXPECT_TRUE(edit(FieldId::Inlet5, "", "0.1").accepted);
    EXPECT_EQ(field_range(FieldId::Outlet5).max, 333001.0);

    // bar: the limits scale with the factor.
    ms().pressure_unit_mt = 2;
    EXPECT_DOUBLE_EQ(field_range(FieldId::Inlet2).max, 4330.01);
    EXPECT_DOUBLE_EQ(field_range(FieldId::Outlet2).max, 3330.01);
}

TEST_F(InputFields, ValuesAreStoredInRecordUnits) {
    // Inputs that the recompute after them keeps as they were stored.
    edit(FieldId::Outlet1, "", "10");  // psi
    EXPECT_EQ(ms().outlet_pressure[1], 10 / pressure_unit_factors[0]);
    EXPECT_NEAR(ms().outlet_pressure[1], 68.94757293168, 1e-9);

    ms().pressure_unit_mt = 2;  // bar
    edit(FieldId::Outlet2, "", "1.5");
    EXPECT_DOUBLE_EQ(ms().outlet_pressure[2], 150.0);

    ms().pressure_unit_fc = 3;  // Atm
    edit(FieldId::Outlet5, "", "1");
    EXPECT_EQ(ms().outlet_pressure[5], 1 / 0.00987);

    edit(FieldId::hold11, "", "2.5");  // min
    EXPECT_EQ(op().oven_hold_time[1][1], 150.0);

    edit(FieldId::Length2, "", " +2.5e1");
    EXPECT_EQ(ms().column_length[2], 25.0);
}

TEST_F(InputFields, ChangedPressureBecomesTheSetPointAndComesBack) {
    // Typed in psi, computed in kPa, shown in psi again: pressure in, flow
    // out, the same pressure back.
    mark_strings();
    const FieldCommit result = edit(FieldId::Inlet1, "14.50", "20");
    EXPECT_EQ(result.recompute, Recompute::get_mt);
    EXPECT_TRUE(mt_ran());
    EXPECT_EQ(ms().setpoint_kind[1], 1);
    EXPECT_EQ(cv().setpoint_kind_mirror[1], 1);
    EXPECT_NEAR(ms().inlet_pressure_gauge[1] * pressure_unit_factors[0], 20.0, 1e-6);
    EXPECT_NE(cv().mt_input_string.find("SETPOINTS/PR/"), std::string::npos) << cv().mt_input_string;
}

TEST_F(InputFields, RecomputeOnlyWhenTheTextChanged) {
    // Same text: nothing stored, nothing runs.
    mark_strings();
    ms().column_length[1] = 31.0;
    FieldCommit result = edit(FieldId::Length1, "30.00", "30.00");
    EXPECT_FALSE(result.accepted);
    EXPECT_FALSE(result.flash_error);
    EXPECT_FALSE(result.changed);
    EXPECT_EQ(result.recompute, Recompute::none);
    EXPECT_EQ(ms().column_length[1], 31.0);
    EXPECT_FALSE(mt_ran());

    // 30 after 30.00 is a change, though the value is the same.
    result = edit(FieldId::Length1, "30.00", "30");
    EXPECT_TRUE(result.changed);
    EXPECT_EQ(result.recompute, Recompute::get_mt);
    EXPECT_TRUE(mt_ran());
    EXPECT_FALSE(fc_ran());

    // The flow calculator's fields run get_fc.
    mark_strings();
    result = edit(FieldId::length5, "30.00", "20");
    EXPECT_EQ(result.recompute, Recompute::get_fc);
    EXPECT_TRUE(fc_ran());
    EXPECT_FALSE(mt_ran());
    EXPECT_EQ(ms().column_length[5], 20.0);
    EXPECT_EQ(ms().fc_run, 0);
}

TEST_F(InputFields, AnUnchangedTextStoresNothing) {
    // Whatever the field: the value behind a text the user left as it was
    // stays exact, also where the text shows it rounded.
    struct Case {
        FieldId id;
        const char* shown;
        double exact;
    };
    const Case cases[] = {
        {FieldId::Length1, "30.13", 30.125},    {FieldId::Flow1, "1.40", 1.4023},
        {FieldId::Film2, "0.33", 0.333},        {FieldId::tempset5, "41", 40.6},
        {FieldId::temp11, "35", 35.4},          {FieldId::temp12, "330", 331.0},
        {FieldId::hold12, "1", 30.0},           {FieldId::ramp11, "8.5", 8.46},
        {FieldId::Outlet5, "0.00", 0.001},      {FieldId::Inlet1, "-99.00", -99.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(field_name(c.id));
        start_fresh_program(2026);
        stored(c.id) = c.exact;
        mark_strings();
        const FieldCommit result = edit(c.id, c.shown, c.shown);
        EXPECT_FALSE(result.accepted);
        EXPECT_FALSE(result.flash_error);
        EXPECT_EQ(result.recompute, Recompute::none);
        EXPECT_EQ(stored(c.id), c.exact);
        EXPECT_FALSE(mt_ran() || fc_ran());
    }

    // The next recompute of another field computes with the exact length.
    start_fresh_program(2026);
    edit(FieldId::Length1, "30.00", "30.125");
    edit(FieldId::Length1, "30.13", "30.13");
    EXPECT_EQ(ms().column_length[1], 30.125);
    edit(FieldId::Diameter1, "0.25", "0.32");
    EXPECT_EQ(ms().column_length[1], 30.125);
    EXPECT_NE(cv().mt_input_string.find("/LE/30.125/"), std::string::npos) << cv().mt_input_string;

    mark_strings();
    const FieldCommit result = edit(FieldId::ramp11, "8.5", "10");
    EXPECT_EQ(op().oven_ramp_rate[1][1], 10.0);
    EXPECT_EQ(result.recompute, Recompute::get_mt);
    EXPECT_NE(cv().mt_input_string.find("RAMP/10/"), std::string::npos) << cv().mt_input_string;
}

TEST_F(InputFields, LevelMustBeFiveDegreesAboveTheLevelBefore) {
    op().oven_temperature[1][2] = 100.0;
    EXPECT_EQ(field_range(FieldId::temp13).min, 105.0);
    EXPECT_FALSE(edit(FieldId::temp13, "335", "104.9").accepted);
    EXPECT_EQ(op().oven_temperature[1][3], 335.0);
    EXPECT_TRUE(edit(FieldId::temp13, "335", "105").accepted);
    EXPECT_EQ(op().oven_temperature[1][3], 105.0);
}

TEST_F(InputFields, RefusedTextChangesNothing) {
    mark_strings();
    const double length = ms().column_length[1];
    // A pasted comma: flash, the text on entry comes back, nothing stored or run.
    FieldCommit result = edit(FieldId::Length1, "30.00", "1,5");
    EXPECT_FALSE(result.accepted);
    EXPECT_TRUE(result.flash_error);
    EXPECT_EQ(result.field_text, "30.00");
    EXPECT_EQ(result.recompute, Recompute::none);
    EXPECT_EQ(ms().column_length[1], length);
    EXPECT_FALSE(mt_ran() || mt_displayed());

    // Empty: the old text comes back silently.
    result = edit(FieldId::Length1, "30.00", "");
    EXPECT_FALSE(result.accepted);
    EXPECT_FALSE(result.flash_error);
    EXPECT_EQ(result.field_text, "30.00");

    // Other unreadable texts flash.
    for (const char* text : {" ", "1.2.3", "1E", "-", "30 ", "INF", "1E400", "0x10"}) {
        result = edit(FieldId::Length1, "30.00", text);
        EXPECT_TRUE(result.flash_error) << text;
        EXPECT_EQ(result.field_text, "30.00") << text;
    }
    EXPECT_EQ(ms().column_length[1], length);

    // Flow1 and tempset5 show the value the records hold instead.
    ms().column_flow[1] = 1.4;
    result = edit(FieldId::Flow1, "99", "abc");
    EXPECT_EQ(result.field_text, "  1.40");
    // From 1E15 on the exponent form of the other figures, not 21 digits.
    ms().column_flow[1] = 1e20;
    EXPECT_EQ(edit(FieldId::Flow1, "99", "abc").field_text, "1E20");
    ms().flow_temperature[5] = -5.0;
    result = edit(FieldId::tempset5, "40", "2000");
    EXPECT_EQ(result.field_text, "    -5");
    EXPECT_EQ(ms().flow_temperature[5], -5.0);

    // A refused set-point field leaves the set point alone.
    result = edit(FieldId::Linear1, "40.00", "0");
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(ms().setpoint_kind[1], 2);
    EXPECT_EQ(cv().setpoint_kind_mirror[1], 2);
    EXPECT_FALSE(mt_ran());
}

// The film check (at most 490 µm of film per mm of bore) holds from the
// diameter's side too: a bore never shrinks below a film it holds.
TEST_F(InputFields, BoreNeverShrinksBelowTheFilmItHolds) {
    struct Column {
        FieldId film, diameter;
        long c;
    };
    const Column columns[] = {{FieldId::Film1, FieldId::Diameter1, 1},
                              {FieldId::Film2, FieldId::Diameter2, 2},
                              {FieldId::Film5, FieldId::Diameter5, 5}};
    for (const auto& [film, diameter, c] : columns) {
        SCOPED_TRACE(std::string(field_name(diameter)));
        start_fresh_program(2026);
        ASSERT_TRUE(edit(film, "0.25", "100").accepted);

        // 100 µm on 0.25 mm, then 0.1 mm: refused as a film too thick is.
        mark_strings();
        FieldCommit result = edit(diameter, "0.25", "0.1");
        EXPECT_FALSE(result.accepted);
        EXPECT_TRUE(result.flash_error);
        EXPECT_EQ(result.field_text, "0.25");
        EXPECT_EQ(result.recompute, Recompute::none);
        EXPECT_EQ(ms().inner_diameter[c], 0.25);
        EXPECT_EQ(ms().film_thickness[c], 100.0);
        EXPECT_FALSE(mt_ran() || fc_ran());

        // 49 µm on 0.1 mm is the thickest film that bore takes, from either side.
        ASSERT_TRUE(edit(film, "100", "49").accepted);
        EXPECT_TRUE(edit(diameter, "0.25", "0.1").accepted);
        EXPECT_EQ(ms().inner_diameter[c], 0.1);
        EXPECT_TRUE(edit(diameter, "0.1", "0.0999").flash_error);
        EXPECT_TRUE(edit(film, "49", "49.01").flash_error);
        EXPECT_EQ(ms().inner_diameter[c], 0.1);
        EXPECT_EQ(ms().film_thickness[c], 49.0);
    }
}

TEST_F(InputFields, ChangedFlowQuantitiesChooseTheSetPoint) {
    struct Case {
        FieldId id;
        const char* text;
        int slot;
        int kind;
        Recompute recompute;
    };
    const Case cases[] = {
        {FieldId::Flow1, "1.2", 1, 2, Recompute::get_mt},  {FieldId::Linear1, "35", 1, 3, Recompute::get_mt},
        {FieldId::Dead2, "1.5", 2, 4, Recompute::get_mt},  {FieldId::Inlet2, "15", 2, 1, Recompute::get_mt},
        {FieldId::Linear5, "30", 5, 3, Recompute::get_fc}, {FieldId::Dead5, "2", 5, 4, Recompute::get_fc},
        {FieldId::Inlet5, "12", 5, 1, Recompute::get_fc},  {FieldId::Flow5, "2", 5, 2, Recompute::get_fc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(field_name(c.id));
        start_fresh_program(2026);
        // The new column's set-point fields take input under Custom only.
        if (c.slot == 2) choose_solve_for(SolveFor::custom, true);
        ms().setpoint_kind[c.slot] = cv().setpoint_kind_mirror[c.slot] = 2 == c.kind ? 3 : 2;
        const int other = ms().setpoint_kind[c.slot];
        // Unchanged: the set point stays.
        edit(c.id, c.text, c.text);
        EXPECT_EQ(ms().setpoint_kind[c.slot], other);
        EXPECT_EQ(cv().setpoint_kind_mirror[c.slot], other);
        // Changed: it moves to the field's quantity before the run.
        const FieldCommit result = edit(c.id, "", c.text);
        EXPECT_EQ(result.recompute, c.recompute);
        EXPECT_EQ(ms().setpoint_kind[c.slot], c.kind);
        EXPECT_EQ(cv().setpoint_kind_mirror[c.slot], c.kind);
    }
}

TEST_F(InputFields, SetPointOfTheFlowCalculatorHoldsThroughTheRun) {
    // Average velocity in, the same velocity out of the flow model.
    edit(FieldId::Linear5, "40.00", "30");
    EXPECT_NEAR(ms().average_velocity[5], 30.0, 1e-6);
    EXPECT_NE(cv().fc_input_string.find("/LV/30/"), std::string::npos) << cv().fc_input_string;
}

TEST_F(InputFields, HoldFields) {
    // Emptying a hold (to nothing or one blank) makes it 0 and runs; a field
    // that was empty on entry and is left empty stores and runs nothing, so a
    // Tab through it cannot move the method. The field shows empty either way.
    const struct {
        const char* before;
        const char* after;
        bool runs;
    } emptied[] = {
        {"1", "", true}, {"1", " ", true}, {" 0.5 ", "", true},
        {"", "", false}, {"", " ", false}, {" ", "", false}, {" ", " ", false},
    };
    for (const auto& c : emptied) {
        SCOPED_TRACE(std::string("'") + c.before + "' -> '" + c.after + "'");
        op().oven_hold_time[1][2] = 60.0;
        mark_strings();
        const FieldCommit result = edit(FieldId::hold12, c.before, c.after);
        EXPECT_EQ(result.accepted, c.runs);
        EXPECT_EQ(result.changed, c.runs);
        EXPECT_FALSE(result.flash_error);
        EXPECT_EQ(result.field_text, "");
        EXPECT_EQ(result.recompute, c.runs ? Recompute::get_mt : Recompute::none);
        EXPECT_EQ(op().oven_hold_time[1][2], c.runs ? 0.0 : 60.0);
        EXPECT_EQ(mt_ran(), c.runs);
    }

    // Other texts are trimmed before the check and the change test.
    mark_strings();
    FieldCommit result = edit(FieldId::hold12, "1", " 1 ");
    EXPECT_EQ(result.field_text, "1");
    EXPECT_FALSE(result.changed);
    EXPECT_FALSE(mt_ran());
    result = edit(FieldId::hold12, "1", "  2.5 ");
    EXPECT_EQ(result.field_text, "2.5");
    EXPECT_EQ(op().oven_hold_time[1][2], 150.0);
    EXPECT_TRUE(mt_ran());

    // Blanks only, more than one: trimmed to an empty text, which is refused
    // silently.
    result = edit(FieldId::hold13, "0", "   ");
    EXPECT_FALSE(result.accepted);
    EXPECT_FALSE(result.flash_error);
    EXPECT_EQ(result.field_text, "0");
    result = edit(FieldId::hold13, "0", "1 2");
    EXPECT_TRUE(result.flash_error);
    EXPECT_EQ(result.field_text, "0");
}

TEST_F(InputFields, IsothermalFirstHoldIsAtLeastOneMinute) {
    ms().oven_level_count[1] = 1;
    edit(FieldId::hold11, "1", "0.5");
    EXPECT_EQ(op().oven_hold_time[1][1], 60.0);
    edit(FieldId::hold11, "1", "2");
    EXPECT_EQ(op().oven_hold_time[1][1], 120.0);
    // An unchanged text leaves the hold as it is.
    op().oven_hold_time[1][1] = 30.0;
    edit(FieldId::hold11, "0.5", "0.5");
    EXPECT_EQ(op().oven_hold_time[1][1], 30.0);

    // A programmed oven keeps a short first hold.
    ms().oven_level_count[1] = 2;
    edit(FieldId::hold11, "1", "0.5");
    EXPECT_EQ(op().oven_hold_time[1][1], 30.0);
}

TEST_F(InputFields, NumberOfRamps) {
    // One ramp (2 levels) raised to 3 ramps: rows 2..4 are emptied, 4 levels.
    ASSERT_EQ(ms().oven_level_count[1], 2);
    FieldCommit result = edit(FieldId::MaxLevel1, "1", "3");
    EXPECT_EQ(ms().oven_level_count[1], 4);
    EXPECT_EQ(result.blank_rows_from, 2);
    EXPECT_EQ(result.blank_rows_to, 4);
    EXPECT_EQ(result.recompute, Recompute::get_mt);
    EXPECT_EQ(ms().oven_level_count[2], 4);

    // Lowering empties nothing, and the count falls.
    result = edit(FieldId::MaxLevel1, "3", "1");
    EXPECT_EQ(ms().oven_level_count[1], 2);
    EXPECT_GT(result.blank_rows_from, result.blank_rows_to);

    // The levels of rows that open empty hold nothing, as their empty hold
    // fields say; the levels already in use keep their holds. A five-level
    // program cut to two levels and raised to five again runs no hidden hold.
    for (long level = 1; level <= 5; ++level) op().oven_hold_time[1][level] = 30.0 * level;
    result = edit(FieldId::MaxLevel1, "1", "4");
    EXPECT_EQ(result.blank_rows_from, 2);
    EXPECT_EQ(ms().oven_level_count[1], 5);
    const double holds_after[] = {30, 60, 0, 0, 0};
    for (long level = 1; level <= 5; ++level)
        EXPECT_EQ(op().oven_hold_time[1][level], holds_after[level - 1]) << level;
    EXPECT_NE(cv().mt_input_string.find("/TEMP_PROG/TEMP/40/HOLD/0.5/"), std::string::npos)
        << cv().mt_input_string;
    ms().oven_level_count[1] = 2;

    // From isothermal every row opens empty.
    ms().oven_level_count[1] = 1;
    result = edit(FieldId::MaxLevel1, "0", "1");
    EXPECT_EQ(result.blank_rows_from, 1);
    EXPECT_EQ(result.blank_rows_to, 4);

    // An unchanged text leaves the count alone, even one the field cannot
    // take (a file's program of more levels); nothing runs.
    ms().oven_level_count[1] = 9;
    mark_strings();
    result = edit(FieldId::MaxLevel1, "8", "8");
    EXPECT_EQ(ms().oven_level_count[1], 9);
    EXPECT_FALSE(result.flash_error);
    EXPECT_EQ(result.recompute, Recompute::none);
    EXPECT_FALSE(mt_ran());

    // Round(x + 0.1) + 1 with x + 0.1 in extended precision: 1.4 stays below
    // 1.5, 1.5 rounds up, 3.9 reaches 4.
    struct Case {
        const char* text;
        int levels;
    };
    for (const Case c : {Case{"1", 2}, Case{"1.4", 2}, Case{"1.5", 3}, Case{"2.4", 3}, Case{"3.4", 4},
                         Case{"3.9", 5}, Case{"4", 5}}) {
        ms().oven_level_count[1] = 2;
        edit(FieldId::MaxLevel1, "", c.text);
        EXPECT_EQ(ms().oven_level_count[1], c.levels) << c.text;
    }
}

TEST_F(InputFields, DoubleClickChoosesTheSetPoint) {
    // Columns 1 and 2: no run, the display step alone; the kept input string
    // names the new set point with the value the last run left.
    const double holdup = ms().holdup_time[1];
    ms().run_time[1] = -1.0;  // a run would replace it
    mark_strings();
    EXPECT_EQ(double_click_setpoint(FieldId::Dead1), Recompute::display);
    EXPECT_EQ(ms().setpoint_kind[1], 4);
    EXPECT_EQ(cv().setpoint_kind_mirror[1], 4);
    EXPECT_EQ(ms().run_time[1], -1.0);
    EXPECT_TRUE(mt_displayed());
    EXPECT_NE(cv().mt_input_string.find("SETPOINTS/DT/" + general_number_text(holdup) + "/SETPOINTS_END"),
              std::string::npos)
        << cv().mt_input_string;
    // The same kind again: the input string is left alone.
    mark_strings();
    EXPECT_EQ(double_click_setpoint(FieldId::Dead1), Recompute::display);
    EXPECT_FALSE(mt_ran());

    // Column 2 takes mouse input only in the Custom mode.
    mark_strings();
    EXPECT_EQ(double_click_setpoint(FieldId::Inlet2), Recompute::none);
    EXPECT_EQ(ms().setpoint_kind[2], 2);
    EXPECT_FALSE(mt_displayed());
    ms().solve_custom = 1;
    EXPECT_EQ(double_click_setpoint(FieldId::Inlet2), Recompute::display);
    EXPECT_EQ(ms().setpoint_kind[2], 1);
    EXPECT_EQ(cv().setpoint_kind_mirror[2], 1);
    EXPECT_EQ(ms().run_time[1], -1.0);
    EXPECT_NE(cv().mt_input_string.find("SETPOINTS/PR/"), std::string::npos) << cv().mt_input_string;

    // The flow calculator runs.
    mark_strings();
    EXPECT_EQ(double_click_setpoint(FieldId::Linear5), Recompute::get_fc);
    EXPECT_EQ(ms().setpoint_kind[5], 3);
    EXPECT_EQ(cv().setpoint_kind_mirror[5], 3);
    EXPECT_TRUE(fc_ran());
    EXPECT_FALSE(mt_ran());

    // Other fields have no set point.
    EXPECT_EQ(double_click_setpoint(FieldId::Length1), Recompute::none);
    EXPECT_EQ(double_click_setpoint(FieldId::Outlet5), Recompute::none);
}

TEST_F(InputFields, EnabledFields) {
    EXPECT_FALSE(field_enabled(FieldId::FLow2));
    EXPECT_TRUE(field_enabled(FieldId::Length2));
    ms().solve_custom = 1;
    EXPECT_TRUE(field_enabled(FieldId::FLow2));
    EXPECT_TRUE(field_enabled(FieldId::Dead2));

    ms().oven_level_count[1] = 3;
    for (FieldId id : {FieldId::temp11, FieldId::hold11, FieldId::ramp11, FieldId::temp12, FieldId::ramp12,
                       FieldId::temp13, FieldId::hold13})
        EXPECT_TRUE(field_enabled(id)) << field_name(id);
    for (FieldId id : {FieldId::ramp13, FieldId::temp14, FieldId::hold14, FieldId::ramp14, FieldId::hold15})
        EXPECT_FALSE(field_enabled(id)) << field_name(id);
}

using gc::testing::LocaleGuard;

TEST_F(InputFields, PointWhateverTheLocale) {
    LocaleGuard guard;
    try {
        std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "no decimal-comma locale installed";
    }
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no decimal-comma C locale";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    ASSERT_STREQ(buf, "1,5");

    EXPECT_TRUE(edit(FieldId::Length1, "30.00", "12.5").accepted);
    EXPECT_EQ(ms().column_length[1], 12.5);
    const FieldCommit comma = edit(FieldId::Length1, "12.5", "12,5");
    EXPECT_TRUE(comma.flash_error);
    EXPECT_EQ(ms().column_length[1], 12.5);
    ms().column_flow[1] = 1.4;
    EXPECT_EQ(edit(FieldId::Flow1, "1.40", "x").field_text, "  1.40");
    EXPECT_DOUBLE_EQ(field_range(FieldId::Inlet1).min, -14.69449839814628);
}

}  // namespace
}  // namespace gc
