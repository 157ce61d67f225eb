/*
 * Copies solute entries between the per-compound lists through one routine: the backup sends lists
 * 1 and 2 to lists 5 and 6, and the restore sends them back. restore_setpoints_from_mirror writes
 * the mirrored set point of slots 1 and 2 back into the main state, using the mirrors that
 * keep_setpoints_in_mirrors fills.
 */
#include "engine/model/solute_backup.h"

#include <algorithm>

#include "engine/state/records.h"

namespace gc {

namespace {

void copy_solute_list(long from, long to) {
    MainState& ms = records().main_state;
    const long n = ms.solute_count[from];
    // A count of 0 or less returns before anything is written, so the target list keeps both its
    // count and its entries.
    if (n <= 0) return;
    // A count beyond the table is never copied past its end.
    const long last = std::min(n, kCompounds);
    for (long k = 1; k <= last; ++k) {
        // A name longer than 150 characters is cut to its first 150.
        ms.solute_name[to][k] = ms.solute_name[from][k].substr(0, kSoluteNameLength);
        ms.solute_k_prefactor[to][k] = ms.solute_k_prefactor[from][k];
        ms.solute_k_exponent[to][k] = ms.solute_k_exponent[from][k];
        ms.solute_carbon_number[to][k] = ms.solute_carbon_number[from][k];
        ms.retention_time[to][k] = ms.retention_time[from][k];
        ms.solute_diffusion_coefficient[to][k] = ms.solute_diffusion_coefficient[from][k];
    }
    // The source count is copied as it stands, even when it exceeds kCompounds and only kCompounds
    // entries were copied.
    ms.solute_count[to] = ms.solute_count[from];
}

}  // namespace

void backup_solute_results() {
    copy_solute_list(1, 5);
    copy_solute_list(2, 6);
}

void restore_solute_results() {
    copy_solute_list(5, 1);
    copy_solute_list(6, 2);
}

void restore_setpoints_from_mirror() {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    const Colvar& cv = r.colvar;
    for (long c = 1; c <= 2; ++c) {
        const std::int32_t m = cv.setpoint_kind_mirror[c];
        // A mirror kind of 0 or less leaves setpoint_kind unchanged and reaches the default case,
        // so nothing is written. A kind above 4 sets setpoint_kind but copies no value.
        if (m > 0) ms.setpoint_kind[c] = m;
        switch (m) {
            case 1:
                ms.inlet_pressure_gauge[c] = cv.gauge_pressure_mirror[c];
                break;
            case 2:
                ms.column_flow[c] = cv.flow_mirror[c];
                break;
            case 3:
                ms.average_velocity[c] = cv.velocity_mirror[c];
                break;
            case 4:
                ms.holdup_time[c] = cv.holdup_time_mirror[c];
                break;
            default:
                break;
        }
    }
}

}  // namespace gc
