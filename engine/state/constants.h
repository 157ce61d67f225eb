// Constant tables shared by the engine, the method strings and the window.
#pragma once

#include <array>
#include <limits>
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

// Smallest column flow the engine keeps, mL/min: a computed flow below it is
// raised to it.
inline constexpr double kMinimumColumnFlow = 1e-7;

// Set-point values a method string reads: the values the window holds or the
// engine gives a column as its set point, as far as the flow model and a run
// stay finite with them on any column a string describes.
//
// A flow is read from the smallest the engine keeps up to the largest double:
// the flow model computes with any such flow.
inline constexpr double kLowestFlowSetpoint = kMinimumColumnFlow;                   // mL/min
inline constexpr double kHighestFlowSetpoint = std::numeric_limits<double>::max();  // mL/min
// Velocities reach far beyond the window's range through solved figures and
// velocities fitted to a requested ramp rate. Above about 1E150 cm/s the flow
// through some columns overflows, below about 1E-300 cm/s the holdup and
// retention times of a run do.
inline constexpr double kLowestVelocitySetpoint = 1e-270;  // cm/s
inline constexpr double kHighestVelocitySetpoint = 1e140;  // cm/s
// Thickest film a bore takes, µm per mm of inner diameter: just under its
// radius. A field and a method string both hold films up to it.
inline constexpr double kMaxFilmPerDiameter = 490.0;

// Column lengths a string or a field holds, m.
inline constexpr double kShortestColumn = 0.0005;
inline constexpr double kLongestColumn = 100000;
// Holdup times whose velocity, 100·L/(60·tM), lies in the range above on a
// column of any length: a length changed after the set point was given
// never takes it out of what a string reads.
inline constexpr double kLowestHoldupSetpoint = 100 * kLongestColumn / (60 * kHighestVelocitySetpoint);  // min
inline constexpr double kHighestHoldupSetpoint = 100 * kShortestColumn / (60 * kLowestVelocitySetpoint);  // min
// A gauge inlet pressure is read from just above −ambient (an absolute inlet
// above vacuum: the window keeps a gauge below the outlet after an outlet
// change) up to this one; above about 1E140 kPa the flow overflows.
inline constexpr double kHighestGaugeSetpoint = 1e130;  // kPa

// By regulation mode 1..5 (element 0 unused).
inline constexpr std::array<std::string_view, 6> regulation_names{
    "", "Constant Pressure", "Constant Flow", "Constant Linear Velocity", "Pressure Program", "Flow Program"};

}  // namespace gc
