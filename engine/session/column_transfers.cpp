#include "engine/session/column_transfers.h"

#include "engine/session/window_protocol.h"
#include "engine/state/records.h"

namespace gc {
namespace {

bool is_mt_column(int c) {
    return c == 1 || c == 2;
}

// The column description that moves in both directions, slot `from` into
// slot `to`: length, inner diameter, film thickness, the four flow figures,
// outlet pressure and carrier gas.
void copy_column_fields(MainState& ms, long from, long to) {
    ms.column_length[to] = ms.column_length[from];
    ms.inner_diameter[to] = ms.inner_diameter[from];
    ms.film_thickness[to] = ms.film_thickness[from];
    ms.column_flow[to] = ms.column_flow[from];
    ms.average_velocity[to] = ms.average_velocity[from];
    ms.holdup_time[to] = ms.holdup_time[from];
    ms.inlet_pressure_gauge[to] = ms.inlet_pressure_gauge[from];
    ms.outlet_pressure[to] = ms.outlet_pressure[from];
    ms.carrier_gas[to] = ms.carrier_gas[from];
}

}  // namespace

void copy_mt_column_to_fc(int c) {
    if (!is_mt_column(c)) return;
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    Colvar& cv = r.colvar;
    constexpr long fc = 5;

    copy_column_fields(ms, c, fc);
    // Program 1 also for the translated column: the flow calculator shows it
    // at the original method's initial oven temperature.
    ms.flow_temperature[fc] = r.oven_programs.oven_temperature[1][1];
    ms.setpoint_kind[fc] = ms.setpoint_kind[c];
    ms.pressure_unit_fc = ms.pressure_unit_mt;
    cv.setpoint_kind_mirror[fc] = cv.setpoint_kind_mirror[c];
    keep_setpoint_readable(fc);
}

void copy_fc_column_to_mt(int c) {
    if (!is_mt_column(c)) return;
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    Colvar& cv = r.colvar;
    constexpr long fc = 5;

    copy_column_fields(ms, fc, c);
    ms.pressure_unit_mt = ms.pressure_unit_fc;

    // Regulation codes 1..3 are set-point kinds as well (pressure, flow,
    // velocity); a pressure program keeps the kind the column had.
    const std::int32_t regulation = r.oven_programs.regulation_mode[c];
    if (regulation >= 1 && regulation <= 3) cv.setpoint_kind_mirror[c] = regulation;
    ms.setpoint_kind[c] = cv.setpoint_kind_mirror[c];
    keep_setpoint_readable(c);

    if (c == 2) {
        ms.solve_fast = 0;
        ms.solve_best = 0;
        ms.solve_translate = 0;
        ms.solve_length = 0;
        ms.solve_custom = 1;
    }

    // No flow-calculator run here. Such a run would compute whatever slot the
    // previous run left in `current_column` (2 after a method translation)
    // and set that slot's regulation to constant pressure, silently changing
    // the user's regulation of the translated column; its results would be
    // replaced by the method-translation recompute that follows anyway. The
    // switches it would have left are kept.
    ms.fc_run = 1;
    ms.error_code = 0;
    ms.flow_temperature[c] = r.oven_programs.oven_temperature[1][1];
    ms.fc_run = 0;
}

void use_mt_column_in_fc(int c) {
    if (!is_mt_column(c)) return;
    copy_mt_column_to_fc(c);
    records().main_state.fc_run = 1;
    get_fc();
}

void use_fc_column_in_mt(int c) {
    if (!is_mt_column(c)) return;
    copy_fc_column_to_mt(c);
    records().main_state.fc_run = 0;
    get_mt();
}

}  // namespace gc
