/*
 * Holds a 26-point temperature grid and a four-gas viscosity table as constants.
 * init_gas_property_tables zeroes every gas's segment arrays in main_state, then turns each pair
 * of neighbouring table columns into one straight line of scaled viscosity against kelvin.
 */
#include "engine/state/viscosity.h"

#include "engine/state/numerics.h"
#include "engine/state/records.h"

namespace gc {

namespace {
constexpr Indexed<double, 1, 26> make_grid() {
    Indexed<double, 1, 26> g{};
    // Column k lies at 20(k − 1) − 20 °C: k = 1 gives −20 and k = 25 gives 460. Column 26 is set
    // apart at 470, so the last segment spans only 10 K.
    for (long k = 1; k <= 25; ++k) g[k] = -20.0 + 20.0 * static_cast<double>(k - 1);
    g[26] = 470.0;
    return g;
}

template <typename... V>
constexpr Indexed<double, 1, 26> row(V... v) {
    // Each row must carry exactly one value per grid column.
    static_assert(sizeof...(V) == 26);
    Indexed<double, 1, 26> r{};
    long k = 1;
    ((r[k++] = v), ...);
    return r;
}
}  // namespace

const Indexed<double, 1, 26> viscosity_temperature_grid = make_grid();

// Dynamic viscosities of the carrier gases, µPa·s, at −20, 0, 20, ..., 460 and 470 °C.
const Indexed<Indexed<double, 1, 26>, 1, 4> gas_viscosity_table = [] {
    Indexed<Indexed<double, 1, 26>, 1, 4> t{};
    t[1] = row(17.67, 18.63, 19.57, 20.49, 21.39, 22.27, 23.13, 23.98, 24.82, 25.63, 26.44, 27.23, 28.01, 28.78,
               29.54, 30.29, 31.03, 31.76, 32.47, 33.18, 33.89, 34.58, 35.26, 35.94, 36.61, 36.94);
    t[2] = row(7.96, 8.38, 8.8, 9.21, 9.61, 10.01, 10.4, 10.78, 11.16, 11.53, 11.9, 12.27, 12.63, 12.98, 13.33,
               13.68, 14.03, 14.37, 14.71, 15.05, 15.38, 15.71, 16.04, 16.37, 16.69, 16.85);
    t[3] = row(15.67, 16.62, 17.54, 18.44, 19.33, 20.19, 21.02, 21.84, 22.65, 23.43, 24.19, 24.94, 25.67, 26.39,
               27.09, 27.77, 28.44, 29.09, 29.73, 30.36, 30.97, 31.56, 32.15, 32.72, 33.28, 33.55);
    t[4] = row(19.76, 21.03, 22.28, 23.5, 24.69, 25.85, 26.99, 28.1, 29.2, 30.26, 31.31, 32.33, 33.33, 34.31, 35.27,
               36.2, 37.12, 38.01, 38.89, 39.75, 40.59, 41.4, 42.21, 42.99, 43.75, 44.13);
    return t;
}();

void init_gas_property_tables() {
    MainState& ms = records().main_state;
    ms.injector_temperature[0] = 22.0;
    for (long g = 1; g <= kGases; ++g) {
        ms.gas_viscosity_slope[g].fill(0.0);
        ms.gas_viscosity_intercept[g].fill(0.0);
        ms.gas_segment_temperature[g].fill(0.0);
    }
    for (long g = 1; g <= 4; ++g) {
        for (long i = 1; i <= 25; ++i) {
            // Kelvin from Celsius by adding 273, not 273.15: gas 1, segment 1 starts at −20 + 273
            // = 253 K.
            const ext t_i = static_cast<ext>(viscosity_temperature_grid[i]) + 273;
            ms.gas_segment_temperature[g][i] = static_cast<double>(t_i);
            // Scaled in extended precision, the factor 1.28 included, in this order.
            const ext v_i = 1.28L * gas_viscosity_table[g][i] / 3 / 10;
            const ext v_next = 1.28L * gas_viscosity_table[g][i + 1] / 3 / 10;
            const ext span = static_cast<ext>(viscosity_temperature_grid[i + 1]) - viscosity_temperature_grid[i];
            // Worked for gas 1, segment 1: 1.28·17.67/30 = 0.75392 and 1.28·18.63/30 = 0.79488, so
            // the slope is 0.04096/20 = 0.002048 per K.
            const double a = static_cast<double>((v_next - v_i) / span);
            ms.gas_viscosity_slope[g][i] = a;
            // Built from the slope as stored, so a·T + b at the segment start gives back v_i:
            // 0.75392 − 0.002048·253 = 0.235776 for that same segment.
            ms.gas_viscosity_intercept[g][i] = static_cast<double>(v_i - static_cast<ext>(a) * t_i);
        }
    }
}

}  // namespace gc
