// Two open tubes in series: a first (series) segment from the inlet to a
// junction, and the column itself from the junction to the outlet.
//
// For laminar compressible flow the same mass flow passes both tubes, so the
// drops of the squared pressure split in the ratio of the tube resistances:
//   (P_in² − J²) / (J² − P_out²) = (L1/D1⁴) / (L2/D2⁴),
// with D the effective diameter (inner diameter − 2·film). The solver finds J
// by bisection over a fraction x in (0, 1), from which J follows as the
// cube-root mean J = ((P_in³ + r·K·P_out³)/(1 + K·r))^(1/3), r = x/(1 − x),
// K = (D2/D1)⁶. It works on pressure ratios only, so any pressure unit serves.
#pragma once

namespace gc {

// Result of one junction solve.
struct JunctionSolve {
    double fraction = 1.0;  // x, the bisection variable (1 after a degenerate solve)
    double h = 0.0;         // (D2/D1)², 0 after a degenerate solve
};

// Bisection for the junction pressure of segment 1 (L1 m, effective D1 mm)
// and segment 2 (L2 m, effective D2 mm) between p_in and p_out (absolute).
// Writes `junction_pressure` and `junction_fraction`
// (jf = (P_in² − J²)/(P_in² − P_out²) weighted by the diameters) of the
// records. A non-positive length or diameter returns x = 1 with jf = 0 and
// leaves `junction_pressure` as it was.
JunctionSolve solve_junction_pressure(double l1, double l2, double d1, double d2, double p_in, double p_out);

// Re-derives jf = 1/((J² − P_out²)/(P_in² − J²) + 1) from the current
// `junction_pressure` J, stores it in `junction_fraction` and solves again for
// an equal-diameter pair whose first length L1' = L2·jf/(1 − jf) carries the
// same share of the drop. Returns the new fraction x.
double solve_junction_from_pressure(double l2, double d2, double p_in, double p_out);

// J = ((P_in³ + r·P_out³)/(1 + r))^(1/3), r = x/(1 − x), into
// `junction_pressure`, and the matching `junction_fraction`.
void junction_value_from_fraction(double x, double p_in, double p_out);

// The two-segment step: first solve with the real diameters, a re-solve on
// equal diameters when they differ, and the junction pressure from the
// fraction. d1, d2 effective diameters in mm. Returns x.
double solve_segment_chain(double l1, double d1, double l2, double d2, double p_in, double p_out);

// Junction pressure of a series segment (seg_length m, seg_diameter mm,
// seg_film µm) ahead of a column (col_length m, col_diameter mm, col_film µm),
// with p_in at the segment's inlet and p_out at the column's outlet, kPa
// absolute. The result goes to `junction` (normally `junction_pressure` of the
// records, which the solver also writes). p_in stays unchanged. The last three
// arguments belong to the calling convention of the coupled mode and take no
// part in the computation.
void solve_coupled_columns(double& p_in, double& p_out, double& junction, double seg_length,
                           double seg_diameter, double seg_film, double col_length, double col_diameter,
                           double col_film, double& total_length, double& second_length, int setpoint_kind);

}  // namespace gc
