/*
 * Supplies the engine's built-in n-alkane retention data: a constant table of A and B for k =
 * A·exp(B/T) is copied into the main state's alkane arrays. From there it is either spread into
 * the pseudo-compound continuum or loaded as solutes. Both public functions rewrite the table
 * first, so either one can be called without the other. build_alkane_continuum reads back the
 * entries it has just written rather than the constant table.
 */
#include "engine/model/alkanes.h"

#include <array>

#include "engine/state/numerics.h"
#include "engine/state/records.h"

namespace gc {

namespace {

struct AlkanePoint {
    double a;  // prefactor of k = A·exp(B/T)
    double b;  // K
};

// Retention law of the n-alkanes on the reference phase, each value the
// double nearest to the decimal written.
constexpr std::array<AlkanePoint, kAlkanePoints> kAlkanes{{
    {2.8856e-07, 2413.541},       // C1
    {3.01699e-07, 2871.51},       // C2
    {3.21857e-07, 3098.63},       // C3
    {6.16041e-07, 3205.94},       // C4
    {4.82891e-07, 3548.09},       // C5
    {4.16727e-07, 3907.53},       // C6
    {2.39624e-07, 4388.5},        // C7
    {2.15009e-07, 4714.99},       // C8
    {2.0238213e-07, 5022.13},     // C9
    {2.012812e-07, 5300.68},      // C10
    {1.758287e-07, 5604.4},       // C11
    {1.488549e-07, 5908.91},      // C12
    {1.204093e-07, 6209.5},       // C13
    {8.405356e-08, 6564.7},       // C14
    {5.033196e-08, 6989.74},      // C15
    {3.037388e-08, 7419.13},      // C16
    {3.245538e-08, 7592.3},       // C17
    {2.383833e-08, 7920.97},      // C18
    {1.6657719e-08, 8264.37},     // C19
    {1.0028629e-08, 8678.5},      // C20
    {9.3001259e-09, 8885.98},     // C21
    {6.7331541e-09, 9209.45},     // C22
    {7.2950694e-09, 9334.26},     // C23
    {5.18414367e-09, 9661.06},    // C24
    {5.51175247e-09, 9784.16},    // C25
    {4.29125134e-09, 10056.72},   // C26
    {3.64557829e-09, 10424.7},    // C28
    {4.49199573e-09, 10582.76},   // C30
    {5.34022542e-09, 10741.2},    // C32
    {4.40657557e-09, 11074.6},    // C34
    {3.037963228e-09, 11503.34},  // C36
    {9.71497358e-10, 12598.97},   // C38
    {7.71497358e-10, 13598.97},   // C40
    {5.1497358e-10, 16598.97},    // C42
    {3.1497358e-10, 18598.97},    // C44
    {1.1497358e-10, 20000.0},     // C46
}};

// The 36 points fill entries 900 through 935. Whatever a method left in those entries is
// overwritten on every call.
void write_alkane_table() {
    MainState& ms = records().main_state;
    for (long q = 1; q <= kAlkanePoints; ++q) {
        ms.alkane_k_prefactor[kAlkaneFirstEntry - 1 + q] = kAlkanes[q - 1].a;
        ms.alkane_k_exponent[kAlkaneFirstEntry - 1 + q] = kAlkanes[q - 1].b;
    }
}

}  // namespace

long alkane_carbon_number(long q) {
    // Points past 26 skip the odd carbon numbers: q = 27 gives 28 and q = 36 gives 46, matching
    // the C28..C46 rows of the table.
    return q <= 26 ? q : 26 + 2 * (q - 26);
}

void build_alkane_continuum() {
    write_alkane_table();
    EngineRecords& r = records();
    const MainState& ms = r.main_state;
    EngineWork& w = r.work;
    // Each interval pairs point q with q + 1, hence 35 of them. Step 1 gives f = 0, so every
    // interval starts exactly on its lower alkane. Example: q = 27, step 31 gives f = 0.5, entry
    // 1591 and carbon number 28.5, halfway between C28 and C30.
    for (long q = 1; q < kAlkanePoints; ++q) {
        const ext a0 = ms.alkane_k_prefactor[kAlkaneFirstEntry - 1 + q];
        const ext a1 = ms.alkane_k_prefactor[kAlkaneFirstEntry + q];
        const ext b0 = ms.alkane_k_exponent[kAlkaneFirstEntry - 1 + q];
        const ext b1 = ms.alkane_k_exponent[kAlkaneFirstEntry + q];
        for (long step = 1; step <= kContinuumSteps; ++step) {
            const long index = kContinuumSteps * (q - 1) + step;
            // The blend is formed in ext and narrowed to double only when it is stored.
            const ext f = static_cast<ext>(step - 1) / kContinuumSteps;
            w.pseudo_compound_k_prefactor[index] = static_cast<double>(a0 + f * (a1 - a0));
            w.pseudo_compound_k_exponent[index] = static_cast<double>(b0 + f * (b1 - b0));
            w.pseudo_compound_carbon_number[index] = static_cast<double>(alkane_carbon_number(q) + f);
        }
    }
}

void load_alkane_compounds() {
    write_alkane_table();
    EngineRecords& r = records();
    // When rt_list_absent is zero, nothing is loaded as solutes, but the table above has still
    // been rewritten.
    if (!r.colvar.rt_list_absent) return;
    MainState& ms = r.main_state;
    // Lists 1 and 2 receive identical values, taken from entries 900 through 931.
    for (long l = 1; l <= 2; ++l) {
        for (long i = 1; i <= kLoadedAlkanes; ++i) {
            ms.solute_k_prefactor[l][i] = ms.alkane_k_prefactor[kAlkaneFirstEntry - 1 + i];
            ms.solute_k_exponent[l][i] = ms.alkane_k_exponent[kAlkaneFirstEntry - 1 + i];
        }
    }
}

}  // namespace gc
