/*
 * Copies the generated exp and power constants into the engine's global tables in two start-up
 * steps: the exp head first, then the exp tail and the power table. Exp element k reads data
 * position k - 1, and power element j reads position j.
 */
#include "engine/tables/lookup_tables.h"

#include "engine/tables/lookup_table_data.h"

namespace gc {

// Ties each table's index span to the length of its generated array, so a changed count stops the
// build instead of reading past the data.
static_assert(decltype(exp_table)::size == lookup_data::kExpCount);
static_assert(decltype(power_table)::size == lookup_data::kPowerCount);

Indexed<double, 1, 40000> exp_table;
Indexed<double, 0, 549> power_table;

namespace {
constexpr long kExpHeadLast = 19999;  // last element stored by store_exp_table_head
}

void store_exp_table_head() {
    for (long k = 1; k <= kExpHeadLast; ++k) exp_table[k] = lookup_data::exp_values[static_cast<std::size_t>(k - 1)];
}

void fill_exp_and_power_tables() {
    // Starts just after the head's last element, so the two steps together write each exp element
    // exactly once.
    for (long k = kExpHeadLast + 1; k <= exp_table.hi; ++k)
        exp_table[k] = lookup_data::exp_values[static_cast<std::size_t>(k - 1)];
    for (long j = power_table.lo; j <= power_table.hi; ++j)
        power_table[j] = lookup_data::power_values[static_cast<std::size_t>(j)];
}

}  // namespace gc
