// Shared set-up of the band-simulation tests: a column in a slot, an oven
// program, the run conditions and the band-model values, from a fresh
// start-up state.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "engine/model/band_migration.h"
#include "engine/model/chromatogram.h"
#include "engine/model/flow_model.h"
#include "engine/model/run_conditions.h"
#include "engine/state/records.h"

namespace gc::band_test {

struct Level {
    double temperature;  // °C
    double hold;         // s
    double rate;         // °C/min, ramp to the next level
};

struct ProgramArrays {
    LevelArray rates;  // °C/min
    LevelArray holds;  // s
    LevelArray temps;  // K
};

class BandFixture : public ::testing::Test {
   protected:
    void SetUp() override {
        recreate_engine_records();
        records().main_state.error_code = 0;
    }

    // Helium column in slot c with the outlet at ambient pressure; `value` is
    // the set point of `kind` (1 gauge inlet kPa, 2 flow mL/min, 3 cm/s, 4 min).
    static void set_column(long c, double length, double diameter, double film, std::int32_t regulation,
                           std::int32_t kind, double value) {
        MainState& ms = records().main_state;
        ms.carrier_gas[c] = 1;
        ms.column_length[c] = length;
        ms.inner_diameter[c] = diameter;
        ms.film_thickness[c] = film;
        ms.outlet_pressure[c] = ms.ambient_pressure[c];
        ms.holdup_time_factor[c] = 1.0;
        records().oven_programs.regulation_mode[c] = regulation;
        ms.setpoint_kind[c] = kind;
        switch (kind) {
            case 1:
                ms.inlet_pressure_gauge[c] = value;
                break;
            case 2:
                ms.column_flow[c] = value;
                break;
            case 3:
                ms.average_velocity[c] = value;
                break;
            default:
                ms.holdup_time[c] = value;
                break;
        }
    }

    static void set_program(long c, std::initializer_list<Level> levels) {
        OvenPrograms& op = records().oven_programs;
        long i = 0;
        for (const Level& l : levels) {
            ++i;
            op.oven_temperature[c][i] = l.temperature;
            op.oven_hold_time[c][i] = l.hold;
            op.oven_ramp_rate[c][i] = l.rate;
        }
        records().main_state.oven_level_count[c] = static_cast<std::int32_t>(i);
        records().main_state.flow_temperature[c] = op.oven_temperature[c][1];
    }

    // Flows at the first level, run conditions and band-model values of slot c.
    static void prepare(long c) {
        EngineRecords& r = records();
        MainState& ms = r.main_state;
        r.colvar.current_column = static_cast<std::int32_t>(c);
        ms.flow_temperature[c] = r.oven_programs.oven_temperature[c][1];
        compute_column_flow(r.oven_programs.regulation_mode[c], ms.setpoint_kind[c], ms.column_length[c],
                            ms.inner_diameter[c], ms.film_thickness[c]);
        setup_flow_conditions();
        set_band_model_values(c);
    }

    static ProgramArrays arrays(long c) {
        const OvenPrograms& op = records().oven_programs;
        const long n = records().main_state.oven_level_count[c];
        ProgramArrays p;
        for (long i = 1; i <= kLevels; ++i) {
            p.temps[i] = i <= n ? op.oven_temperature[c][i] + 273.0 : 273.0;
            p.holds[i] = i <= n ? op.oven_hold_time[c][i] : 0.0;
            p.rates[i] = i < n ? op.oven_ramp_rate[c][i] : 0.0;
        }
        return p;
    }

    // Band of a solute of retention law k = a·exp(b/T) on the reference
    // phase, on slot c with its own program (the prefactor gets the slot's
    // phase ratio).
    static BandResult migrate(long c, double a, double b, long solute = 1) {
        records().colvar.current_column = static_cast<std::int32_t>(c);
        apply_phase_ratio(a);
        const ProgramArrays p = arrays(c);
        BandResult result;
        compute_retention_and_width(solute, b, a, p.rates, p.holds, p.temps, result);
        return result;
    }
};

}  // namespace gc::band_test
