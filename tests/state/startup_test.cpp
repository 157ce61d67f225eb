// The state of the engine records right after start-up.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/state/constants.h"
#include "engine/state/records.h"
#include "engine/state/viscosity.h"

namespace gc {
namespace {

// Only recreate_engine_records runs here, so these are the raw record defaults: current_column 0
// and application_mode 1, where the window's start-up gives 5 and 4.
class Startup : public ::testing::Test {
protected:
    void SetUp() override { recreate_engine_records(); }
    EngineRecords& r() { return records(); }
};

// Integer and floating fields are all turned into double so a single exact EXPECT_EQ covers them,
// and the name is printed on failure. Slot 5 stays mostly zero, with no gas, length, setpoint kind
// or regulation, while slots 1 and 2 carry defaults. Injector temperature index 0 holds 22 rather
// than 300.
TEST_F(Startup, SnapshotOfDefaults) {
    const MainState& ms = r().main_state;
    const OvenPrograms& op = r().oven_programs;
    struct Field {
        const char* name;
        double actual;
        double expected;
    };
    const std::vector<Field> fields = {
        {"carrier_gas[1]", double(ms.carrier_gas[1]), 1},
        {"carrier_gas[2]", double(ms.carrier_gas[2]), 1},
        {"carrier_gas[5]", double(ms.carrier_gas[5]), 0},
        {"column_length[1]", ms.column_length[1], 30.0},
        {"column_length[2]", ms.column_length[2], 30.0},
        {"column_length[5]", ms.column_length[5], 0},
        {"inner_diameter[1]", ms.inner_diameter[1], 0.25},
        {"film_thickness[2]", ms.film_thickness[2], 0.25},
        {"inlet_pressure[1]", ms.inlet_pressure[1], 186.055},
        {"inlet_pressure[2]", ms.inlet_pressure[2], 186.055},
        {"outlet_pressure[1]", ms.outlet_pressure[1], 101.325},
        {"outlet_pressure[2]", ms.outlet_pressure[2], 101.325},
        {"column_flow[1]", ms.column_flow[1], 1.0},
        {"average_velocity[2]", ms.average_velocity[2], 30.0},
        {"holdup_time[1]", ms.holdup_time[1], 1.929},
        {"flow_temperature[1]", ms.flow_temperature[1], 100.0},
        {"setpoint_kind[1]", double(ms.setpoint_kind[1]), 1},
        {"setpoint_kind[2]", double(ms.setpoint_kind[2]), 1},
        {"setpoint_kind[5]", double(ms.setpoint_kind[5]), 0},
        {"holdup_time_factor[1]", ms.holdup_time_factor[1], 1.0},
        {"holdup_time_factor[2]", ms.holdup_time_factor[2], 1.0},
        {"injector_temperature[0]", ms.injector_temperature[0], 22.0},
        {"injector_temperature[1]", ms.injector_temperature[1], 300.0},
        {"injector_temperature[12]", ms.injector_temperature[12], 300.0},
        {"liner_volume[7]", ms.liner_volume[7], 1.0},
        {"error_code", double(ms.error_code), 1},
        {"print_logo_hidden", double(ms.print_logo_hidden), 1},
        {"sample_run", double(ms.sample_run), 1},
        {"translation_run", double(ms.translation_run), 0},
        {"sample_run_both_columns", double(ms.sample_run_both_columns), 1},
        {"mt_mode", double(ms.mt_mode), 0},
        {"fc_run", double(ms.fc_run), 0},
        {"solve_translate", double(ms.solve_translate), 0},
        {"active_column", double(ms.active_column), 1},
        {"holdup_ratio", ms.holdup_ratio, 1.0},
        {"coupled_value_i", ms.coupled_value_i, 1.0},
        {"coupled_result_1", r().work.coupled_result_1, 1.0},
        {"coupled_result_2", r().work.coupled_result_2, 0.5},
        {"junction_pressure", ms.junction_pressure, 0},
        {"coupled_length", ms.coupled_length, 0},
        {"oven_level_count[1]", double(ms.oven_level_count[1]), 0},
        {"pressure_level_count[1]", double(ms.pressure_level_count[1]), 0},
        {"capacity_factor[2]", ms.capacity_factor[2], 0},
        {"pressure_unit_mt", double(ms.pressure_unit_mt), 0},
        {"regulation_mode[1]", double(op.regulation_mode[1]), 1},
        {"regulation_mode[2]", double(op.regulation_mode[2]), 1},
        {"regulation_mode[5]", double(op.regulation_mode[5]), 0},
        {"oven_temperature[1][1]", op.oven_temperature[1][1], 50.0},
        {"oven_temperature[1][2]", op.oven_temperature[1][2], 330.0},
        {"oven_temperature[1][3]", op.oven_temperature[1][3], 0},
        {"oven_ramp_rate[1][1]", op.oven_ramp_rate[1][1], 4.0},
        {"oven_ramp_rate[1][2]", op.oven_ramp_rate[1][2], 0},
        {"oven_hold_time[1][1]", op.oven_hold_time[1][1], 0},
        {"solute_count[1]", double(ms.solute_count[1]), 0},
        {"solute_k_prefactor[1][1]", ms.solute_k_prefactor[1][1], 1.0},
        {"solute_k_prefactor[2][2105]", ms.solute_k_prefactor[2][2105], 1.0},
        {"solute_k_prefactor[3][1]", ms.solute_k_prefactor[3][1], 0},
        {"solute_included[1][2]", double(ms.solute_included[1][2]), 1},
        {"solute_included[3][2]", double(ms.solute_included[3][2]), 0},
        {"solute_counted[2][1]", double(ms.solute_counted[2][1]), 1},
        {"solute_k_exponent[1][1]", ms.solute_k_exponent[1][1], 0},
        {"rt_list_count", double(r().rt_list.rt_list_count), 0},
        {"peak_size_pct_original[1]", double(r().compound_properties.peak_size_pct_original[1]), 100},
        {"peak_size_pct_translated[2105]", double(r().compound_properties.peak_size_pct_translated[2105]), 100},
        {"application_mode", double(r().mode_settings.application_mode), 1},
        {"last_setpoint_kind", double(r().carrier_control_template.last_setpoint_kind), 3},
        {"resolution_threshold", r().analysis_limits.resolution_threshold, 1.5},
        {"initial_temperature_offset", r().analysis_limits.initial_temperature_offset, 0},
        {"parse_valid", double(r().parse_work.parse_valid), 0},
        {"current_column", double(r().colvar.current_column), 0},
        {"mt_run_flag", double(r().colvar.mt_run_flag), 0},
        {"setpoint_kind_mirror[1]", double(r().colvar.setpoint_kind_mirror[1]), 0},
    };
    for (const Field& f : fields) EXPECT_EQ(f.actual, f.expected) << f.name;

    // Ambient pressure is the one field expected at 101.325 in every slot from 1 to kSlots, slot 5
    // included.
    for (long c = 1; c <= kSlots; ++c) EXPECT_EQ(ms.ambient_pressure[c], 101.325) << "ambient_pressure[" << c << "]";
    // Solute names start empty at the first and the last compound index of each slot.
    for (long l = 1; l <= kSlots; ++l) {
        EXPECT_TRUE(ms.solute_name[l][1].empty());
        EXPECT_TRUE(ms.solute_name[l][kCompounds].empty());
    }
}

// Recreating must restore fields in three separate records, not just the main state.
TEST_F(Startup, RecreateDiscardsEverythingWritten) {
    r().main_state.column_length[1] = 99.0;
    r().rt_list.rt_list_count = 7;
    r().colvar.current_column = 5;
    recreate_engine_records();
    EXPECT_EQ(r().main_state.column_length[1], 30.0);
    EXPECT_EQ(r().rt_list.rt_list_count, 0);
    EXPECT_EQ(r().colvar.current_column, 0);
}

// Scaled viscosity of a table value: 1.28·η/3/10 in the start-up's order.
double scaled(double eta) { return static_cast<double>(1.28L * eta / 3 / 10); }

// Evaluates segment seg of gas gas as a straight line at temperature t_k in kelvin: slope · t_k +
// intercept.
double line_at(long gas, long seg, double t_k) {
    const MainState& ms = records().main_state;
    return ms.gas_viscosity_slope[gas][seg] * t_k + ms.gas_viscosity_intercept[gas][seg];
}

TEST_F(Startup, ViscositySegmentsPassThroughTheTable) {
    const MainState& ms = r().main_state;
    const double a1 = 1.28 * (18.63 - 17.67) / 30 / 20;
    EXPECT_NEAR(ms.gas_viscosity_slope[1][1], a1, 1e-15);
    EXPECT_EQ(ms.gas_segment_temperature[1][1], 253.0);
    EXPECT_NEAR(line_at(1, 1, 253), scaled(17.67), 1e-13);
    EXPECT_NEAR(line_at(1, 1, 273), scaled(18.63), 1e-13);
    EXPECT_NEAR(line_at(1, 1, 233), scaled(17.67) - 20 * a1, 1e-13);

    // Segment 25 spans only 10 K (460 to 470 °C).
    EXPECT_NEAR(ms.gas_viscosity_slope[1][25], 1.28 * (36.94 - 36.61) / 30 / 10, 1e-15);
    // 733 K is 20 · 25 + 233, the same rule as the other starts; 743 K closes the segment 10 K
    // later.
    EXPECT_EQ(ms.gas_segment_temperature[1][25], 733.0);
    EXPECT_NEAR(line_at(1, 25, 733), scaled(36.61), 1e-13);
    EXPECT_NEAR(line_at(1, 25, 743), scaled(36.94), 1e-13);

    // For all four gases, segments 1 to 24 must join without a step and rise with temperature.
    // Segment i starts at 20i + 233 K, so segment 1 starts at 253 and segment 24 at 713.
    for (long g = 1; g <= 4; ++g) {
        for (long i = 1; i <= 24; ++i) {
            // Neighbouring segments meet at their common temperature.
            const double t = ms.gas_segment_temperature[g][i + 1];
            EXPECT_NEAR(line_at(g, i, t), line_at(g, i + 1, t), 1e-13) << "gas " << g << " segment " << i;
            EXPECT_GT(ms.gas_viscosity_slope[g][i], 0.0);
            EXPECT_EQ(ms.gas_segment_temperature[g][i], 20.0 * i + 233) << "gas " << g << " segment " << i;
        }
        // Only 25 segments are filled; every entry from 26 up to kGrid stays zero.
        for (long i = 26; i <= kGrid; ++i) {
            EXPECT_EQ(ms.gas_viscosity_slope[g][i], 0.0);
            EXPECT_EQ(ms.gas_viscosity_intercept[g][i], 0.0);
            EXPECT_EQ(ms.gas_segment_temperature[g][i], 0.0);
        }
    }
    // Hydrogen and argon rise from 460 to 470 °C by half their rise from 440 to 460 °C.
    for (long g : {2L, 4L}) EXPECT_NEAR(ms.gas_viscosity_slope[g][25], ms.gas_viscosity_slope[g][24], 1e-15);
}

// The tables are read by code index: pressure factor 0 must match that exact double, and index 3
// gives Atm, a gas factor of 0.3125 and the constant-linear-velocity regulation name.
TEST(ConstantTables, ValuesByCode) {
    EXPECT_EQ(pressure_unit_factors[0], 0.14503773773030923);
    EXPECT_EQ(pressure_unit_factors[3], 0.00987);
    EXPECT_EQ(pressure_unit_names[3], "Atm");
    EXPECT_EQ(gas_factor_table[3], 0.3125);
    EXPECT_EQ(gas_names[2], "Hydrogen");
    EXPECT_EQ(regulation_names[3], "Constant Linear Velocity");
}

}  // namespace
}  // namespace gc
