// The main window under clicks that type nothing and from the keyboard: a
// control never turns a field the user did not edit into the set point, the
// length arrows leave the focus where it is, Tab reaches every control and
// Shift+Tab walks back, and the lists let the focus out.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/session/input_fields.h"
#include "engine/session/method_files.h"
#include "engine/session/mode_controls.h"
#include "engine/state/records.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/flat_controls.h"
#include "ui/maker_footer.h"

namespace {

using gc::FieldId;
using gc::ui::FlatButton;

constexpr int kSlots[3] = {1, 2, 5};

// What the records hold of each column's set point, and the kept input
// strings.
struct SetPoints {
    int kind[3]{};
    int mirror[3]{};
    std::uint64_t value_bits[3]{};
    std::string mt_input, fc_input;

    static SetPoints of_records() {
        const gc::MainState& ms = gc::records().main_state;
        SetPoints s;
        for (int i = 0; i < 3; ++i) {
            const long c = kSlots[i];
            s.kind[i] = ms.setpoint_kind[c];
            s.mirror[i] = gc::records().colvar.setpoint_kind_mirror[c];
            const double values[5] = {0, ms.inlet_pressure_gauge[c], ms.column_flow[c],
                                      ms.average_velocity[c], ms.holdup_time[c]};
            s.value_bits[i] =
                std::bit_cast<std::uint64_t>(values[s.kind[i] >= 1 && s.kind[i] <= 4 ? s.kind[i] : 0]);
        }
        s.mt_input = gc::records().colvar.mt_input_string;
        s.fc_input = gc::records().colvar.fc_input_string;
        return s;
    }

    // The kept input strings are still those of `before`.
    static void expect_same_inputs(const SetPoints& before) {
        const SetPoints after = of_records();
        EXPECT_EQ(after.mt_input, before.mt_input);
        EXPECT_EQ(after.fc_input, before.fc_input);
    }
};

class MainWindowKeys : public gc::test::MainWindowFixture {
   public:
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    static QWidget* focus() { return QApplication::focusWidget(); }
    static std::string name_of(const QWidget* w) {
        return w != nullptr ? w->objectName().toStdString() : "(none)";
    }

    std::vector<std::string> saved_lines() {
        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("keys.mt")).toStdString();
        std::string error;
        EXPECT_TRUE(gc::save_method_file(path, &error)) << error;
        const auto lines = gc::read_method_file(path, &error);
        EXPECT_TRUE(lines && lines->size() == 4) << error;
        return lines ? *lines : std::vector<std::string>{};
    }

    // The controls a user can work: input fields, lists, buttons, radio
    // buttons, flat buttons, arrows and the link, where they show and take
    // input. The unit lists lie hidden under their arrows, which stand for
    // them.
    std::vector<QWidget*> shown_controls() const {
        std::vector<QWidget*> controls;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible() || !w->isEnabled()) continue;
            if (w->objectName() == QLatin1String("Combogasmt1") ||
                w->objectName() == QLatin1String("combogasfc1"))
                continue;
            auto* edit = qobject_cast<QLineEdit*>(w);
            if ((edit != nullptr && !edit->isReadOnly()) || qobject_cast<QAbstractButton*>(w) ||
                qobject_cast<QComboBox*>(w) || qobject_cast<FlatButton*>(w) ||
                qobject_cast<gc::ui::ArrowImage*>(w) || qobject_cast<gc::ui::LinkButton*>(w))
                controls.push_back(w);
        }
        return controls;
    }

    // The focus chain as Tab (or Shift+Tab) walks it from `start` until it
    // comes back there; stops after `limit` steps.
    static std::vector<std::string> walk(QWidget* start, bool forward, int limit = 200) {
        start->setFocus(Qt::TabFocusReason);
        std::vector<std::string> seen;
        do {
            seen.push_back(name_of(focus()));
            if (forward)
                QTest::keyClick(focus(), Qt::Key_Tab);
            else
                QTest::keyClick(focus(), Qt::Key_Backtab, Qt::ShiftModifier);
        } while (focus() != start && focus() != nullptr && static_cast<int>(seen.size()) < limit);
        return seen;
    }
};

TEST_F(MainWindowKeys, ArrowAndOutletClicksKeepTheFlowSetPoint) {
    activate();
    // A typed length, then the up arrow eight times: the flow stays the set point.
    type_and_enter(FieldId::length5, "40");
    for (int i = 0; i < 8; ++i) click(child<QLabel>("fc_len_up"));
    EXPECT_EQ(ms().setpoint_kind[5], 2);
    EXPECT_EQ(ms().column_flow[5], 1.4);
    EXPECT_EQ(text(FieldId::length5), "40.80");
    std::vector<std::string> lines = saved_lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[2].find("/LE/40.8/"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find("/SETPOINTS/TEMP_SET/40/FL/1.4/SETPOINTS_END/"), std::string::npos) << lines[2];

    // The focus in the original length, then Atm and Vacuum in turn.
    make_window();
    activate();
    click(window->field(FieldId::Length1));
    for (int i = 0; i < 8; ++i) click(child<FlatButton>(i % 2 == 0 ? "atm1" : "vac1"));
    EXPECT_EQ(ms().setpoint_kind[1], 2);
    EXPECT_EQ(ms().column_flow[1], 1.4);
    EXPECT_EQ(ms().outlet_pressure[1], 0.0);
    lines = saved_lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("/SETPOINTS/FL/1.4/SETPOINTS_END/"), std::string::npos) << lines[0];
}

TEST_F(MainWindowKeys, LengthArrowsLeaveTheFocusWhereItIs) {
    activate();
    // A typed length is taken first, and the field keeps the focus.
    type_without_enter(FieldId::length5, "25");
    click(child<QLabel>("fc_len_up"));
    EXPECT_EQ(ms().column_length[5], static_cast<double>(25.0L + 0.1L));
    EXPECT_EQ(name_of(focus()), "length5");
    click(child<QLabel>("fc_len_down"));
    click(child<QLabel>("fc_len_down"));
    EXPECT_EQ(name_of(focus()), "length5");
    EXPECT_EQ(text(FieldId::length5), "24.90");

    // Another field stays focused through the clicks, and leaving it stores nothing.
    click(window->field(FieldId::Linear5));
    const SetPoints before = SetPoints::of_records();
    for (int i = 0; i < 3; ++i) click(child<QLabel>("fc_len_up"));
    EXPECT_EQ(name_of(focus()), "Linear5");
    QTest::keyClick(focus(), Qt::Key_Tab);
    EXPECT_EQ(name_of(focus()), "Dead5");
    const SetPoints after = SetPoints::of_records();
    EXPECT_EQ(after.kind[2], before.kind[2]);
    EXPECT_EQ(after.value_bits[2], before.value_bits[2]);
}

// Random sequences of arrow clicks, outlet clicks and focus moves (clicks
// into fields, Tab, Shift+Tab, Enter) that type nothing, from set points of
// random kinds: every set point keeps its kind, and its value and the kept
// input strings are, bit for bit, those of the controls' own actions alone,
// replayed on the records without the window.
TEST_F(MainWindowKeys, NoSequenceOfUntypedClicksAndFocusMovesMovesASetPoint) {
    const char* const outlets[6] = {"atm1", "vac1", "patm2", "vac2", "Panel90", "vac5"};
    const FieldId setpoint_fields[3][4] = {
        {FieldId::Inlet1, FieldId::Flow1, FieldId::Linear1, FieldId::Dead1},
        {FieldId::Inlet2, FieldId::FLow2, FieldId::Linear2, FieldId::Dead2},
        {FieldId::Inlet5, FieldId::Flow5, FieldId::Linear5, FieldId::Dead5}};
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 rng(seed);
        const auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        make_window();
        activate();
        // Start from set points of random kinds; the translated column's are chosen in Custom.
        const bool custom = pick(2) == 1;
        if (custom) click(child<QRadioButton>("Custom"));
        for (int c = 0; c < 3; ++c)
            if (c != 1 || custom)
                QTest::mouseDClick(window->field(setpoint_fields[c][pick(4)]), Qt::LeftButton);
        const SetPoints start = SetPoints::of_records();

        // The controls' own actions, replayed on the records afterwards.
        std::vector<std::function<void()>> actions;
        std::string log;
        const auto note = [&log](std::string_view what) { log.append(what).append(" "); };
        for (int step = 0; step < 40; ++step) {
            switch (pick(6)) {
                case 0: {
                    const bool up = pick(2) == 0;
                    click(child<QLabel>(up ? "fc_len_up" : "fc_len_down"));
                    actions.emplace_back(up ? [] { gc::step_fc_length_up(); }
                                            : [] { gc::step_fc_length_down(); });
                    note(up ? "up" : "down");
                    break;
                }
                case 1: {
                    const int o = pick(6);
                    click(child<FlatButton>(outlets[o]));
                    const int slot = kSlots[o / 2];
                    const bool atm = o % 2 == 0;
                    actions.emplace_back(
                        [slot, atm] { atm ? gc::click_outlet_atm(slot) : gc::click_outlet_vacuum(slot); });
                    note(outlets[o]);
                    break;
                }
                case 2: {
                    QLineEdit* e = window->field(static_cast<FieldId>(pick(gc::kFieldCount)));
                    click(e);
                    note("click");
                    note(name_of(e));
                    break;
                }
                case 3:
                    QTest::keyClick(focus(), Qt::Key_Tab);
                    note("tab");
                    break;
                case 4:
                    QTest::keyClick(focus(), Qt::Key_Backtab, Qt::ShiftModifier);
                    note("backtab");
                    break;
                case 5:
                    QTest::keyClick(focus(), Qt::Key_Return);
                    note("enter");
                    break;
            }
            note("->");
            note(name_of(focus()));
        }
        const SetPoints clicked = SetPoints::of_records();

        make_window();
        if (custom) gc::choose_solve_for(gc::SolveFor::custom, true);
        for (int c = 0; c < 3; ++c)
            if (start.kind[c] >= 1 && start.kind[c] <= 4)
                gc::double_click_setpoint(setpoint_fields[c][start.kind[c] - 1]);
        for (const auto& act : actions) act();
        const SetPoints replayed = SetPoints::of_records();

        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + log);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(clicked.kind[c], start.kind[c]) << "slot " << kSlots[c];
            EXPECT_EQ(clicked.mirror[c], start.kind[c]) << "slot " << kSlots[c];
            EXPECT_EQ(clicked.value_bits[c], replayed.value_bits[c]) << "slot " << kSlots[c];
            // The controls' own runs keep these values too. (The translated
            // column's values outside Custom are results.)
            const bool held = kSlots[c] != 2 || custom;
            if (held) {
                EXPECT_EQ(clicked.value_bits[c], start.value_bits[c]) << "slot " << kSlots[c];
            }
        }
        EXPECT_EQ(clicked.mt_input, replayed.mt_input);
        EXPECT_EQ(clicked.fc_input, replayed.fc_input);
    }
}

TEST_F(MainWindowKeys, TabReachesEveryControlAndShiftTabWalksBack) {
    // Top to bottom, the method translation first (one column after the
    // other), then the flow calculator and the footer's link; an arrow right
    // after the field it stands beside.
    // clang-format off
    const std::vector<std::string> order = {
        "OpenBtn", "SaveBtn", "PrtBtn", "CopyBtn", "helpbtn",
        "ComboGas1", "Length1", "Diameter1", "Film1", "Flow1", "Linear1", "Dead1", "Inlet1", "Outlet1", "atm1", "vac1",
        "ComboGas2", "Length2", "Diameter2", "Film2", "FLow2", "Linear2", "Dead2", "Inlet2", "Image2", "Outlet2",
        "patm2", "vac2", "RadioButton1", "RadioButton2", "MaxLevel1",
        "temp11", "hold11", "ramp11", "temp12", "hold12", "ramp12", "temp13", "hold13",
        "ramp13", "temp14", "hold14", "ramp14", "temp15", "hold15",
        "comboregulation1", "Efficiency", "Speed", "Translate", "Custom", "Panel79", "Panel83",
        "ComboGas5", "length5", "fc_len_up", "fc_len_down", "Diameter5", "Film5", "tempset5",
        "Flow5", "Linear5", "Dead5", "Inlet5", "Image3", "Outlet5", "Panel90", "vac5",
        "injectortemp", "linervolume", "MTORGtoFC", "MTTRANStoFC", "footer_link",
    };
    // clang-format on
    struct Case {
        const char* what;
        std::function<void(MainWindowKeys&)> set_up;
    };
    const Case cases[] = {
        {"the default method: Translate, one ramp", [](auto&) {}},
        {"Custom, three ramps",
         [](auto& t) {
             click(t.template child<QRadioButton>("Custom"));
             t.type_and_enter(FieldId::MaxLevel1, "3");
         }},
        {"isothermal", [](auto& t) { click(t.template child<QRadioButton>("RadioButton1")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_window();
        activate();
        c.set_up(*this);
        const SetPoints before = SetPoints::of_records();

        std::vector<std::string> expected;
        for (const std::string& name : order) {
            auto* w = window->findChild<QWidget*>(QString::fromStdString(name));
            ASSERT_NE(w, nullptr) << name;
            if (w->isVisible() && w->isEnabled()) expected.push_back(name);
        }
        QWidget* first = child<QWidget>("OpenBtn");
        const std::vector<std::string> forward = walk(first, true);
        EXPECT_EQ(forward, expected);
        for (QWidget* w : shown_controls())
            EXPECT_NE(std::find(forward.begin(), forward.end(), name_of(w)), forward.end())
                << name_of(w) << " is not reached";

        std::vector<std::string> backward = walk(first, false);
        ASSERT_FALSE(backward.empty());
        std::reverse(backward.begin() + 1, backward.end());
        EXPECT_EQ(backward, expected);

        // Walking through the controls changes nothing.
        SetPoints::expect_same_inputs(before);
    }
}

TEST_F(MainWindowKeys, ListsDiscardKeysButLetTheFocusOut) {
    struct Case {
        const char* list;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"ComboGas1", "helpbtn", "Length1"},
        {"ComboGas2", "vac1", "Length2"},
        {"ComboGas5", "Panel83", "length5"},
        {"comboregulation1", "hold12", "Efficiency"},
        // Outside Custom the translated column's inlet takes no focus.
        {"Image2", "Film2", "Outlet2"},
        {"Image3", "Inlet5", "Outlet5"},
    };
    activate();
    const SetPoints before = SetPoints::of_records();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        QWidget* list = child<QWidget>(c.list);
        list->setFocus(Qt::TabFocusReason);
        auto* combo = qobject_cast<QComboBox*>(list);
        const int index = combo != nullptr ? combo->currentIndex() : -1;
        for (Qt::Key key : {Qt::Key_2, Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Home, Qt::Key_Space,
                            Qt::Key_F4, Qt::Key_N, Qt::Key_PageDown}) {
            // Space presses an arrow as a click does (tested below).
            if (key != Qt::Key_Space || combo != nullptr) QTest::keyClick(list, key);
        }
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        EXPECT_EQ(name_of(focus()), c.list);
        if (combo != nullptr) {
            EXPECT_EQ(combo->currentIndex(), index);
            EXPECT_FALSE(combo->view()->isVisible());
        }
        for (const char* unit_list : {"Combogasmt1", "combogasfc1"})
            EXPECT_FALSE(child<QComboBox>(unit_list)->view()->isVisible());

        QTest::keyClick(list, Qt::Key_Tab);
        EXPECT_EQ(name_of(focus()), c.after);
        QTest::keyClick(focus(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(name_of(focus()), c.list);
        QTest::keyClick(list, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(name_of(focus()), c.before);
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(name_of(focus()), c.after);
    }
    SetPoints::expect_same_inputs(before);
    EXPECT_EQ(ms().carrier_gas[1], 1);
    EXPECT_EQ(ms().pressure_unit_mt, 0);
}

// Space on a unit selector's arrow drops its list down, as a click on the
// arrow does: the open list takes the arrow keys, Enter chooses, Escape keeps
// the unit, and the focus is back on the arrow. Enter on the arrow only moves on.
TEST_F(MainWindowKeys, SpaceOnAUnitArrowDropsItsListDown) {
    struct Case {
        const char* arrow;
        const char* list;
        const char* next;
        const char* inlet_caption;
        std::int32_t gc::MainState::*unit;
        std::int32_t gc::MainState::*other_unit;
    };
    const Case cases[] = {
        {"Image2", "Combogasmt1", "Outlet2", "unitsinletmt", &gc::MainState::pressure_unit_mt,
         &gc::MainState::pressure_unit_fc},
        {"Image3", "combogasfc1", "Outlet5", "unitsinletfc", &gc::MainState::pressure_unit_fc,
         &gc::MainState::pressure_unit_mt},
    };
    // Keys go where a user's keys go: to the open list while there is one.
    const auto key = [](Qt::Key k) { QTest::keyClick(static_cast<QWidget*>(nullptr), k); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrow);
        make_window();
        activate();
        QWidget* arrow = child<QWidget>(c.arrow);
        auto* list = child<QComboBox>(c.list);
        arrow->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
        EXPECT_FALSE(list->view()->isVisible());
        EXPECT_EQ(name_of(focus()), c.next);

        arrow->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Space);
        ASSERT_TRUE(list->view()->isVisible());
        key(Qt::Key_Down);
        key(Qt::Key_Escape);
        EXPECT_FALSE(list->view()->isVisible());
        EXPECT_EQ(ms().*c.unit, 0);
        EXPECT_EQ(name_of(focus()), c.arrow);

        key(Qt::Key_Space);
        ASSERT_TRUE(list->view()->isVisible());
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        EXPECT_FALSE(list->view()->isVisible());
        EXPECT_EQ(ms().*c.unit, 1);
        EXPECT_EQ(child<QLabel>(c.inlet_caption)->text(), "kPa");
        EXPECT_EQ(ms().*c.other_unit, 0);
        EXPECT_EQ(name_of(focus()), c.arrow);
    }
}

// Buttons, arrows and radio buttons reached with Tab act on Space, as on a
// click, and keep the focus; Enter moves the focus on and presses nothing.
// While a field shows a refused value, Space does nothing.
TEST_F(MainWindowKeys, SpacePressesTheControlsTabReachesAndEnterMovesOn) {
    struct Case {
        const char* control;
        const char* next;
        std::function<void(MainWindowKeys&)> check;
    };
    const Case cases[] = {
        {"atm1", "vac1", [](auto& t) { EXPECT_EQ(t.ms().outlet_pressure[1], t.ms().ambient_pressure[1]); }},
        {"Panel90", "vac5",
         [](auto& t) { EXPECT_EQ(t.ms().outlet_pressure[5], t.ms().ambient_pressure[1]); }},
        {"fc_len_up", "fc_len_down",
         [](auto& t) { EXPECT_EQ(t.ms().column_length[5], static_cast<double>(30.0L + 0.1L)); }},
        {"fc_len_down", "Diameter5",
         [](auto& t) { EXPECT_EQ(t.ms().column_length[5], static_cast<double>(30.0L - 0.1L)); }},
        {"MTTRANStoFC", "footer_link", [](auto& t) { EXPECT_EQ(t.ms().column_length[5], 15.0); }},
        {"Panel83", "ComboGas5",
         [](auto& t) {
             EXPECT_EQ(t.ms().column_length[2], 30.0);
             EXPECT_EQ(t.ms().solve_custom, 1);
         }},
        {"Custom", "Panel79", [](auto& t) { EXPECT_EQ(t.ms().solve_custom, 1); }},
        {"RadioButton1", "RadioButton2", [](auto& t) { EXPECT_EQ(t.ms().oven_level_count[1], 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        make_window();
        activate();
        const SetPoints before = SetPoints::of_records();
        QWidget* control = child<QWidget>(c.control);
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control, Qt::Key_Return);
        EXPECT_EQ(name_of(focus()), c.next);
        SetPoints::expect_same_inputs(before);

        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control, Qt::Key_Space);
        c.check(*this);
        EXPECT_EQ(name_of(focus()), c.control);
    }

    // Tab from a refused outlet onto its Atm button: the key does nothing
    // until the old text is back.
    make_window();
    activate();
    type_without_enter(FieldId::Outlet1, "99999");  // above 333001 kPa
    QTest::keyClick(focus(), Qt::Key_Tab);
    ASSERT_EQ(name_of(focus()), "atm1");
    ASSERT_TRUE(window->flashing(window->field(FieldId::Outlet1)));
    QTest::keyClick(focus(), Qt::Key_Space);
    EXPECT_EQ(ms().outlet_pressure[1], 0.0);
    EXPECT_EQ(name_of(focus()), "atm1");
    QTest::qWait(gc::ui::MainWindow::error_flash_ms + 150);
    QTest::keyClick(focus(), Qt::Key_Space);
    EXPECT_EQ(ms().outlet_pressure[1], ms().ambient_pressure[1]);
}

}  // namespace
