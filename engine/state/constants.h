// Constant tables shared by the engine, the method strings and the window.
#pragma once

#include <array>
#include <string_view>

#include "engine/state/indexed.h"

namespace gc {

// Factor from kPa to the display unit, by pressure unit code 0 psi, 1 kPa,
// 2 bar, 3 Atm. The Atm factor is the rounded 0.00987, not 1/101.325.
inline constexpr std::array<double, 4> pressure_unit_factors{0.14503773773030923, 1.0, 0.01, 0.00987};
inline constexpr std::array<std::string_view, 4> pressure_unit_names{"psi", "kPa", "bar", "Atm"};

// By carrier-gas code 1..6 (element 0 unused).
inline constexpr std::array<std::string_view, 7> gas_names{"",      "Helium", "Hydrogen", "Nitrogen",
                                                           "Argon", "Ar-Me",  "Air"};
// Optimum-flow factor of each gas: the Efficiency flow is 5.6 × factor × d(mm)
// and the Speed flow 8 × factor × d, in mL/min.
inline constexpr std::array<double, 7> gas_factor_table{0.0, 1.0, 1.25, 0.3125, 0.29, 0.275, 0.33};

// By regulation mode 1..5 (element 0 unused).
inline constexpr std::array<std::string_view, 6> regulation_names{
    "", "Constant Pressure", "Constant Flow", "Constant Linear Velocity", "Pressure Program", "Flow Program"};

}  // namespace gc
