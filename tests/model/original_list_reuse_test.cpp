// The reuse of list-1 simulations on the original column never serves a
// stale result: after any one value the simulation reads has changed, the
// records hold what a simulation without any kept result writes.
#include "engine/model/original_list_reuse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "band_fixture.h"
#include "engine/session/window_protocol.h"
#include "engine/strings/method_string_parser.h"

namespace gc::band_test {
namespace {

constexpr long kSolutes = 40;

// Everything a list-1 simulation writes, as bits.
std::vector<double> list_1_results() {
    const EngineRecords& r = records();
    const MainState& ms = r.main_state;
    const EngineWork& w = r.work;
    std::vector<double> out;
    for (long k = 1; k <= kSolutes + 1; ++k) {
        for (const auto* field :
             {&ms.retention_time, &ms.plate_number, &ms.retention_factor, &ms.initial_retention_factor,
              &ms.elution_holdup_time, &ms.elution_temperature, &ms.start_holdup_time, &ms.peak_width})
            out.push_back((*field)[1][k]);
    }
    out.insert(out.end(),
               {ms.last_retention_factor, ms.last_initial_retention_factor, ms.holdup_time_factor[1],
                w.band_diffusion_coefficient, w.diffusion_reference_temperature, w.film_factor,
                w.final_level_entry_time, w.final_level_temperature, static_cast<double>(ms.error_code),
                static_cast<double>(ms.active_column), static_cast<double>(r.colvar.current_column)});
    return out;
}

bool same_bits(const std::vector<double>& x, const std::vector<double>& y) {
    return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0;
}

// Starts the program afresh, which forgets every kept simulation, and puts
// the records back as they stood: the next simulation runs as in a program
// that has just started.
void forget_kept_simulations() {
    const std::unique_ptr<EngineRecords> now = copy_of_engine_records();
    start_fresh_program(2026);
    records() = *now;
}

// How the original column is regulated and programmed.
struct SetUpCase {
    const char* name;
    std::int32_t regulation;
    bool isothermal;
};

class OriginalListReuse : public BandFixture {
   protected:
    // A column with a list of solutes from light to heavy, one of them excluded.
    void prepare_list(const SetUpCase& c) {
        set_column(1, 30, 0.25, 0.25, c.regulation, c.regulation, c.regulation == 1 ? 100 : 1.2);
        if (c.isothermal)
            set_program(1, {{200, 900, 0}});
        else
            set_program(1, {{40, 60, 10}, {150, 30, 20}, {300, 120, 0}});
        prepare(1);
        MainState& ms = records().main_state;
        ms.solute_count[1] = kSolutes;
        for (long k = 1; k <= kSolutes; ++k) {
            ms.solute_k_prefactor[1][k] = 4e-7 / (1 + 0.05 * k);
            ms.solute_k_exponent[1][k] = 3500 + 180.0 * k;
            ms.solute_included[1][k] = k == 7 ? 0 : 1;
        }
        p_ = arrays(1);
        n_ = kSolutes;
        // As the chromatogram simulation leaves them before the list.
        records().colvar.current_column = 1;
        records().work.final_level_entry_time = 0;
        records().work.final_level_temperature = 0;
    }

    // Straight to the list simulation, with the values as they now stand.
    void run() {
        const bool widths = records().colvar.translation_pass_active == 0;
        simulate_original_list(n_, p_.rates, p_.holds, p_.temps, widths);
    }

    ProgramArrays p_;
    long n_ = kSolutes;
};

TEST_F(OriginalListReuse, EveryValueReadDecidesWhetherAKeptResultServes) {
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // Reached through records() each time: a start-up makes new records.
    auto ms = []() -> MainState& { return records().main_state; };
    auto w = []() -> EngineWork& { return records().work; };
    auto op = []() -> OvenPrograms& { return records().oven_programs; };
    const std::vector<Change> changes = {
        {"solute count", [this] { n_ = kSolutes - 1; }},
        {"prefactor", [&] { ms().solute_k_prefactor[1][12] *= 1.01; }},
        {"exponent", [&] { ms().solute_k_exponent[1][12] += 40; }},
        {"exponent to 0", [&] { ms().solute_k_exponent[1][12] = 0; }},
        {"excluded solute", [&] { ms().solute_included[1][3] = 0; }},
        {"included solute", [&] { ms().solute_included[1][7] = 1; }},
        {"diffusion coefficient", [&] { ms().solute_diffusion_coefficient[1][5] = 0.05; }},
        {"kernel rate", [this] { p_.rates[1] = 12; }},
        {"kernel hold", [this] { p_.holds[2] = 90; }},
        {"kernel temperature", [this] { p_.temps[2] = 433; }},
        // The stored program times a band that outlasts the program it is given.
        {"stored temperature", [&] { op().oven_temperature[1][2] = 100; }},
        {"stored rate", [&] { op().oven_ramp_rate[1][1] = 40; }},
        {"regulation", [&] { op().regulation_mode[1] = 2; }},
        {"level count", [&] { ms().oven_level_count[1] = 2; }},
        {"film", [&] { ms().film_thickness[1] = 0.5; }},
        {"diameter", [&] { ms().inner_diameter[1] = 0.32; }},
        {"length", [&] { ms().column_length[1] = 31; }},
        {"inlet pressure", [&] { ms().inlet_pressure[1] += 1; }},
        {"ambient pressure", [&] { ms().ambient_pressure[1] = 90; }},
        {"translation pass", [] { records().colvar.translation_pass_active = 1; }},
        {"grid temperature", [&] { ms().grid_temperature_k[4] += 0.5; }},
        {"holdup slope", [&] { ms().holdup_slope[5] *= 1.001; }},
        {"holdup intercept", [&] { ms().holdup_intercept[5] *= 1.001; }},
        {"film phase parameter", [&] { w().film_phase_parameter = 0.5; }},
        {"band reference temperature", [&] { w().band_reference_temperature += 1; }},
        {"band pressure slope", [&] { w().band_pressure_slope *= 1.1; }},
        {"band pressure start", [&] { w().band_pressure_start *= 1.1; }},
        {"band velocity slope", [&] { w().band_velocity_slope *= 1.1; }},
        {"band velocity start", [&] { w().band_velocity_start *= 1.1; }},
        {"diameter factor", [&] { w().diameter_factor *= 1.1; }},
        {"outlet velocity", [&] { w().outlet_velocity_pair[1][1] *= 1.1; }},
        {"axial grid", [&] { w().axial_position_grid[100] = 0.4; }},
        {"final level entry time", [&] { w().final_level_entry_time = 1e9; }},
        {"final level temperature", [&] { w().final_level_temperature = 17; }},
    };

    std::set<std::string> shown;
    for (const SetUpCase& setup : {SetUpCase{"constant pressure", 1, false},
                                   SetUpCase{"constant flow", 2, false}, SetUpCase{"isothermal", 2, true}}) {
        SCOPED_TRACE(setup.name);
        prepare_list(setup);
        const EngineRecords start = records();
        const ProgramArrays start_arrays = p_;
        auto back_to_start = [&] {
            records() = start;
            p_ = start_arrays;
            n_ = kSolutes;
        };
        forget_kept_simulations();
        run();
        const std::vector<double> before = list_1_results();
        for (const Change& c : changes) {
            SCOPED_TRACE(c.what);
            // With the unchanged values' result kept ...
            back_to_start();
            run();
            ASSERT_TRUE(same_bits(list_1_results(), before));
            back_to_start();
            c.apply();
            run();
            const std::vector<double> reused = list_1_results();
            // ... and with nothing kept.
            forget_kept_simulations();
            back_to_start();
            c.apply();
            run();
            const std::vector<double> fresh = list_1_results();
            EXPECT_TRUE(same_bits(reused, fresh));
            if (!same_bits(fresh, before)) shown.insert(c.what);
        }
    }
    // Every change but one shows in the results of some set-up, so the
    // comparisons above are not between unchanged records. The temperature
    // of the final level before the run is overwritten by every band that
    // reaches that level, as all of them do here.
    for (const Change& c : changes)
        EXPECT_EQ(shown.count(c.what), std::string_view(c.what) == "final level temperature" ? 0U : 1U)
            << c.what;
}

// The window recomputes in one process with whatever the user typed last;
// every recompute must give the result string of a process that never kept
// anything.
TEST(OriginalListReuseInProcess, WindowEditsGiveTheResultsOfAFreshSimulation) {
    using Edit = std::function<void(EngineRecords&)>;
    const std::vector<Edit> edits = {
        [](EngineRecords&) {},
        [](EngineRecords& r) { r.main_state.column_length[2] = 20; },  // new column only
        [](EngineRecords& r) { r.main_state.column_length[1] = 25; },
        [](EngineRecords& r) { r.main_state.column_length[1] = 30; },  // back to the first original column
        [](EngineRecords& r) { r.main_state.inner_diameter[1] = 0.32; },
        [](EngineRecords& r) { r.main_state.film_thickness[1] = 0.5; },
        [](EngineRecords& r) { r.main_state.carrier_gas[1] = 2; },
        [](EngineRecords& r) { r.main_state.column_flow[1] = 2.0; },
        [](EngineRecords& r) { r.main_state.outlet_pressure[1] = 101.325; },
        [](EngineRecords& r) { r.oven_programs.regulation_mode[1] = 1; },
        [](EngineRecords& r) { r.oven_programs.oven_temperature[1][2] = 250; },
        [](EngineRecords& r) { r.oven_programs.oven_ramp_rate[1][1] = 15; },
        [](EngineRecords& r) { r.oven_programs.oven_hold_time[1][1] = 180; },
        [](EngineRecords& r) {
            r.main_state.oven_level_count[1] = 3;
            r.oven_programs.oven_temperature[1][3] = 300;
            r.oven_programs.oven_hold_time[1][3] = 60;
            r.oven_programs.oven_ramp_rate[1][2] = 4;
        },
        [](EngineRecords& r) {
            r.main_state.solve_translate = 0;
            r.main_state.solve_best = 1;
        },
        [](EngineRecords& r) { r.main_state.column_length[1] = 25; },  // an original column seen before
    };
    std::vector<std::string> kept_runs, fresh_runs;
    for (bool fresh : {false, true}) {
        start_fresh_program(2026);
        for (const Edit& edit : edits) {
            edit(records());
            if (fresh) forget_kept_simulations();
            get_mt();
            (fresh ? fresh_runs : kept_runs).push_back(records().colvar.mt_output_string);
        }
    }
    ASSERT_EQ(kept_runs.size(), fresh_runs.size());
    for (std::size_t i = 0; i < kept_runs.size(); ++i) EXPECT_EQ(kept_runs[i], fresh_runs[i]) << "edit " << i;
}

// Method lines opened one after another in one process, each in a freshly
// started program, as the command line opens them: A, B, A.
TEST(OriginalListReuseInProcess, MethodLinesInTurnGiveTheirOwnResults) {
    const std::string a =
        "MT/SC/COL/1/UNITS/PRES/0/UNITS_END/SOL/TRANSLATE/SOL_END/LE/30/DI/0.25/FI/0.25/OUTLET_PR/0/"
        "ATM_PR/101.325/REG/FLOW/GAS/HE/SETPOINTS/FL/1.4/SETPOINTS_END/TEMP_PROG/TEMP/40/HOLD/1/RAMP/10/"
        "TEMP/150/HOLD/2/RAMP/20/TEMP/300/HOLD/5/TEMP_PROG_END/COL_END/SC/COL/2/LE/20/DI/0.18/FI/0.18/"
        "OUTLET_PR/0/ATM_PR/101.325/REG/PRESSURE/GAS/HY/SETPOINTS/RAMP_SET/2/25/FL/1.2/SETPOINTS_END/"
        "COL_END/FINISHED//";
    const std::string b =
        "MT/SC/COL/1/UNITS/PRES/1/UNITS_END/SOL/CUSTOM/SOL_END/LE/60/DI/0.32/FI/1/OUTLET_PR/101.325/"
        "ATM_PR/101.325/REG/PRESSURE/GAS/NI/SETPOINTS/PR/120/SETPOINTS_END/TEMP_PROG/TEMP/35/HOLD/0/RAMP/5/"
        "TEMP/100/HOLD/1/RAMP/8.5/TEMP/250/HOLD/3/TEMP_PROG_END/RT/1.5,4.2,9.9/RT_END/COL_END/SC/COL/2/"
        "LE/15/DI/0.25/FI/0.5/OUTLET_PR/0/ATM_PR/101.325/REG/FLOW/GAS/HE/SETPOINTS/LV/40/SETPOINTS_END/"
        "COL_END/FINISHED//";
    // The command line starts each line from a copy of the started program,
    // which keeps what earlier lines simulated; a start-up forgets it.
    const FreshProgram started(2026);
    auto open = [&started](const std::string& line, bool fresh) {
        if (fresh)
            start_fresh_program(2026);
        else
            started.start();
        EXPECT_TRUE(load_method_line(line).parse.valid);
        return records().colvar.mt_output_string;
    };
    const std::string fresh_a = open(a, true);
    const std::string fresh_b = open(b, true);
    ASSERT_NE(fresh_a, fresh_b);
    for (const std::string* line : {&a, &b, &a, &a, &b})
        EXPECT_EQ(open(*line, false), line == &a ? fresh_a : fresh_b);
}

}  // namespace
}  // namespace gc::band_test
