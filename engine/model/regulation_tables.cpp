// Regulation tables of the flow model: under constant flow or constant linear
// velocity the inlet pressure changes with the oven temperature, so the model
// solves it at every point of the 20 K grid that the run can reach.
#include <cmath>

#include "engine/model/flow_model.h"

namespace gc {

void ColumnFlowCall::fill_grid_temperatures(ext T) {
    const ext t0 = flow_grid_start(T);
    for (long i = 1; i <= kGrid; ++i) ms_.grid_temperature[i] = static_cast<double>(20 * (i - 1) + t0 - 273);
}

void ColumnFlowCall::clear_table_points(bool holdup_too) {
    // Points past the last filled one carry no meaning; zero them so that no
    // value of an earlier column is left in this column's tables.
    ms_.grid_flow.fill(0.0);
    ms_.grid_inlet_pressure.fill(0.0);
    if (holdup_too) ms_.grid_holdup_time.fill(0.0);
}

bool ColumnFlowCall::table_complete(long n, ext Tn, ext T) const {
    if (n >= kGrid) return true;
    const bool fc = ms_.fc_run != 0;
    if (Tn > T && fc) return true;
    // The results are read at the flow temperature itself, which can lie
    // above the program (an isothermal run evaluates the new column at the
    // original program's temperature before its own program is copied).
    if (Tn <= T) return false;
    // A slot without levels (the flow-calculator slot) has no final temperature: read 0 °C.
    const OvenPrograms& op = records().oven_programs;
    const ext final_temperature = op.oven_temperature[c_].at_or_zero(ms_.oven_level_count[c_]);
    if (Tn <= final_temperature + 273) return false;
    if (fc) return false;
    if (Tn <= 725) return false;
    return true;
}

void ColumnFlowCall::solve_constant_flow_setpoint() {
    double& pi = ms_.inlet_pressure[c_];
    const double po = ms_.outlet_pressure[c_];
    if (kind_ == 2)
        build_constant_flow_table(pi, po);
    else
        init_constant_flow_from_setpoint(pi, po);
}

void ColumnFlowCall::init_constant_flow_from_setpoint(double& pi, double po) {
    gas_viscosity_line(a_, b_, viscosity_index_, ms_.flow_temperature[c_]);
    if (kind_ == 1)
        flow_at_given_pressure(pi, po);
    else
        solve_inlet_pressure_for_velocity(pi, po);
    compute_holdup_time_factor(pi, po);
    flow_from_pressures(pi, po);
    ms_.column_flow[c_] = static_cast<double>(F_);
    build_constant_flow_table(pi, po);
}

void ColumnFlowCall::build_constant_flow_table(double& pi, double po) {
    const double kept_temperature = ms_.flow_temperature[c_];
    const ext T = kept_temperature;
    fill_grid_temperatures(T);
    clear_table_points(true);
    A_.fill(0);
    B_.fill(0);
    n_ = 0;
    ext t_prev = 0;
    for (;;) {
        ++n_;
        ms_.flow_temperature[c_] = static_cast<double>(static_cast<ext>(ms_.grid_temperature[n_]) + 273);
        const ext tn = ms_.flow_temperature[c_];
        gas_viscosity_line(a_, b_, viscosity_index_, tn);
        solve_inlet_pressure_for_flow(pi, po);
        ms_.grid_holdup_time[n_] = static_cast<double>(slope_ * tn + intercept_);  // s until the end
        ms_.grid_flow[n_] = static_cast<double>(F_);
        ms_.grid_inlet_pressure[n_] = static_cast<double>(static_cast<ext>(pi) / 1000);
        if (n_ > 1) {
            // Chord through the holdup times (s) of points n−1 and n.
            const ext h_prev = ms_.grid_holdup_time[n_ - 1];
            const ext h = ms_.grid_holdup_time[n_];
            B_[n_ - 1] = (t_prev * h - tn * h_prev) / (t_prev - tn);
            A_[n_ - 1] = (h_prev - B_[n_ - 1]) / t_prev;
            if (std::fabs(tn - T) < 0.1L) kept_inlet_ = ms_.grid_inlet_pressure[n_];
        }
        t_prev = tn;
        if (table_complete(n_, tn, T)) break;
    }
    ms_.flow_temperature[c_] = kept_temperature;

    for (long i = 1; i <= kGrid; ++i) {
        ms_.grid_holdup_time[i] = static_cast<double>(static_cast<ext>(ms_.grid_holdup_time[i]) / 60);
        ms_.grid_temperature_k[i] = static_cast<double>(static_cast<ext>(ms_.grid_temperature[i]) + 273);
    }
    for (long i = 1; i <= kGrid - 1; ++i) {
        ms_.holdup_slope[i + 1] = static_cast<double>(A_[i]);
        ms_.holdup_intercept[i + 1] = static_cast<double>(B_[i]);
    }
    // Below the first grid point the first chord goes on.
    ms_.holdup_slope[1] = ms_.holdup_slope[2];
    ms_.holdup_intercept[1] = ms_.holdup_intercept[2];
}

void ColumnFlowCall::solve_constant_velocity_setpoint() {
    double& pi = ms_.inlet_pressure[c_];
    const double po = ms_.outlet_pressure[c_];
    const ext T = ms_.flow_temperature[c_];
    if (kind_ == 1 || kind_ == 2) {
        gas_viscosity_line(a_, b_, viscosity_index_, T);
        if (kind_ == 1)
            flow_at_given_pressure(pi, po);
        else
            solve_inlet_pressure_for_flow(pi, po);
        build_holdup_time_segments();
        holdup_line_at(T);
        ms_.average_velocity[c_] = static_cast<double>(100 * L_ / (slope_ * T + intercept_));
    } else if (kind_ == 4) {
        ms_.average_velocity[c_] =
            static_cast<double>(100 * L_ / (60 * static_cast<ext>(ms_.holdup_time[c_])));
    }
    const ext u = ms_.average_velocity[c_];
    const double holdup_s = static_cast<double>(100 * L_ / u);
    const double holdup_min = static_cast<double>(100 * L_ / (60 * u));
    for (long k = 1; k <= kGrid; ++k) {
        ms_.holdup_slope[k] = 0;
        ms_.holdup_intercept[k] = holdup_s;
        ms_.grid_holdup_time[k] = holdup_min;
    }
    build_constant_velocity_table(pi, po);
}

void ColumnFlowCall::build_constant_velocity_table(double& pi, double po) {
    const double kept_temperature = ms_.flow_temperature[c_];
    const ext T = kept_temperature;
    fill_grid_temperatures(T);
    clear_table_points(false);
    n_ = 0;
    for (;;) {
        ++n_;
        ms_.flow_temperature[c_] = static_cast<double>(static_cast<ext>(ms_.grid_temperature[n_]) + 273);
        const ext tn = ms_.flow_temperature[c_];
        gas_viscosity_line(a_, b_, viscosity_index_, tn);
        solve_inlet_pressure_for_velocity(pi, po);
        ms_.grid_inlet_pressure[n_] = static_cast<double>(static_cast<ext>(pi) / 1000);
        ms_.grid_flow[n_] = static_cast<double>(F_);
        if (table_complete(n_, tn, T)) break;
    }
    ms_.flow_temperature[c_] = kept_temperature;
}

}  // namespace gc
