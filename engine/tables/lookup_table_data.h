// The constants behind exp_table and power_table, in generated storage
// (lookup_table_data.cpp, written by gen_lookup_tables.py). Only the table
// fill reads them; everything else reads gc::exp_table and gc::power_table.
#pragma once

#include <array>
#include <cstddef>

namespace gc::lookup_data {

constexpr std::size_t kExpCount = 40000;
constexpr std::size_t kPowerCount = 550;

// exp(2 + 0.0012 k) for k = 1..40000, at position k - 1; 15 significant digits.
extern const std::array<double, kExpCount> exp_values;
// (223 + j)^1.75 for j = 0..549 (T = 223 K .. 772 K), at position j; 15 significant digits.
extern const std::array<double, kPowerCount> power_values;

}  // namespace gc::lookup_data
