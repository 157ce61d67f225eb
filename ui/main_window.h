// The main window: the method-translation panel (original column, slot 1, and
// translated column, slot 2, with the oven programs) on the left, the flow
// calculator (slot 5) on the right, the tool buttons (open, save, print, copy,
// glossary) at the far left and the footer.
//
// Every value lives in the engine records; the window only shows them. A
// handler stores its input through the shared session layer
// (engine/session/input_fields.h, mode_controls.h, column_transfers.h,
// method_files.h), which runs `get_mt` or `get_fc` as needed, and then the
// window refreshes every field from the records (`reset_screen`).
//
// Where each part lives: main_window.cpp (creation, tool column, footer,
// placement), method_translation_panel.cpp and flow_calculator_panel.cpp (the
// panels), window_layout.h (positions and building helpers),
// record_display.cpp (`reset_screen`), field_events.cpp (number fields),
// control_events.cpp (buttons, lists, radio buttons, arrows, transfers) and
// window_tools.cpp (open, save, print, copy).
//
// Fields and controls carry their names as object names ("Length1", "FLow2",
// "atm1", "Custom", ...), so they can be found with findChild.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/session/input_fields.h"
#include "engine/session/mode_controls.h"
#include "ui/flat_controls.h"
#include "ui/page_composer.h"

class QButtonGroup;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QTimer;
class QToolButton;

namespace gc::ui {

class MainWindow : public QWidget {
    Q_OBJECT
   public:
    // Window caption.
    static constexpr char caption[] = "Zandrel Orvix Method Translator and Flow Calculator";
    // How long a refused field shows the red "ERR" before its old text returns, ms.
    static constexpr int error_flash_ms = 350;

    // Creates the window hidden: builds the controls, has the engine records
    // allocated (once per process) with the window's default method written
    // over them, runs `get_mt` and `get_fc` once and shows the results.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Recomputes the method translation (slots 1 and 2) and shows every field.
    void get_mt();
    // Recomputes the flow calculator (slot 5) and shows every field.
    void get_fc();
    // Shows the records in every field, runs nothing: markers, colours, unit
    // captions, program grids, run times, panel heights and the diagnostics
    // memo. The record side of the display (program 2's level count, emptied
    // run times, result string) belongs to the recompute that ran before.
    void reset_screen();

    // Places the window at the top left of the work area before it is first
    // shown; later shows keep where the user moved it.
    void setVisible(bool visible) override;

    // The number field `id`.
    QLineEdit* field(FieldId id) const { return fields_[static_cast<std::size_t>(id)]; }
    // True while `edit` shows the red "ERR" of a refused value. Meanwhile it
    // takes neither focus nor input; when the flash ends it shows its
    // previous text again.
    bool flashing(const QLineEdit* edit) const;

    // Print (true) or copy (false) the page of `choice`: the menu entries.
    void print_or_copy(PageChoice choice, bool print);
    // Opens the method file `path` as the Open button does once its dialog
    // has returned that name: both methods restored and recomputed, the
    // radio buttons, program rows and lists set from what was read.
    void load_method_file(const QString& path);

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

   private:
    // Property of a control that commits the field being edited without
    // moving the focus.
    static constexpr char keeps_focus_property[] = "gc_keeps_focus";
    // Property of a control that the window treats as a list.
    static constexpr char list_property[] = "gc_list";

    struct Flash {
        QTimer* timer = nullptr;
        std::string restore_text;
        bool restore = false;
    };

    // Building (main_window.cpp; the panels in method_translation_panel.cpp
    // and flow_calculator_panel.cpp).
    void build_tool_column();
    void build_method_translation_panel();
    void build_flow_calculator_panel();
    void build_footer();
    void fill_lists();
    void set_tab_order();
    QLineEdit* make_field(FieldId id, QWidget* parent, int x, int y, int w = 97, int h = 20);
    QLineEdit* make_result(const char* name, QWidget* parent, int x, int y, int w = 97, int h = 20);
    QLabel* make_marker(const char* name, QWidget* parent);
    // The Atm and Vacuum buttons of slot `slot` (1, 2 or 5), side by side from
    // (x, y), with their click and hover handlers.
    std::pair<FlatButton*, FlatButton*> make_outlet_buttons(int slot, QWidget* parent, int x, int y,
                                                            const char* atm_name, const char* vac_name);

    // Placement and sizing, and the display after a handler's recompute
    // (main_window.cpp).
    void place_off_taskbar();
    void form_resize();
    void refresh_after(Recompute what);

    // Number fields (field_events.cpp).
    void field_entered(FieldId id);
    void field_left(FieldId id);
    bool field_key(FieldId id, QKeyEvent* event);
    void field_double_clicked(FieldId id);
    void move_focus_on(QWidget* from);
    // A list changes by mouse only: true (discard) for every key but Tab and
    // Shift+Tab, which move the focus as the toolkit does. Enter, as from
    // every control, moves the focus on as from a field.
    bool list_key(const QKeyEvent* event);
    // The window's key handler with Enter: commits the field being edited
    // (the window's focus field, if it is a number field) and, when
    // `move_focus`, moves the focus on.
    void commit_field_being_edited(bool move_focus);
    // What every control that reads or changes the records does before it
    // acts (on the mouse press or key that starts its action, for a list
    // also on the wheel): commits the field being edited, so that the control
    // acts on the typed value. The focus then moves on, except from a control
    // marked `keeps_focus_property` (the length arrows, which only change the
    // length). False while a field shows a refused value ("ERR"), this one's
    // or an earlier one's: the control then does nothing.
    bool commit_before_control(bool move_focus);
    // A text the window writes is no edit: the field being edited takes the
    // text it shows now as its text on entry. Runs after every display and
    // when a refused value's text returns to the field that has the focus.
    void take_shown_text_as_entry();
    void start_flash(QLineEdit* edit, std::optional<std::string> restore_text);
    void end_flash(QLineEdit* edit);
    void end_all_flashes();
    void blank_program_rows(int from, int to);

    // Controls (control_events.cpp).
    // Puts every control that reads or changes the records behind
    // `commit_before_control`.
    void gate_record_controls();
    void outlet_clicked(int slot, bool atm);
    // The hover colour while the mouse is over an outlet button; on leaving,
    // the colour the records give it.
    void outlet_hover(int slot, bool atm, FlatButton* button, bool entering);
    // Colour of the Atm (`atm`) or Vacuum button of slot `slot` as the records
    // select it: selected or normal.
    static unsigned outlet_colour(int slot, bool atm);
    void gas_chosen(int slot, int index);
    void unit_chosen(Panel panel, int index);
    void regulation_chosen(int index);
    void solve_for_toggled(SolveFor choice, bool on);
    void isothermal_toggled(bool on);
    void ramps_toggled(bool on);
    void fc_length_arrow_pressed(bool up);
    // "Use MT  Original / Translation Values" (c = 1 / 2) of the flow calculator.
    void mt_column_to_fc_clicked(int c);
    // "Use FC  Values for Original / Translation" (c = 1 / 2) of the method translation.
    void fc_column_to_mt_clicked(int c);
    void select_lists_from_records();
    void check_solve_for_from_records();

    // Tools (window_tools.cpp).
    void open_method_file();
    void save_method_file();
    void show_page_menu(bool print, QWidget* button);

    // Display pieces (record_display.cpp).
    void show_outlet_buttons();
    void show_column_fields();
    void show_program_grids();
    void show_layout_by_screen();
    void show_run_times();
    void show_inlet_figures();
    void show_markers();
    // Gives each field that a set-point marker lies over the room the marker
    // takes, and every other field its whole room.
    void keep_fields_clear_of_markers();
    void show_translated_column_style();
    void show_memo();

    std::array<QLineEdit*, kFieldCount> fields_{};
    std::map<const QLineEdit*, Flash> flashes_;
    bool in_handler_ = false;
    // Set once the window was placed, before its first show.
    bool placed_ = false;
    // True while the window checks radio buttons from code: their actions
    // are the user's only.
    bool checking_from_code_ = false;

    QWidget* pback_ = nullptr;
    QLabel* image4_ = nullptr;
    QWidget* pmtmain_ = nullptr;
    QWidget* mtmain_ = nullptr;
    QWidget* temp1grid_ = nullptr;
    QWidget* temp2grid_ = nullptr;
    QWidget* mtbot_ = nullptr;
    QWidget* pfcmain_ = nullptr;
    QWidget* fcmain_ = nullptr;
    QWidget* logopanel_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QMenu* page_menu_ = nullptr;
    bool print_requested_ = false;

    std::array<QToolButton*, 5> tool_buttons_{};  // open, save, print, copy, glossary

    // Read-only result fields.
    QLineEdit* phase_ratio_[2]{};
    QLineEdit* runtime_[2]{};
    QLineEdit* speed2_ = nullptr;
    QLineEdit* inlet_flow_ = nullptr;
    QLineEdit* purge_time_ = nullptr;
    QLabel* flow_range_ = nullptr;
    // Translated program grid: temp2k, hold2k (k = 1..5), ramp2j (j = 1..4).
    QLineEdit* temp2_[5]{};
    QLineEdit* hold2_[5]{};
    QLineEdit* ramp2_[4]{};

    // Row panels of the translated column's flow, velocity, holdup time and
    // inlet pressure (enabled only in the Custom mode).
    QFrame* row2_[4]{};
    // Set-point markers: column 1, column 5, column 2 by quantity (flow,
    // velocity, holdup time, inlet), the hidden length marker of column 2.
    QLabel* ppointer1_ = nullptr;
    QLabel* ppointer5_ = nullptr;
    QLabel* pointer2_[4]{};
    QLabel* plengthp2_ = nullptr;
    QPixmap arrow1_, arrow2_;

    FlatButton* atm1_ = nullptr;
    FlatButton* vac1_ = nullptr;
    FlatButton* patm2_ = nullptr;
    FlatButton* vac2_ = nullptr;
    FlatButton* panel90_ = nullptr;
    FlatButton* vac5_ = nullptr;

    QComboBox* gas_[3]{};  // ComboGas1, ComboGas2, ComboGas5
    QComboBox* unit_mt_ = nullptr;
    QComboBox* unit_fc_ = nullptr;
    QComboBox* regulation_ = nullptr;
    QLabel* units_inlet_mt_ = nullptr;
    QLabel* units_outlet_mt_ = nullptr;
    QLabel* units_inlet_fc_ = nullptr;
    QLabel* units_outlet_fc_ = nullptr;

    QRadioButton* isothermal_ = nullptr;
    QRadioButton* ramps_ = nullptr;
    QRadioButton* efficiency_ = nullptr;
    QRadioButton* speed_ = nullptr;
    QRadioButton* translate_ = nullptr;
    QRadioButton* custom_ = nullptr;
    QButtonGroup* solve_group_ = nullptr;
    QWidget* pmaxlevel_ = nullptr;
    QLabel* label79_ = nullptr;
};

}  // namespace gc::ui
