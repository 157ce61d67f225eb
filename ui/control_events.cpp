// The buttons, lists, radio buttons and arrows of the main window: each stores
// its choice through the session layer, which recomputes the panel, and the
// window then shows the records.
#include <QButtonGroup>
#include <QComboBox>
#include <QRadioButton>

#include "engine/session/column_transfers.h"
#include "engine/session/mode_controls.h"
#include "engine/state/records.h"
#include "ui/main_window.h"
#include "ui/window_pictures.h"

namespace gc::ui {

void MainWindow::gate_record_controls() {
    // Buttons and pictures that take no focus as much as those that do: the
    // commit is made by the press, whatever the focus does.
    // clang-format off
    static constexpr const char* kControls[] = {
        "OpenBtn", "SaveBtn", "PrtBtn", "CopyBtn",                      // tools
        "atm1", "vac1", "patm2", "vac2", "Panel90", "vac5",             // outlet buttons
        "MTORGtoFC", "MTTRANStoFC", "Panel79", "Panel83",               // transfers
        "fc_len_up", "fc_len_down",                                     // length arrows
        "Image2", "Image3", "Combogasmt1", "combogasfc1",               // unit selectors
        "ComboGas1", "ComboGas2", "ComboGas5", "comboregulation1",      // lists
        "RadioButton1", "RadioButton2", "Efficiency", "Speed", "Translate", "Custom",
    };
    // clang-format on
    for (const char* name : kControls) {
        QWidget* w = findChild<QWidget*>(QString::fromLatin1(name));
        Q_ASSERT(w != nullptr);
        if (w == nullptr) continue;
        w->setProperty("gc_control", true);
        w->installEventFilter(this);
    }
    // The length arrows only change the length: the field being edited keeps
    // the focus. Their keys press them as a click does.
    for (const char* name : {"fc_len_up", "fc_len_down"}) {
        QWidget* arrow = findChild<QWidget*>(QString::fromLatin1(name));
        arrow->setProperty(keeps_focus_property, true);
        take_keys_as_clicks(arrow);
    }
    // The arrow of a unit selector stands for its list, which lies hidden
    // under it: Space drops the list down as a click on the arrow does; the
    // other keys do what they do on a list, which is nothing but moving the
    // focus.
    for (const char* name : {"Image2", "Image3"}) {
        QWidget* arrow = findChild<QWidget*>(QString::fromLatin1(name));
        arrow->setProperty(list_property, true);
        take_keys_as_clicks(arrow);
    }
}

void MainWindow::outlet_clicked(int slot, bool atm) {
    refresh_after(atm ? click_outlet_atm(slot) : click_outlet_vacuum(slot));
}

unsigned MainWindow::outlet_colour(int slot, bool atm) {
    const OutletSelection sel = outlet_selection(slot);
    return (atm ? sel.atm : sel.vacuum) ? colours::button_selected : colours::button_normal;
}

// Leaving paints the colour the records give rather than the one the button
// had on entering: enter and leave events do not always pair up (a modal
// dialog opened over the button ends with a second enter and no leave), and
// a display while the pointer rests on the button changes its colour.
void MainWindow::outlet_hover(int slot, bool atm, FlatButton* button, bool entering) {
    button->set_colour(entering ? colours::button_hover : outlet_colour(slot, atm));
}

void MainWindow::select_lists_from_records() {
    const MainState& ms = records().main_state;
    // An index without an entry (a gas or regulation the window does not
    // offer) leaves the list without a selection.
    const auto select = [](QComboBox* c, int index) {
        c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
    };
    select(gas_[0], ms.carrier_gas[1] - 1);
    select(gas_[1], ms.carrier_gas[2] - 1);
    select(gas_[2], ms.carrier_gas[5] - 1);
    select(unit_mt_, ms.pressure_unit_mt);
    select(unit_fc_, ms.pressure_unit_fc);
    select(regulation_, records().oven_programs.regulation_mode[1] - 1);
}

void MainWindow::check_solve_for_from_records() {
    const MainState& ms = records().main_state;
    const bool saved = checking_from_code_;
    checking_from_code_ = true;
    solve_group_->setExclusive(false);
    for (QRadioButton* r : {efficiency_, speed_, translate_, custom_}) r->setChecked(false);
    if (ms.solve_custom) custom_->setChecked(true);
    if (ms.solve_translate) translate_->setChecked(true);
    if (ms.solve_best) efficiency_->setChecked(true);
    if (ms.solve_fast) speed_->setChecked(true);
    solve_group_->setExclusive(true);
    checking_from_code_ = saved;
}

// A radio button acts when the user checks it: a click (or key) on a button
// that was not checked. Clicking the checked one changes nothing, and a
// button that the window checks from code (`checking_from_code_`) runs no
// action.
void MainWindow::solve_for_toggled(SolveFor choice, bool on) {
    if (on && !checking_from_code_) refresh_after(choose_solve_for(choice, true));
}

void MainWindow::isothermal_toggled(bool on) {
    if (!on || checking_from_code_) return;
    const OvenModeResult r = choose_isothermal(true);
    if (r.isothermal_set) {
        pmaxlevel_->hide();
        label79_->hide();
    }
    refresh_after(r.recompute);
}

void MainWindow::ramps_toggled(bool on) {
    if (!on || checking_from_code_) return;
    const OvenModeResult r = choose_ramps(true, isothermal_->isChecked());
    if (r.blank_first_ramp_row) blank_program_rows(1, 1);
    refresh_after(r.recompute);
}

void MainWindow::gas_chosen(int slot, int index) {
    refresh_after(choose_carrier_gas(slot, index));
}

void MainWindow::unit_chosen(Panel panel, int index) {
    refresh_after(choose_pressure_unit(panel, index));
}

void MainWindow::regulation_chosen(int index) {
    refresh_after(choose_regulation(index));
}

void MainWindow::fc_length_arrow_pressed(bool up) {
    refresh_after(up ? step_fc_length_up() : step_fc_length_down());
}

void MainWindow::mt_column_to_fc_clicked(int c) {
    use_mt_column_in_fc(c);
    select_lists_from_records();
    reset_screen();
}

void MainWindow::fc_column_to_mt_clicked(int c) {
    use_fc_column_in_mt(c);
    select_lists_from_records();
    // Taking the flow calculator's column as the translation switches to Custom.
    if (c == 2) check_solve_for_from_records();
    reset_screen();
}

}  // namespace gc::ui
