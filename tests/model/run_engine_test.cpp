// The run driver: the flow-calculator run and the preparations of a
// method-translation run.
#include "engine/model/run_engine.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/model/flow_model.h"
#include "engine/state/records.h"

namespace gc {
namespace {

class RunEngine : public ::testing::Test {
   protected:
    // Every test starts from newly created records with the error code cleared, so any field a
    // test leaves alone holds the value those records start with.
    void SetUp() override {
        recreate_engine_records();
        ms().error_code = 0;
    }
    static MainState& ms() { return records().main_state; }
    static OvenPrograms& op() { return records().oven_programs; }

    // The flow calculator's column in `slot`, with a constant-flow mode the run must override.
    static void flow_calculator_column(long slot) {
        // The run must leave current_column on this slot, which the test checks after
        // run_engine().
        records().colvar.current_column = static_cast<std::int32_t>(slot);
        op().regulation_mode[slot] = 2;
        ms().carrier_gas[slot] = 2;
        ms().column_length[slot] = 20;
        ms().inner_diameter[slot] = 0.18;
        ms().film_thickness[slot] = 0.18;
        ms().flow_temperature[slot] = 60;
        ms().outlet_pressure[slot] = 101.325;
        ms().setpoint_kind[slot] = 3;
        ms().average_velocity[slot] = 40;
        ms().fc_run = 1;
    }
};

// Fields of slots 1 and 2, program 1 and the mirrors, which a flow-calculator run must leave alone.
std::vector<double> translation_inputs() {
    const EngineRecords& r = records();
    const MainState& m = r.main_state;
    std::vector<double> v;
    for (long c = 1; c <= 2; ++c) {
        for (const double x :
             {m.inlet_pressure[c], m.inlet_pressure_gauge[c], m.column_flow[c], m.average_velocity[c],
              m.holdup_time[c], m.film_thickness[c], m.flow_temperature[c],
              double(r.oven_programs.regulation_mode[c]), r.colvar.flow_mirror[c],
              r.colvar.velocity_mirror[c], r.colvar.holdup_time_mirror[c], r.colvar.gauge_pressure_mirror[c]})
            v.push_back(x);
    }
    // Only program 1 is read, all kLevels levels of it, so a write to any unused level also shows.
    for (long i = 1; i <= kLevels; ++i)
        for (const double x : {r.oven_programs.oven_temperature[1][i], r.oven_programs.oven_hold_time[1][i],
                               r.oven_programs.oven_ramp_rate[1][i]})
            v.push_back(x);
    return v;
}

TEST_F(RunEngine, FlowCalculatorRunComputesOnlyItsSlot) {
    // Each slot gets newly created records, so slot 3 cannot see figures left by the run on slot
    // 5.
    for (const long slot : {5L, 3L}) {
        SCOPED_TRACE(slot);
        recreate_engine_records();
        ms().error_code = 0;
        ms().solute_count[1] = 2;
        ms().solute_name[1][2] = "decane";
        records().analysis_limits.initial_temperature_offset = 7;
        flow_calculator_column(slot);
        // A nonzero mirror for slot 1 means that a run rewriting the mirrors would change
        // translation_inputs and fail the comparison below.
        records().colvar.flow_mirror[1] = 2.5;
        const std::vector<double> before = translation_inputs();

        run_engine();
        EXPECT_EQ(ms().error_code, 0);
        EXPECT_EQ(op().regulation_mode[slot], 1);
        EXPECT_EQ(records().colvar.current_column, slot);
        EXPECT_EQ(translation_inputs(), before);
        // An offset of 7 set before the run must come back as 0.
        EXPECT_EQ(records().analysis_limits.initial_temperature_offset, 0.0);
        // For both slots, solute count and name of list 1 are expected at index 5, so the copy
        // does not depend on the slot being run.
        EXPECT_EQ(ms().solute_count[5], 2);
        EXPECT_EQ(ms().solute_name[5][2], "decane");

        // The slot's figures: the velocity was given, the rest computed under constant pressure.
        EXPECT_EQ(ms().average_velocity[slot], 40.0);
        // The holdup time is the model's at the solved pressure: within the solver's ±0.02 %.
        EXPECT_NEAR(ms().average_velocity[slot] * ms().holdup_time[slot] * 60, 100 * 20.0, 2000 * 2.0001e-4);
        // Gauge pressure is absolute inlet pressure minus the 101.325 outlet pressure set in
        // flow_calculator_column.
        EXPECT_NEAR(ms().inlet_pressure_gauge[slot], ms().inlet_pressure[slot] - 101.325, 1e-12);
        EXPECT_GT(ms().liner_flow[slot], 0.0);
        EXPECT_GT(ms().splitless_time_range[slot][1], 0.0);
        EXPECT_EQ(ms().optimum_flow_range[slot][0], 1.2);  // Trunc(5.6 × 1.25 × 0.18 × 10) / 10
        EXPECT_EQ(ms().optimum_flow_range[slot][1], 1.8);  // Round(8 × 1.25 × 0.18 × 10) / 10
    }
}

TEST_F(RunEngine, FilmAndRampFloors) {
    ms().film_thickness[5] = 0;
    ms().film_thickness[1] = -0.1;
    ms().film_thickness[2] = 0.5;
    auto& rates = op().oven_ramp_rate[1];

    struct Case {
        std::int32_t levels;
        std::vector<double> rates_before, rates_after;
    };
    // Traced from the cases: ramps 1 to levels-1 that are zero or negative become 5, positive ones
    // stay, so with 4 levels {10, 0, 2.5, 0} gives {10, 5, 2.5, 0}, and with 2 levels only ramp 1
    // changes.
    const std::vector<Case> cases = {
        {3, {0, -2, 0}, {5, 5, 0}},  // the rate stored at the last level stays
        {2, {0, -3, 0}, {5, -3, 0}},   {1, {0, -1, 0}, {0, -1, 0}},  // isothermal: nothing changes
        {0, {-1, -1, 0}, {-1, -1, 0}}, {4, {10, 0, 2.5, 0}, {10, 5, 2.5, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.levels);
        ms().oven_level_count[1] = k.levels;
        for (std::size_t i = 0; i < k.rates_before.size(); ++i) rates[long(i) + 1] = k.rates_before[i];
        apply_ramp_floor();
        for (std::size_t i = 0; i < k.rates_after.size(); ++i)
            EXPECT_EQ(rates[long(i) + 1], k.rates_after[i]) << i;
    }
    // Zero and negative films are raised to the minimum, while a film above it, 0.5, stays.
    apply_film_floor();
    EXPECT_EQ(ms().film_thickness[5], kMinimumFilmThickness);
    EXPECT_EQ(ms().film_thickness[1], kMinimumFilmThickness);
    EXPECT_EQ(ms().film_thickness[2], 0.5);
    EXPECT_EQ(ms().film_thickness[12], kMinimumFilmThickness);  // never set: 0

    // A level count beyond the program stays within its 128 ramps.
    ms().oven_level_count[1] = 500;
    // With all rates zeroed, the last ramp of the program being floored shows the count of 500 was
    // cut to kLevels instead of running past the array.
    rates.fill(0);
    apply_ramp_floor();
    EXPECT_EQ(rates[kLevels], kDefaultRampRate);
}

TEST_F(RunEngine, MirrorsHoldTheSetpointsOfSlotsOneAndTwo) {
    ms().column_flow[2] = 0.7;
    ms().inlet_pressure_gauge[1] = 88;
    ms().holdup_time[2] = 2.5;
    ms().column_flow[5] = 9;
    keep_setpoints_in_mirrors();
    const Colvar& cv = records().colvar;
    // Slot 1 flow 1.0 and velocity 30 are set by nothing here, so they are the values the
    // recreated records start with.
    EXPECT_EQ(cv.flow_mirror[1], 1.0);
    EXPECT_EQ(cv.flow_mirror[2], 0.7);
    EXPECT_EQ(cv.velocity_mirror[1], 30.0);
    EXPECT_EQ(cv.gauge_pressure_mirror[1], 88.0);
    EXPECT_EQ(cv.holdup_time_mirror[2], 2.5);
    // Only slots 1 and 2 are mirrored, so slot 5's flow of 9 leaves its mirror at 0.
    EXPECT_EQ(cv.flow_mirror[5], 0.0);
}

TEST_F(RunEngine, FinalHoldOfProgramOneIsKept) {
    auto& holds = op().oven_hold_time[1];
    ms().oven_level_count[1] = 3;
    holds[3] = 120;
    // The final hold is read at level oven_level_count[1] and kept in work.saved_final_hold, so
    // restore writes 120 back over the 60000.
    save_final_hold();
    holds[3] = 60000;
    restore_final_hold();
    EXPECT_EQ(holds[3], 120.0);
    EXPECT_EQ(records().work.saved_final_hold, 120.0);

    // A level count that names no level reads 0 and writes nothing.
    for (const std::int32_t n : {0, 129}) {
        ms().oven_level_count[1] = n;
        save_final_hold();
        EXPECT_EQ(records().work.saved_final_hold, 0.0);
        records().work.saved_final_hold = 5;
        restore_final_hold();
    }
    EXPECT_EQ(holds[1], 0.0);
    EXPECT_EQ(holds[kLevels], 0.0);
}

}  // namespace
}  // namespace gc
