// Carrier-gas viscosity data and its straight-line segments.
#pragma once

#include "engine/state/indexed.h"

namespace gc {

// Temperature of each column of the viscosity table, °C: −20..460 in steps of
// 20, then 470 (10 K after 460).
extern const Indexed<double, 1, 26> viscosity_temperature_grid;

// Dynamic viscosity, µPa·s, by gas code 1..4 (He, H2, N2, Ar) and column.
extern const Indexed<Indexed<double, 1, 26>, 1, 4> gas_viscosity_table;

// Sets the room temperature (element 0 of `injector_temperature`) to 22 °C and
// turns the table into segments 1..25 of each gas in `main_state`: segment i
// starts at T(i) = 20·i + 233 K and its line a·T + b gives the scaled
// viscosity 1.28·η/30 (η in µPa·s), which times 1000·L²·(pi³ − po³)/(d²·(pi² − po²)²)
// (L in m, d in mm, p in Pa) is the holdup time in s. Segments 26..256 stay 0:
// the first slope of 0 marks the end of a gas's segments.
void init_gas_property_tables();

}  // namespace gc
