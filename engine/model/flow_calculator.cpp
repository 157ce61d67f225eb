#include "engine/model/flow_calculator.h"

#include "engine/model/flow_model.h"
#include "engine/state/constants.h"
#include "engine/state/records.h"

namespace gc {

double gas_factor(long gas_code) {
    if (gas_code < 1 || gas_code >= static_cast<long>(gas_factor_table.size())) return 0.0;
    return gas_factor_table[static_cast<std::size_t>(gas_code)];
}

void splitless_valve_time_range(double volume, double liner_flow, double& low, double& high) {
    // A liner holds no negative volume: below 0 it is swept as an empty one,
    // never as a range that runs backwards.
    const ext v = volume > 0 ? volume : 0;
    low = static_cast<double>(trunc_zero(15 * v / liner_flow + 0.5L) / 10);
    high = static_cast<double>(round_even(20 * v / liner_flow + 0.5L) / 10);
}

void optimum_flow_range(double factor, double diameter, double& low, double& high) {
    low = static_cast<double>(trunc_zero(5.6L * factor * diameter * 10) / 10);
    high = static_cast<double>(round_even(8.0L * factor * diameter * 10) / 10);
}

void compute_flow_calculator_results() {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    const long c = r.colvar.current_column;
    // The liner sees the inlet pressure the flow was computed with, which for
    // a given pressure below the outlet is the raised one, not the set point.
    const double gauge =
        compute_column_flow(r.oven_programs.regulation_mode.at_or_zero(c), ms.setpoint_kind.at_or_zero(c),
                            ms.column_length.at_or_zero(c), ms.inner_diameter.at_or_zero(c),
                            ms.film_thickness.at_or_zero(c));
    if (!PerSlot<double>::contains(c)) return;  // the flow model has set its error code

    if (ms.column_flow[c] < kMinimumColumnFlow) ms.column_flow[c] = kMinimumColumnFlow;

    const ext inlet = (ms.coupled_columns == 1 && ms.segment_inlet_pressure[c] > 0)
                          ? static_cast<ext>(ms.segment_inlet_pressure[c])
                          : static_cast<ext>(gauge) + ms.ambient_pressure[c];
    // Flow at room temperature and ambient pressure scaled to the injector's
    // temperature and the absolute inlet pressure (kelvin as °C + 273).
    ms.liner_flow[c] = static_cast<double>(
        (static_cast<ext>(ms.injector_temperature[c]) + 273) * ms.column_flow[c] /
        (static_cast<ext>(ms.injector_temperature[0]) + 273) * ms.ambient_pressure[c] / inlet);

    splitless_valve_time_range(ms.liner_volume[c], ms.liner_flow[c], ms.splitless_time_range[c][0],
                               ms.splitless_time_range[c][1]);
    optimum_flow_range(gas_factor(ms.carrier_gas[c]), ms.inner_diameter[c], ms.optimum_flow_range[c][0],
                       ms.optimum_flow_range[c][1]);
}

}  // namespace gc
