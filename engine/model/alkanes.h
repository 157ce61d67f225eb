// Built-in n-alkane retention data and the pseudo-compound continuum built
// from it.
#pragma once

namespace gc {

// Points of the n-alkane table (C1..C26, then C28..C46 in steps of two).
inline constexpr long kAlkanePoints = 36;
// Entry of point 1 in alkane_k_prefactor / alkane_k_exponent (point q at 899 + q).
inline constexpr long kAlkaneFirstEntry = 900;
// Pseudo-compounds: 60 per interval between neighbouring points, 35 intervals.
inline constexpr long kContinuumSteps = 60;
inline constexpr long kContinuumSize = 2100;
// n-alkanes loaded as solutes when a method has no retention-time list.
inline constexpr long kLoadedAlkanes = 32;

// Carbon number of table point q: q up to 26, then 26 + 2·(q - 26).
long alkane_carbon_number(long q);

// Writes the n-alkane table, then the continuum: for interval q = 1..35 and
// step r = 1..60, entry 60·(q - 1) + r of the pseudo-compound arrays holds
//   A = A_q + f·(A_{q+1} - A_q),  B = B_q + f·(B_{q+1} - B_q)  [K],
//   carbon number n(q) + f,       f = (r - 1)/60
// (linear in A, not in log A; C46 itself is only approached).
void build_alkane_continuum();

// Writes the n-alkane table; when rt_list_absent is set, solutes 1..32 of
// lists 1 and 2 get A and B of points 1..32 (C1..C38). Solute counts are not
// changed.
void load_alkane_compounds();

}  // namespace gc
