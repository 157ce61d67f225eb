// The method-translation branch of `run_engine`.
#include <cstdint>

#include "engine/model/coupled_columns.h"
#include "engine/model/flow_calculator.h"
#include "engine/model/run_conditions.h"
#include "engine/model/run_engine.h"
#include "engine/model/translation.h"
#include "engine/state/records.h"

namespace gc {

namespace {

// Slots whose inlet pressure a coupled method gives at the series segment.
constexpr long kCoupledSlots[] = {1, 2, 5};

// A series segment can be solved only with a size and a pressure drop across
// it; without them the column is computed as a single column.
bool series_segment_usable(long c) {
    const MainState& ms = records().main_state;
    const double d1 = ms.segment_diameter[c] - 0.002 * ms.segment_film[c];
    const double d2 = ms.inner_diameter[c] - 0.002 * ms.film_thickness[c];
    return ms.segment_length[c] > 0 && ms.segment_diameter[c] > 0 && d1 > 0 && ms.column_length[c] > 0 &&
           d2 > 0 && ms.segment_inlet_pressure[c] > ms.outlet_pressure[c];
}

// Inlet pressure of each pressure-set column behind its series segment: the
// junction pressure, with the column's own outlet pressure; then the slot's
// flow-calculator figures from it.
void coupled_column_prestep() {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    const std::int32_t kept_column = r.colvar.current_column;
    for (long c : kCoupledSlots) {
        if (ms.setpoint_kind[c] != 1 || !series_segment_usable(c)) continue;
        solve_coupled_columns(ms.segment_inlet_pressure[c], ms.outlet_pressure[c], ms.junction_pressure,
                              ms.segment_length[c], ms.segment_diameter[c], ms.segment_film[c],
                              ms.column_length[c], ms.inner_diameter[c], ms.film_thickness[c],
                              ms.coupled_length, r.work.coupled_length_2, ms.setpoint_kind[c]);
        ms.inlet_pressure[c] = ms.junction_pressure;
        ms.inlet_pressure_gauge[c] = ms.inlet_pressure[c] - ms.ambient_pressure[c];
        r.colvar.current_column = static_cast<std::int32_t>(c);
        compute_flow_calculator_results();
        r.colvar.current_column = kept_column;
    }
}

}  // namespace

void run_method_translation_branch() {
    EngineRecords& r = records();
    MainState& ms = r.main_state;

    if (ms.coupled_columns == 1) coupled_column_prestep();
    keep_setpoints_in_mirrors();
    const PerSlot<double> given_films = ms.film_thickness;
    apply_film_floor();
    apply_ramp_floor();
    if (ms.mt_mode == 1) {
        // The window's builder leaves slot 2 current before every translation.
        if (!PerSlot<double>::contains(r.colvar.current_column)) r.colvar.current_column = 2;
        setup_flow_conditions();
        save_final_hold();
        run_method_translation();
        restore_final_hold();
    }
    ms.film_thickness = given_films;
}

}  // namespace gc
