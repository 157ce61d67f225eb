// The engine's global records.
//
// The window, the method-string builder and parser and the calculation engine
// hand every value to each other through these records, never through
// arguments. Each record exists once per process and is reached through
// `records()`; every field starts zero-filled and several calculations rely on
// that for fields that nothing writes.
//
// Units in the records: pressures in kPa (absolute unless a field says gauge),
// temperatures in °C (kelvin = °C + 273 inside the model), lengths in m, inner
// diameters in mm, film thicknesses in µm, flows in mL/min at room temperature
// and ambient pressure, velocities in cm/s, holdup times in min, hold and
// retention times in s, ramp rates in °C/min.
//
// Column slots c = 1..12: 1 original method, 2 translated method, 5 flow
// calculator, 10 the scratch slot of a series segment. In the per-compound
// tables lists 5 and 6 are the backups of lists 1 and 2.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/state/indexed.h"

namespace gc {

using byte_flag = std::uint8_t;

// Per-column method parameters, run switches, per-compound tables, flow grids
// and the carrier-gas viscosity segments.
struct MainState {
    // --- method parameters per column slot ---
    PerSlot<std::int32_t> carrier_gas;  // 1 He, 2 H2, 3 N2, 4 Ar
    PerSlot<double> column_length;      // m
    PerSlot<double> film_thickness;     // µm
    PerSlot<double> inner_diameter;     // mm
    PerSlot<double> inlet_pressure;     // kPa absolute, computed by the flow model
    PerSlot<double> outlet_pressure;    // kPa absolute, 0 = vacuum
    PerSlot<double> column_flow;        // mL/min at room temperature and ambient pressure
    PerSlot<double> average_velocity;   // cm/s
    PerSlot<double> holdup_time;        // min
    PerSlot<double> flow_temperature;   // °C, oven temperature of the flow figures
    PerSlot<double> segment_length;     // m, series segment (never written: 0)
    PerSlot<double> segment_diameter;   // mm
    PerSlot<double> segment_film;       // µm
    PerSlot<double> segment_inlet_pressure;  // kPa
    PerSlot<double> inlet_pressure_gauge;    // kPa above ambient: the set point "PR"
    PerSlot<double> ambient_pressure;        // kPa absolute
    PerSlot<std::int32_t> setpoint_kind;     // 1 inlet pressure, 2 flow, 3 velocity, 4 holdup time

    // --- per-column entries and results ---
    PerSlot<double> injection_temp_entry;  // °C, stored by the parser, read by nothing
    PerSlot<double> capacity_factor;       // never written: always 0
    PerSlot<double> speed_factor;
    PerSlot<double> run_time;  // s

    // --- level counts and display units ---
    PerSlot<std::int32_t> oven_level_count;
    PerSlot<std::int32_t> pressure_level_count;  // never written: 0
    std::int32_t pressure_unit_mt = 0;           // 0 psi, 1 kPa, 2 bar, 3 Atm
    std::int32_t pressure_unit_fc = 0;
    std::int32_t ramp_split_allowance = 0;  // never written: no ramp is split

    // --- mode and switch bytes ---
    byte_flag print_logo_hidden = 0;
    byte_flag spare_mode_byte_a = 0;
    byte_flag extra_statistics = 0;
    byte_flag sample_run = 0;
    byte_flag translation_run = 0;
    byte_flag variant_mode = 0;
    byte_flag coupled_columns = 0;
    byte_flag extra_statistics_b = 0;
    byte_flag mt_page_shown = 0;
    byte_flag sample_run_both_columns = 0;
    byte_flag mt_mode = 0;
    byte_flag fc_run = 0;
    byte_flag op_mode = 0;
    byte_flag parse_switch_a = 0;
    byte_flag parse_switch_b = 0;
    byte_flag parse_switch_c = 0;
    byte_flag column4_film = 0;
    byte_flag coupled_columns_2 = 0;
    byte_flag spare_switch_c = 0;
    byte_flag keep_statistics = 0;
    byte_flag recompute_flows = 0;
    byte_flag program_merged = 0;
    byte_flag series_switch_a = 0;
    byte_flag series_switch_b = 0;
    byte_flag series_switch_c = 0;
    byte_flag series_switch_d = 0;

    // --- run statistics and working values ---
    PerSlot<double> last_peak_time;   // s
    PerSlot<double> first_peak_time;  // s
    double run_value_c = 0;           // K, highest elution temperature of the last simulation
    double min_resolution_b = 0;
    double target_mres = 0;
    double target_tres = 0;
    double min_resolution_c = 0;
    double min_peak_width = 0;  // s
    byte_flag spare_byte_j = 0;
    byte_flag we_switch = 0;
    byte_flag prefactor_scaling_switch = 0;
    PerSlot<double> holdup_time_factor;
    double coupled_length = 0;  // m
    double holdup_ratio = 0;
    double spare_zero_b = 0;
    byte_flag pressure_ramp_warning = 0;
    byte_flag viscosity_refit_flag = 0;
    byte_flag spare_flag_a = 0;

    std::int32_t error_code = 0;  // 0 = no error; 333 plate number below 1; 155 bad regulation mode

    // --- solve-for bytes and window flags ---
    byte_flag mt_column_flag = 0;
    byte_flag solve_translate = 0;
    byte_flag solve_best = 0;
    byte_flag solve_fast = 0;
    byte_flag solve_custom = 0;
    byte_flag solve_length = 0;
    byte_flag solve_vandeemter = 0;

    // --- injector and liner ---
    Indexed<double, 0, kSlots> injector_temperature;  // °C; element 0 is the room temperature
    PerSlot<double> liner_flow;                        // mL/min
    PerSlot<double> liner_volume;                      // mL
    PerSlot<Indexed<double, 0, 1>> splitless_time_range;  // min, [c][0] low, [c][1] high
    PerSlot<Indexed<double, 0, 1>> optimum_flow_range;    // mL/min, [c][0] low, [c][1] high

    // --- compound lists and per-compound results: [list or column][position] ---
    PerSlot<std::int32_t> solute_count;
    PerSlot<std::int32_t> reference_count;
    PerCompound<std::string> solute_name;
    PerCompound<std::int32_t> solute_source_index;
    PerCompound<double> initial_retention_factor;
    PerCompound<double> elution_temperature;  // K
    PerCompound<double> elution_holdup_time;  // s
    PerCompound<double> solute_k_prefactor;   // A of k = A·exp(B/T)
    PerCompound<double> solute_k_exponent;    // B, K
    PerCompound<double> solute_carbon_number;
    PerCompound<double> solute_extra_value;
    PerCompound<double> resolution;
    PerCompound<double> prefactor_store;
    Indexed<double, 1, kCompounds> alkane_k_prefactor;  // positions 900..935 used
    Indexed<double, 1, kCompounds> alkane_k_exponent;
    PerCompound<std::int32_t> elution_order;
    PerCompound<std::int32_t> solute_counted;
    PerCompound<std::int32_t> solute_included;
    PerCompound<double> retention_time;  // s
    PerCompound<double> peak_width;      // s, four standard deviations
    PerCompound<double> plate_number;
    PerCompound<double> solute_diffusion_coefficient;  // cm²/s, never written: 0
    PerCompound<double> retention_factor;
    PerCompound<double> band_moment_1;
    PerCompound<double> band_moment_2;
    PerCompound<double> band_moment_3;
    PerCompound<double> band_moment_4;
    PerCompound<double> start_holdup_time;  // s

    // --- flow grids and solver state ---
    std::int32_t active_column = 0;
    double junction_fraction = 0;
    double last_retention_factor = 0;
    double last_initial_retention_factor = 0;
    GridTable grid_holdup_time;     // min
    GridTable grid_temperature;     // °C
    GridTable grid_flow;            // mL/min
    GridTable grid_inlet_pressure;  // kPa: absolute during the flow model, gauge after it
    GridTable holdup_slope;         // s/K
    GridTable holdup_intercept;     // s
    GridTable grid_temperature_k;   // K, breakpoints of the holdup-time model
    double junction_pressure = 0;   // kPa absolute
    double coupled_value_i = 0;

    // --- carrier-gas viscosity segments: [gas][segment], line a·T + b = 1.28·η/30 ---
    GasSegments gas_viscosity_slope;
    GasSegments gas_viscosity_intercept;
    GasSegments gas_segment_temperature;  // K, lower temperature of the segment
};

// The oven and carrier-gas programs of every slot, 128 levels each.
struct OvenPrograms {
    PerSlot<std::int32_t> regulation_mode;  // 1 pressure, 2 flow, 3 velocity, 4 pressure program
    PerLevel<double> oven_temperature;      // °C
    PerLevel<double> oven_hold_time;        // s
    PerLevel<double> oven_ramp_rate;        // °C/min, from level i to level i+1
    PerLevel<double> carrier_program_setpoint;
    PerLevel<double> carrier_program_hold_time;
    PerLevel<double> carrier_program_ramp_rate;
};

// Retention times carried by a method string.
struct RtList {
    std::int32_t rt_list_count = 0;             // 0..300
    Indexed<double, 1, kCompounds> rt_list_value;  // s; 300 used, the rest stays 0
};

struct CompoundProperties {
    Indexed<std::int32_t, 1, kCompounds> peak_size_pct_original;    // %
    Indexed<std::int32_t, 1, kCompounds> peak_size_pct_translated;  // %
};

struct ModeSettings {
    std::int32_t application_mode = 0;
};

struct CarrierControlTemplate {
    std::int32_t last_setpoint_kind = 0;
};

struct SegmentedColumns {
    std::int32_t target_tar = 0;
    double target_rtv = 0;
    // Handed to the resolution statistics, which use them only with extra statistics on.
    Indexed<double, 1, kCompounds> stat_values_a;
    Indexed<std::int32_t, 1, kCompounds> stat_counts;
    Indexed<double, 1, kCompounds> stat_values_b;
};

struct AnalysisLimits {
    double resolution_threshold = 0;        // resolved from this resolution on
    double initial_temperature_offset = 0;  // °C
};

struct TranslationFlags {
    byte_flag translation_started = 0;
};

// Values read for one level of a program section: counts and values per level.
struct LevelValueTable {
    Indexed<std::int32_t, 1, kLevels> count;
    Indexed<Indexed<double, 1, kLevels>, 1, kLevels> values;  // [level][value]
};

// Work record of the method-string parser.
struct ParseWork {
    std::int32_t setpoint_value_count = 0;
    Indexed<double, 1, kLevels> setpoint_values;
    LevelValueTable temp_level_table;
    LevelValueTable hold_level_table;
    LevelValueTable ramp_level_table;
    LevelValueTable pressure_level_table;
    LevelValueTable pressure_hold_level_table;
    LevelValueTable pressure_ramp_level_table;
    byte_flag parse_valid = 0;
    std::int32_t parse_error_position = 0;  // 1-based character position
    std::string parse_error_segment;        // at most 80 characters
};

struct MarkerListInfo {
    std::int32_t marker_count_list1 = 0;
    std::int32_t marker_count_list2 = 0;
};

// The engine's global variables (the `colvar` module): the column slot that
// every per-column access indexes, the method-string texts, the switches a
// method string hands to a run and the set-point mirrors of a translation.
struct Colvar {
    std::string method_string_buffer;
    std::string fc_input_string;
    std::string fc_output_string;
    std::string mt_input_string;
    std::string mt_output_string;
    std::string mt_file_line;
    std::int32_t current_column = 0;
    byte_flag rt_list_absent = 0;
    byte_flag translation_pass_active = 0;
    byte_flag input_string_mode = 0;  // 1 input form, 0 result form
    byte_flag ramp_set_given = 0;
    std::string last_file_name;
    PerSlot<std::int32_t> setpoint_kind_mirror;
    PerSlot<double> flow_mirror;            // mL/min
    PerSlot<double> velocity_mirror;        // cm/s
    PerSlot<double> gauge_pressure_mirror;  // kPa above ambient
    PerSlot<double> holdup_time_mirror;     // min
    std::int32_t ramp_set_index = 0;
    double ramp_set_value = 0;  // °C/min
    std::string saved_edit_text;
    byte_flag length_search_request = 0;
    byte_flag mt_run_flag = 0;
    byte_flag widen_program_range_flag = 0;
    byte_flag band_moment_recording = 0;
    std::string year_text;
};

// Values the calculation engine keeps between its own steps within a run and
// from one run to the next, outside the records above.
struct EngineWork {
    // Pseudo-compound continuum, positions 1..2100 (2101..2105 stay 0).
    Indexed<double, 1, kCompounds> pseudo_compound_k_prefactor;
    Indexed<double, 1, kCompounds> pseudo_compound_k_exponent;  // K
    Indexed<double, 1, kCompounds> pseudo_compound_carbon_number;
    Indexed<double, 1, kCompounds> pseudo_compound_retention_time;       // s
    Indexed<double, 1, kCompounds> pseudo_compound_peak_width;           // s
    Indexed<double, 1, kCompounds> pseudo_compound_elution_temperature;  // K

    // Band-model values of the column being simulated.
    double band_pressure_start = 0;         // kPa
    double band_reference_temperature = 0;  // K
    double band_pressure_slope = 0;         // kPa/K
    double band_velocity_start = 0;         // cm/s
    double band_velocity_slope = 0;         // cm/s per K
    double diameter_factor = 0;             // cm²
    double final_level_temperature = 0;     // °C
    double final_level_entry_time = 0;      // s

    // Values of the solute being migrated, read by the plate-number model.
    double band_diffusion_coefficient = 0;       // cm²/s, gas-phase Dm of the solute
    double diffusion_reference_temperature = 0;  // °C at which Dm holds
    double film_factor = 0;                      // µm², df² / Ds
    double film_phase_parameter = 0;             // enters Ds = (0.02·q·0.99 + 0.01)·900; nothing sets it

    // Run conditions per column slot.
    PerSlot<double> final_inlet_pressure;  // kPa
    PerSlot<double> final_flow;            // mL/min
    PerSlot<Indexed<double, 1, 2>> outlet_velocity_pair;  // cm/s at the first and the last level
    Indexed<double, 1, 200> axial_position_grid;           // j/200

    double coupled_length_2 = 0;  // m
    double coupled_result_1 = 0;
    double coupled_result_2 = 0;

    double saved_final_hold = 0;  // s
    byte_flag empty_rt_list_flag = 0;
};

// Every record of the engine, created once per process. Every member is a
// plain value, so a copy is a complete state to start from again.
struct EngineRecords {
    MainState main_state;
    RtList rt_list;
    OvenPrograms oven_programs;
    CompoundProperties compound_properties;
    ModeSettings mode_settings;
    CarrierControlTemplate carrier_control_template;
    SegmentedColumns segmented_columns;
    AnalysisLimits analysis_limits;
    TranslationFlags translation_flags;
    ParseWork parse_work;
    MarkerListInfo marker_list_info;
    Colvar colvar;
    EngineWork work;
};

// The process-wide records. Only valid after `allocate_engine_records`.
EngineRecords& records();

// Creates the records zero-filled and writes every start-up value (once per
// process; ends the program with a message when memory cannot be had).
void allocate_engine_records();

// Runs the start-up sequence over the current records.
void init_engine_defaults_and_tables();

// The run switches and coupled-column start values (a step of the start-up).
void reset_run_state();

// Replaces the records by freshly started ones: for tests and for drivers that
// need every run to begin from the state of a new program.
void recreate_engine_records();

// A copy of the records as they are now, on the heap (ends the program with a
// message when memory cannot be had, like the start-up).
std::unique_ptr<EngineRecords> copy_of_engine_records();

}  // namespace gc
