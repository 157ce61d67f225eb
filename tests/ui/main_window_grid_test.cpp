// The oven grid of the main window, headless: every hold a level in use runs
// on shows in its edit (after an open, Isothermal, Ramps, a new number of
// ramps), a field left without typing changes nothing, and a double click
// keeps the value typed before it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <random>
#include <string>
#include <string_view>

#include "engine/session/method_files.h"
#include "engine/state/records.h"
#include "tests/ui/main_window_fixture.h"

namespace {

using gc::FieldId;

constexpr FieldId kHolds[5] = {FieldId::hold11, FieldId::hold12, FieldId::hold13, FieldId::hold14,
                               FieldId::hold15};

class MainWindowGrid : public gc::test::MainWindowFixture {
   public:
    gc::Colvar& cv() { return gc::records().colvar; }
    double hold(long level) { return gc::records().oven_programs.oven_hold_time[1][level]; }

    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
    }

    // Saves both methods under `name` in the test's folder.
    QString save(const char* name) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        std::string error;
        EXPECT_TRUE(gc::save_method_file(path.toStdString(), &error)) << error;
        return path;
    }

    // Selects the field's whole text, erases it and leaves with Tab.
    void empty_and_tab(FieldId id) {
        QLineEdit* e = window->field(id);
        e->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(e->hasFocus()) << e->objectName().toStdString();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        ASSERT_EQ(e->text(), QString());
        QTest::keyClick(e, Qt::Key_Tab);
    }

    // Clicks into the field and leaves it with Tab, typing nothing.
    void pass_through(FieldId id) {
        QLineEdit* e = window->field(id);
        QTest::mouseClick(e, Qt::LeftButton);
        ASSERT_TRUE(e->hasFocus()) << e->objectName().toStdString();
        QTest::keyClick(e, Qt::Key_Tab);
    }

    // Passes through the field typing nothing: the kept strings stay.
    void expect_pass_changes_nothing(FieldId id, const std::string& when = {}) {
        const std::string before = kept();
        pass_through(id);
        EXPECT_EQ(kept(), before) << when << " (pass through " << window->field(id)->objectName().toStdString()
                                  << ")";
    }

    // The kept strings: what a save writes.
    std::string kept() const {
        const gc::Colvar& c = gc::records().colvar;
        return c.mt_input_string + "\n" + c.mt_output_string + "\n" + c.fc_input_string + "\n" +
               c.fc_output_string;
    }

    // Every hold edit of a level in use shows the hold its level runs on: an
    // empty one stands for a hold of 0.
    void expect_holds_shown(std::string_view when) {
        const int levels = std::min(gc::records().main_state.oven_level_count[1], 5);
        for (int k = 1; k <= levels; ++k) {
            if (text(kHolds[k - 1]).empty()) {
                EXPECT_EQ(hold(k), 0.0) << when << ": level " << k << " holds time behind an empty edit";
            }
        }
    }

    QTemporaryDir dir;
};

TEST_F(MainWindowGrid, OpenedFileShowsItsFirstHold) {
    activate();
    const QString default_method = save("default.mt");
    empty_and_tab(FieldId::hold11);
    ASSERT_EQ(hold(1), 0.0);
    EXPECT_EQ(text("Runtime1"), "     35.12");

    window->load_method_file(default_method);
    EXPECT_EQ(text("Runtime1"), "     36.12");
    EXPECT_EQ(text(FieldId::hold11), "1");
    EXPECT_EQ(text("hold21"), "0.35 ");
    expect_holds_shown("after the open");

    // A Tab through it keeps the opened hold.
    expect_pass_changes_nothing(FieldId::hold11);
    EXPECT_EQ(hold(1), 60.0);
    EXPECT_EQ(text("Runtime1"), "     36.12");
}

TEST_F(MainWindowGrid, IsothermalShowsItsMinute) {
    activate();
    empty_and_tab(FieldId::hold11);
    QTest::mouseClick(child<QRadioButton>("RadioButton1"), Qt::LeftButton);
    ASSERT_EQ(gc::records().main_state.oven_level_count[1], 1);
    EXPECT_EQ(hold(1), 60.0);
    EXPECT_EQ(text(FieldId::hold11), "1");
    EXPECT_FALSE(text("Runtime1").empty());

    expect_pass_changes_nothing(FieldId::hold11);
    EXPECT_EQ(hold(1), 60.0);
}

// Rows the window opens empty wait for the user, and their levels hold
// nothing: no hold of an earlier program runs unseen.
TEST_F(MainWindowGrid, RowsOpenedEmptyHoldNothing) {
    activate();
    const QString default_method = save("default.mt");
    QTest::mouseClick(child<QRadioButton>("RadioButton1"), Qt::LeftButton);
    const QString isothermal = save("iso.mt");

    // An isothermal file opened after a programmed one, then Ramps.
    make_window();
    activate();
    window->load_method_file(default_method);
    window->load_method_file(isothermal);
    QTest::mouseClick(child<QRadioButton>("RadioButton2"), Qt::LeftButton);
    ASSERT_EQ(gc::records().main_state.oven_level_count[1], 2);
    EXPECT_EQ(text(FieldId::hold12), "");
    EXPECT_EQ(hold(2), 0.0);
    expect_holds_shown("after Ramps");
    EXPECT_NE(cv().mt_input_string.find("/TEMP/330/HOLD/0/TEMP_PROG_END/"), std::string::npos)
        << cv().mt_input_string;
    expect_pass_changes_nothing(FieldId::hold12);

    // Five levels cut to two and raised to five again.
    make_window();
    activate();
    type_and_enter(FieldId::MaxLevel1, "4");
    const char* const rows[][3] = {{"10", "340", "0.5"}, {"10", "350", "1"}, {"10", "360", "3"}};
    const FieldId row_fields[][3] = {{FieldId::ramp12, FieldId::temp13, FieldId::hold13},
                                     {FieldId::ramp13, FieldId::temp14, FieldId::hold14},
                                     {FieldId::ramp14, FieldId::temp15, FieldId::hold15}};
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 3; ++i) type_and_enter(row_fields[r][i], rows[r][i]);
    ASSERT_EQ(hold(5), 180.0);
    type_and_enter(FieldId::MaxLevel1, "1");
    type_and_enter(FieldId::MaxLevel1, "4");
    ASSERT_EQ(gc::records().main_state.oven_level_count[1], 5);
    for (int k = 3; k <= 5; ++k) {
        EXPECT_EQ(text(kHolds[k - 1]), "") << k;
        EXPECT_EQ(hold(k), 0.0) << k;
    }
    expect_holds_shown("after the number of ramps rose");
    for (int k = 3; k <= 5; ++k) expect_pass_changes_nothing(kHolds[k - 1]);
}

// An empty hold left as it was entered runs nothing, so the figures of the
// last run stay, even where a recompute would move them.
TEST_F(MainWindowGrid, EmptyHoldLeftAsItWasRunsNothing) {
    activate();
    empty_and_tab(FieldId::hold12);
    ASSERT_EQ(hold(2), 0.0);
    type_and_enter(FieldId::Flow1, "1.2");
    expect_pass_changes_nothing(FieldId::hold12);

    // After a double-clicked set point, whose display runs nothing either.
    QTest::mouseDClick(window->field(FieldId::Linear1), Qt::LeftButton);
    ASSERT_EQ(gc::records().main_state.setpoint_kind[1], 3);
    expect_pass_changes_nothing(FieldId::hold12);

    // Emptied by the user, a hold still becomes 0 and runs.
    const std::string before = kept();
    empty_and_tab(FieldId::hold11);
    EXPECT_EQ(hold(1), 0.0);
    EXPECT_NE(kept(), before);
}

TEST_F(MainWindowGrid, DoubleClickKeepsTheTypedValue) {
    activate();
    type_without_enter(FieldId::Linear1, "30");
    QTest::mouseDClick(window->field(FieldId::Linear1), Qt::LeftButton);
    EXPECT_EQ(gc::records().main_state.setpoint_kind[1], 3);
    EXPECT_EQ(gc::records().main_state.average_velocity[1], 30.0);
    EXPECT_EQ(text(FieldId::Linear1), "30.00");
    EXPECT_NE(cv().mt_input_string.find("/SETPOINTS/LV/30/SETPOINTS_END/"), std::string::npos)
        << cv().mt_input_string;

    // A refused value stops the double click: the set point stays.
    type_without_enter(FieldId::Dead1, "0");
    QTest::mouseDClick(window->field(FieldId::Dead1), Qt::LeftButton);
    EXPECT_EQ(gc::records().main_state.setpoint_kind[1], 3);
    EXPECT_EQ(gc::records().main_state.average_velocity[1], 30.0);
}

// Random sequences of what changes the program's shape (opening files,
// Isothermal, Ramps, the number of ramps, emptying and typing holds) mixed
// with passes through fields: after every step each empty hold edit of a
// level in use stands for 0, and a pass that types nothing changes no kept
// string.
TEST_F(MainWindowGrid, RandomSequencesKeepTheGridTrue) {
    activate();
    QString files[3];
    files[0] = save("default.mt");
    type_and_enter(FieldId::MaxLevel1, "3");
    for (auto [id, value] : {std::pair{FieldId::ramp12, "10"}, {FieldId::temp13, "340"},
                             {FieldId::hold13, "0.5"}, {FieldId::ramp13, "5"}, {FieldId::temp14, "350"},
                             {FieldId::hold14, "2"}})
        type_and_enter(id, value);
    files[1] = save("four.mt");
    QTest::mouseClick(child<QRadioButton>("RadioButton1"), Qt::LeftButton);
    type_and_enter(FieldId::hold11, "3");
    files[2] = save("iso.mt");

    const FieldId passes[] = {FieldId::hold11, FieldId::hold12, FieldId::hold13, FieldId::hold14,
                              FieldId::hold15, FieldId::temp12, FieldId::ramp11, FieldId::MaxLevel1,
                              FieldId::Flow1,  FieldId::Linear1, FieldId::Length2};
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::mt19937 rng(seed);
        const auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        make_window();
        activate();
        std::string log;
        for (int step = 0; step < 30; ++step) {
            const int levels = gc::records().main_state.oven_level_count[1];
            const FieldId some_hold = kHolds[pick(std::clamp(levels, 1, 5))];
            switch (pick(7)) {
                case 0: {
                    const int f = pick(3);
                    window->load_method_file(files[f]);
                    log += "open" + std::to_string(f) + " ";
                    break;
                }
                case 1:
                    QTest::mouseClick(child<QRadioButton>("RadioButton1"), Qt::LeftButton);
                    log += "iso ";
                    break;
                case 2:
                    QTest::mouseClick(child<QRadioButton>("RadioButton2"), Qt::LeftButton);
                    log += "ramps ";
                    break;
                case 3:
                    if (!window->field(FieldId::MaxLevel1)->isVisible()) continue;
                    type_and_enter(FieldId::MaxLevel1, std::to_string(1 + pick(4)).c_str());
                    log += "ramps=" + text(FieldId::MaxLevel1) + " ";
                    break;
                case 4:
                    empty_and_tab(some_hold);
                    log += "empty " + window->field(some_hold)->objectName().toStdString() + " ";
                    break;
                case 5:
                    type_and_enter(some_hold, "0.25");
                    log += "type " + window->field(some_hold)->objectName().toStdString() + " ";
                    break;
                case 6: {
                    const FieldId id = passes[pick(static_cast<int>(std::size(passes)))];
                    QLineEdit* e = window->field(id);
                    if (!e->isEnabled() || !e->isVisible()) continue;
                    expect_pass_changes_nothing(id, "seed " + std::to_string(seed) + ": " + log);
                    log += "pass " + e->objectName().toStdString() + " ";
                    break;
                }
            }
            expect_holds_shown("seed " + std::to_string(seed) + ": " + log);
        }
    }
}

}  // namespace
