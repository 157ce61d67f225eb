// The display of the records (`reset_screen`): every field, the markers, the
// colours, the unit captions, the program grids, the run times, the panel
// heights and the diagnostics memo. It runs nothing.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>
#include <algorithm>

#include "engine/session/input_fields.h"
#include "engine/session/mode_controls.h"
#include "engine/session/window_state.h"
#include "engine/state/constants.h"
#include "engine/state/numerics.h"
#include "engine/state/records.h"
#include "engine/strings/number_text.h"
#include "ui/display_numbers.h"
#include "ui/main_window.h"
#include "ui/window_layout.h"

namespace gc::ui {

using namespace layout;

namespace {

// Hint of the set-point field of the original column.
const char* const kSetpointHint =
    "Set point: the other values of the column follow from it. Double-click another value to make it the set "
    "point.";

}  // namespace

// Rewrites the display from the records in a fixed order. Texts come first, then the geometry that
// depends on the level count, then markers and styles. Fitting and the taking of shown text come
// last, because they read what the earlier steps left.
void MainWindow::reset_screen() {
    end_all_flashes();
    // in_handler_ stays raised for the whole refresh and is then restored to its earlier value,
    // not to false, so a refresh started inside a handler leaves that handler's flag as it was.
    const bool saved = in_handler_;
    in_handler_ = true;
    const MainState& ms = records().main_state;

    show_outlet_buttons();
    pointer2_[0]->setPixmap(ms.solve_custom ? arrow1_ : arrow2_);

    // Unit codes 0 to 3 index pressure_unit_names; any other code gives an empty caption.
    const auto unit_name = [](int code) {
        return code >= 0 && code <= 3
                   ? QString::fromLatin1(pressure_unit_names[static_cast<std::size_t>(code)].data())
                   : QString();
    };
    units_inlet_mt_->setText(unit_name(ms.pressure_unit_mt));
    units_outlet_mt_->setText(unit_name(ms.pressure_unit_mt));
    units_inlet_fc_->setText(unit_name(ms.pressure_unit_fc));
    units_outlet_fc_->setText(unit_name(ms.pressure_unit_fc));

    show_column_fields();

    // Program levels and panel heights.
    const int levels = ms.oven_level_count[1];
    // The maximum-level field shows one less than the level count, so 3 levels show 2. Its field
    // and label are shown once the program has more than one level.
    field(FieldId::MaxLevel1)->setText(q(general(levels - 1)));
    if (levels > 1) {
        pmaxlevel_->show();
        label79_->show();
    }
    // Each program row is the edit's height less 2, so neighbouring rows share their borders. With
    // 21-row edits and 3 levels the grid is 19 x 3 = 57 rows tall; counts outside 0..5 are
    // clamped.
    const int row = field(FieldId::temp11)->height() - 2;
    const int rows1 = std::clamp(levels, 0, 5);
    const int rows2 = std::clamp(static_cast<int>(ms.oven_level_count[2]), 0, 5);
    temp1grid_->resize(temp1grid_->width(), row * rows1);
    temp2grid_->resize(temp2grid_->width(), row * rows2);
    // Order matters here: the bottom strip follows the grid, the panel ends at the strip's bottom,
    // and each grabbed panel is kept 2 rows shorter than the panel it holds.
    mtbot_->move(mtbot_->x(), temp1grid_->y() + temp1grid_->height());
    mtmain_->resize(mtmain_->width(), mtbot_->y() + mtbot_->height());
    pmtmain_->resize(pmtmain_->width(), mtmain_->height() - 2);
    pfcmain_->resize(pfcmain_->width(), fcmain_->height() - 2);

    // Screen layout comes after the heights, since it ends with form_resize.
    show_layout_by_screen();
    show_program_grids();
    show_run_times();
    show_inlet_figures();
    show_markers();
    show_translated_column_style();
    // The image's width follows pback_ once its size is settled.
    image4_->resize(pback_->width(), image4_->height());
    show_memo();
    // However long a value's text, every figure shows all of it, a set
    // point's right of its arrow.
    keep_fields_clear_of_markers();
    // Fitting runs after every text and marker is final, so each edit is sized for its last value.
    for (QLineEdit* e : pback_->findChildren<QLineEdit*>()) fit_figure(e);
    fit_figure(flow_range_);
    // Taken last, when no later step can change a field's text.
    take_shown_text_as_entry();
    in_handler_ = saved;
}

void MainWindow::show_outlet_buttons() {
    // For columns 1, 2 and 5, the first button of each pair takes outlet_colour(slot, true) and
    // the second outlet_colour(slot, false).
    const std::pair<FlatButton*, FlatButton*> buttons[3] = {
        {atm1_, vac1_}, {patm2_, vac2_}, {panel90_, vac5_}};
    const int column_slots[3] = {1, 2, 5};
    for (int i = 0; i < 3; ++i) {
        buttons[i].first->set_colour(outlet_colour(column_slots[i], true));
        buttons[i].second->set_colour(outlet_colour(column_slots[i], false));
    }
}

void MainWindow::show_column_fields() {
    const MainState& ms = records().main_state;
    using F = FieldId;
    // Each entry holds a record slot, its field ids, its phase-ratio edit (none for slot 5) and
    // its panel's pressure unit. Slots 1 and 2 use the method translator's unit and slot 5 the
    // flow calculator's.
    struct Column {
        int slot;
        F length, diameter, film, flow, linear, inlet, dead, outlet;
        QLineEdit* phase_ratio;
        int unit;
    };
    const Column columns[3] = {{1, F::Length1, F::Diameter1, F::Film1, F::Flow1, F::Linear1, F::Inlet1,
                                F::Dead1, F::Outlet1, phase_ratio_[0], ms.pressure_unit_mt},
                               {2, F::Length2, F::Diameter2, F::Film2, F::FLow2, F::Linear2, F::Inlet2,
                                F::Dead2, F::Outlet2, phase_ratio_[1], ms.pressure_unit_mt},
                               {5, F::length5, F::Diameter5, F::Film5, F::Flow5, F::Linear5, F::Inlet5,
                                F::Dead5, F::Outlet5, nullptr, ms.pressure_unit_fc}};
    for (const Column& c : columns) {
        const long s = c.slot;
        // Pressures: kPa times the panel's unit factor, formed in extended precision.
        const ext factor = c.unit >= 0 && c.unit <= 3
                               ? static_cast<ext>(pressure_unit_factors[static_cast<std::size_t>(c.unit)])
                               : 0.0L;
        // With an out-of-range unit the factor is 0, and both pressures of that column show as
        // zero.
        field(c.length)->setText(q(length_text(ms.column_length[s])));
        field(c.diameter)->setText(q(diameter_text(ms.inner_diameter[s])));
        field(c.film)->setText(q(fixed_trim(ms.film_thickness[s], 10, 2)));
        if (c.phase_ratio != nullptr) {
            // The phase ratio is 250 * diameter / film: a diameter of 0.25 and a film of 0.25 give
            // 250, shown with no decimals.
            const ext ratio =
                250.0L * static_cast<ext>(ms.inner_diameter[s]) / static_cast<ext>(ms.film_thickness[s]);
            c.phase_ratio->setText(q(figure_text(ratio, 6, 0)));
        }
        field(c.flow)->setText(q(figure_trim(ms.column_flow[s], 10, 2)));
        field(c.linear)->setText(q(figure_trim(ms.average_velocity[s], 10, 2)));
        field(c.inlet)->setText(q(figure_trim(static_cast<ext>(ms.inlet_pressure_gauge[s]) * factor, 10, 2)));
        // Column 2's inlet colour is left to show_translated_column_style, which runs later and
        // recolours that edit. The other two columns turn to the error colour when the gauge
        // pressure is below zero.
        if (s != 2)
            set_text_colour(field(c.inlet),
                            ms.inlet_pressure_gauge[s] < 0 ? colours::error_text : colours::black);
        field(c.dead)->setText(q(figure_trim(ms.holdup_time[s], 10, 2)));
        field(c.outlet)->setText(q(fixed_trim(static_cast<ext>(ms.outlet_pressure[s]) * factor, 10, 2)));
    }
}

void MainWindow::show_program_grids() {
    const MainState& ms = records().main_state;
    const OvenPrograms& op = records().oven_programs;
    const FieldId temps[5] = {FieldId::temp11, FieldId::temp12, FieldId::temp13, FieldId::temp14,
                              FieldId::temp15};
    const FieldId holds[5] = {FieldId::hold11, FieldId::hold12, FieldId::hold13, FieldId::hold14,
                              FieldId::hold15};
    const FieldId ramps[4] = {FieldId::ramp11, FieldId::ramp12, FieldId::ramp13, FieldId::ramp14};
    const auto set_if_not_empty = [](QLineEdit* e, double v) {
        if (!e->text().isEmpty()) e->setText(q(general(v)));
    };

    // An empty hold edit stands for no hold, so a level in use that holds
    // time (a file just opened, the minute of an isothermal oven) shows it
    // even where its edit is empty: the grid hides no hold that the run
    // counts, and leaving the edit as it is keeps the hold.
    const long levels = ms.oven_level_count[1];
    // Holds are kept in seconds and shown in minutes, so 90 s shows as 1.5.
    const auto show_hold = [&](int k) {
        QLineEdit* e = field(holds[k - 1]);
        const double hold = op.oven_hold_time[1][k];
        if (!e->text().isEmpty() || (k <= levels && hold != 0.0)) e->setText(q(general(hold / 60.0)));
    };

    // Original program: temp11 always, every other edit only when not empty
    // (an empty edit waits for the user's value; one blank counts as text).
    field(FieldId::temp11)->setText(q(general(op.oven_temperature[1][1])));
    show_hold(1);
    // Ramp k-1 leads into level k, so rows 2 to 5 pair ramps[k-2] with temps[k-1].
    for (int k = 2; k <= 5; ++k) {
        set_if_not_empty(field(ramps[k - 2]), op.oven_ramp_rate[1][k - 1]);
        set_if_not_empty(field(temps[k - 1]), op.oven_temperature[1][k]);
        show_hold(k);
    }

    // Translated program, laid out the same way, each text followed by a blank.
    const auto program2 = [](double v) { return q(general(v) + " "); };
    // Row 1 of the translated program is always written. Rows 2 to 5 are written only where the
    // original's edit in the same place holds text, so both grids show the same rows.
    temp2_[0]->setText(program2(op.oven_temperature[2][1]));
    for (int k = 2; k <= 5; ++k) {
        if (!field(temps[k - 1])->text().isEmpty())
            temp2_[k - 1]->setText(program2(op.oven_temperature[2][k]));
        if (!field(ramps[k - 2])->text().isEmpty())
            ramp2_[k - 2]->setText(program2(op.oven_ramp_rate[2][k - 1]));
    }
    for (int k = 1; k <= 5; ++k) {
        // A translated hold is cleared whenever the original hold edit is empty.
        if (field(holds[k - 1])->text().isEmpty())
            hold2_[k - 1]->clear();
        else
            hold2_[k - 1]->setText(program2(op.oven_hold_time[2][k] / 60.0));
    }
    // A single-level program rewrites the translated hold, with decimals chosen by its size in
    // seconds: 45 s shows 0.75 with 2 decimals, 300 s shows 5.0 with 1, and 900 s shows 15 with
    // none.
    if (ms.oven_level_count[1] == 1 && !field(FieldId::hold11)->text().isEmpty()) {
        const double h = op.oven_hold_time[2][1];
        const int decimals = h < 60.0 ? 2 : h < 600.0 ? 1 : 0;
        hold2_[0]->setText(q(fixed_point_text(static_cast<ext>(h) / 60.0L, 4, decimals) + " "));
    }

    // Rows beyond the program's levels take no input.
    for (int k = 2; k <= 5; ++k) {
        // Row 1 is not touched; rows 2 to 5 take their enabled state from field_enabled.
        for (FieldId id : {ramps[k - 2], temps[k - 1], holds[k - 1]})
            field(id)->setEnabled(field_enabled(id));
    }
}

void MainWindow::show_layout_by_screen() {
    const QScreen* s = screen();
    // Without a screen, the compact threshold itself is used, which is not below the threshold, so
    // the wide layout is chosen.
    const int work_area_height = s != nullptr ? s->availableGeometry().height() : kCompactWorkArea;
    int margin = kMarginWide;
    if (work_area_height < kCompactWorkArea) {
        margin = kMarginCompact;
        logopanel_->move(logopanel_->x(), 536);
        pback_->resize(pback_->width(), 706);
    } else {
        logopanel_->move(logopanel_->x(), 570);
        pback_->resize(pback_->width(), 730);
    }
    // pmtmain_, pfcmain_ and the tool buttons all start from this margin, and each button sits
    // kToolSpacing further down than the one before.
    window_state().top_margin = margin;
    pmtmain_->move(pmtmain_->x(), margin);
    pfcmain_->move(pfcmain_->x(), margin);

    for (int i = 0; i < 5; ++i)
        tool_buttons_[static_cast<std::size_t>(i)]->move(kToolX, margin + kToolSpacing * i);
    // Called after pback_ has its new height.
    form_resize();
}

void MainWindow::show_run_times() {
    const MainState& ms = records().main_state;
    // A run time is shown for more than one level, or for one level that holds more than 0.001 s.
    // Otherwise both times and the speed gain are cleared.
    const bool has_run_time =
        ms.oven_level_count[1] > 1 ||
        (ms.oven_level_count[1] == 1 && records().oven_programs.oven_hold_time[1][1] > 0.001);
    if (!has_run_time) {
        runtime_[0]->clear();
        runtime_[1]->clear();
        speed2_->clear();
        return;
    }
    const ext t1 = ms.run_time[1];
    const ext t2 = ms.run_time[2];
    // Run times are kept in seconds and shown in minutes. A gain t1 / t2 of 1200 s over 600 s
    // shows 2.00.
    runtime_[0]->setText(q(figure_text(t1 / 60.0L, 10, 2)));
    runtime_[1]->setText(q(figure_text(t2 / 60.0L, 10, 2)));
    // The speed gain: a zero translated run time gives "+Inf", two give "Nan".
    speed2_->setText(q(figure_text(t1 / t2, 10, 2)));
}

void MainWindow::show_inlet_figures() {
    const MainState& ms = records().main_state;
    // Range ends below 1 keep two decimals and larger ends keep one.
    const auto range_end = [](double v) { return fixed_trim(v, 5, v < 1.0 ? 2 : 1); };
    flow_range_->setText(q(trimmed(range_end(ms.optimum_flow_range[5][0]) + " to " +
                                   range_end(ms.optimum_flow_range[5][1]) + " mL/min")));
    const double injector = ms.injector_temperature[5];
    // The width counts the whole digits: 3 from 100 up, 2 below.
    field(FieldId::injectortemp)->setText(q(fixed_trim(injector, injector >= 100.0 ? 3 : 2, 0)));
    field(FieldId::linervolume)->setText(q(fixed_trim(ms.liner_volume[5], 6, 2)));
    inlet_flow_->setText(q(figure_text(ms.liner_flow[5], 6, 2)));
    purge_time_->setText(q(figure_trim(ms.splitless_time_range[5][0], 5, 1) + "  to  " +
                           figure_trim(ms.splitless_time_range[5][1], 5, 1)));
    const double t = ms.flow_temperature[5];
    // The width follows the temperature's digit count: 150 takes 3, 35 takes 2, 5 takes 1, and any
    // negative value takes 4.
    const int width = t >= 100.0 ? 3 : t >= 10.0 ? 2 : t >= 0.0 ? 1 : 4;
    field(FieldId::tempset5)->setText(q(fixed_point_text(t, width, 0)));
}

void MainWindow::show_markers() {
    const MainState& ms = records().main_state;
    // Column 1: one marker, and only the set point's field shows its hint.
    const FieldId hinted[5] = {FieldId::MaxLevel1, FieldId::Inlet1, FieldId::Flow1, FieldId::Linear1,
                               FieldId::Dead1};
    // The tooltips of Inlet1, Flow1, Linear1 and Dead1 are cleared. hinted[0] is never touched,
    // because set-point kinds 1 to 4 index the other four.
    for (int k = 1; k <= 4; ++k) field(hinted[k])->setToolTip(QString());
    const int kind1 = ms.setpoint_kind[1];
    // A kind outside 1..4 leaves the marker where it was and sets no hint, but the marker is still
    // raised.
    if (kind1 >= 1 && kind1 <= 4) {
        ppointer1_->move(kCol1 + 2, kMtSetpointRows[kind1] + 1);
        field(hinted[kind1])->setToolTip(QString::fromUtf8(kSetpointHint));
    }
    ppointer1_->raise();

    // Column 2: one marker per quantity, shown for the set point only.
    const int kind_of_marker[4] = {2, 3, 4, 1};  // flow, velocity, holdup time, inlet
    for (int i = 0; i < 4; ++i) {
        // Marker i shows only when column 2's set point is its kind, so pointer2_[0] shows for
        // kind 2 and pointer2_[3] for kind 1; every other marker is hidden.
        const bool shown = ms.setpoint_kind[2] == kind_of_marker[i];
        pointer2_[i]->setVisible(shown);
        if (shown) {
            pointer2_[i]->move(kCol2 + 2, row2_[i]->y() + 1);
            pointer2_[i]->raise();
        }
    }

    const int kind5 = ms.setpoint_kind[5];
    // Column 5's marker takes kCol1 for x and kFcSetpointRows for y; an out-of-range kind leaves
    // it in place.
    if (kind5 >= 1 && kind5 <= 4) ppointer5_->move(kCol1 + 2, kFcSetpointRows[kind5] + 1);
    ppointer5_->raise();
}

void MainWindow::keep_fields_clear_of_markers() {
    // plengthp2_ is in the list, but reset_screen hides it earlier through
    // show_translated_column_style, so it is skipped there as not visible.
    const QLabel* const markers[] = {ppointer1_,   ppointer5_,   pointer2_[0], pointer2_[1],
                                     pointer2_[2], pointer2_[3], plengthp2_};
    for (QLineEdit* e : fields_) {
        const QLabel* over = nullptr;
        for (const QLabel* m : markers) {
            if (!m->isVisibleTo(this)) continue;
            // The marker's top left is mapped through the window into the edit's coordinates, so a
            // marker and an edit with different parents are compared in one frame.
            const QRect area(e->mapFrom(this, m->mapTo(this, QPoint(0, 0))), m->size());
            // When several visible markers overlap an edit, the last one in the list wins; when
            // none overlaps, the edit gets nullptr.
            if (area.intersects(e->rect())) over = m;
        }
        leave_room_for_marker(e, over);
    }
}

void MainWindow::show_translated_column_style() {
    const MainState& ms = records().main_state;
    // solve_custom decides whether column 2's four result rows take input. Editable rows get a
    // frame and a white background; the others get the result colours.
    const bool custom = ms.solve_custom != 0;
    const FieldId edits[4] = {FieldId::FLow2, FieldId::Linear2, FieldId::Dead2, FieldId::Inlet2};
    for (int i = 0; i < 4; ++i) {
        QFrame* panel = row2_[i];
        QLineEdit* e = field(edits[i]);
        panel->setEnabled(custom);
        e->setFrame(custom);
        // Without a frame the text sits where a framed one would.
        if (custom)
            e->setGeometry(0, 0, panel->width(), panel->height());
        else
            e->setGeometry(-1, 0, panel->width() + 1, panel->height());
        const unsigned base = custom ? colours::white : colours::result_background;
        set_edit_colours(e, custom ? colours::black : colours::result_text, base);
        set_background(panel, base);
    }
    // Recoloured after the reset above, because show_column_fields leaves column 2's inlet colour
    // alone.
    if (ms.inlet_pressure_gauge[2] < 0) set_text_colour(field(FieldId::Inlet2), colours::error_text);
    // Kind 2 is flow, whose marker is pointer2_[0]; it is placed and shown again here, after the
    // rows were restyled.
    if (ms.setpoint_kind[2] == 2) {
        pointer2_[0]->move(kCol2 + 2, row2_[0]->y() + 1);
        pointer2_[0]->show();
        pointer2_[0]->raise();
    }

    // The translated column's dimensions are always editable.
    for (FieldId id : {FieldId::Length2, FieldId::Diameter2, FieldId::Film2}) {
        field(id)->setEnabled(true);
        set_edit_colours(field(id), colours::black, colours::white);
    }
    // Hiding plengthp2_ here keeps keep_fields_clear_of_markers, which runs later, from leaving
    // room for it.
    plengthp2_->hide();
}

void MainWindow::show_memo() {
    const Colvar& cv = records().colvar;
    QStringList lines;
    // Each section is a caption line followed by its string, with blank lines between sections;
    // the two after the MT output give a wider gap. The MT file line appears only while a file is
    // loading.
    lines << QStringLiteral("MT input ") << q(cv.mt_input_string);
    if (window_state().file_loading) lines << q(cv.mt_file_line);
    lines << QString() << QStringLiteral("MT output ") << q(cv.mt_output_string) << QString() << QString()
          << QStringLiteral("FC input ") << q(cv.fc_input_string) << QString() << QStringLiteral("FC output ")
          << q(cv.fc_output_string) << QString();
    memo_->setPlainText(lines.join(QLatin1Char('\n')));
}

}  // namespace gc::ui
