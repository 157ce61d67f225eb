// Local plate number of the current column for one solute at one point of its
// migration: the Golay plate height with the Giddings compressibility
// correction, the gas-phase diffusion coefficient scaled with T^1.75.
#pragma once

#include "engine/state/numerics.h"

namespace gc {

// Turns the column length in m into cm, the unit of the plate height.
inline constexpr double plate_number_scale = 100.0;

// (223 + j)^1.75 [K^1.75]: the power table inside its range 0..549, computed
// directly above it (772.5 K .. 800 K rounds to j = 550..577).
ext temperature_power(long j);

// Dm [cm²/s] at T [K] for a value given at tref [°C]:
//   1.43·Dm·(T / (tref + 273))^1.75, both temperatures rounded to whole kelvin,
// when 223 <= T < 800 and -50 <= tref <= 500; Dm unchanged otherwise.
ext scaled_diffusion_coefficient(ext dm, ext t, ext tref);

// Compressibility factors of the inlet/outlet pressure ratio p:
//   Giddings  f1 = 1.125·(1 + p²)·(1 + p)² / (p² + p + 1)²
//   James–Martin j = 1.5·(1 + p) / (p² + p + 1)        (both 1 at p = 1)
struct CompressibilityFactors {
    ext f1;
    ext j;
};
CompressibilityFactors compressibility_factors(ext p);

// Local plate number N = plate_number_scale·L / H of the slot in current_column:
//   k   retention factor,  tm holdup time [s],  t oven temperature [K],
//   dm  gas-phase diffusion coefficient [cm²/s] at diffusion_reference_temperature,
//   length [m],  diameter [mm] (N = 1000 when diameter <= 0).
//   H = (2·Dm/u + Cm·u)·f1 + Cs·ū·j   [cm], with ū = 100·L/tM the average and
//   u the outlet velocity, Cm = (1 + 6k + 11k²)/(96(1 + k)²)·diameter_factor/Dm
//   and Cs = 2k/(3(1 + k)²)·film_factor.
// The inlet pressure is the slot's own under constant pressure, else the
// band pressure line at T; the outlet velocity is that of the first level for
// an isothermal program, else the band velocity line at T. Changes no record.
double compute_plate_number(double k, double tm, double t, double dm, double length, double diameter);

// The values of the slot in current_column that compute_plate_number reads
// from the records, taken once for the many evaluations of one migration.
struct PlateNumberInputs {
    bool constant_pressure = false;    // regulation_mode 1
    double inlet_pressure = 0;         // kPa absolute
    double ambient_pressure = 0;       // kPa
    bool isothermal = false;           // level count 1
    double first_outlet_velocity = 0;  // cm/s
    double band_reference_temperature = 0;
    double band_pressure_slope = 0;
    double band_pressure_start = 0;
    double band_velocity_slope = 0;
    double band_velocity_start = 0;
    double diameter_factor = 0;
    double film_factor = 0;
    double diffusion_reference_temperature = 0;
};
PlateNumberInputs plate_number_inputs();

// compute_plate_number with the record values given.
double compute_plate_number(const PlateNumberInputs& in, double k, double tm, double t, double dm,
                            double length, double diameter);

// compute_plate_number for the many evaluations of one migration: what does
// not change between them (the record values, Dm, length and diameter, and
// what is formed from them alone) is formed once. Each evaluation gives the
// value compute_plate_number gives, bit for bit.
class PlateNumberEvaluator {
   public:
    PlateNumberEvaluator() = default;
    PlateNumberEvaluator(const PlateNumberInputs& in, double dm, double length, double diameter);
    double operator()(double k, double tm, double t) const;

   private:
    PlateNumberInputs in_;
    bool no_diameter_ = true;
    bool tref_in_range_ = false;
    ext dm_ = 0;
    ext scaled_dm_ = 0;        // 1.43·Dm
    ext reference_power_ = 1;  // (tref + 273)^1.75, whole kelvin
    ext length_cm_ = 0;        // 100·L, over tM the average velocity
    ext scaled_length_ = 0;    // plate_number_scale·L, over H the plate number
    CompressibilityFactors compressibility_{1, 1};  // of the slot's own inlet pressure
};

}  // namespace gc
