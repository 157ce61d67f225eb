// The main window, headless: what the first display shows, the number texts
// of the fields, editing and refusing a value, the locale, and the controls
// that make the translated column's set point editable.
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QEnterEvent>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointingDevice>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <functional>
#include <memory>
#include <utility>

#include "engine/session/method_files.h"
#include "engine/session/window_state.h"
#include "engine/state/records.h"
#include "tests/ui/main_window_fixture.h"
#include "tests/ui/qt_app.h"
#include "ui/window_pictures.h"

namespace {

using gc::FieldId;
using gc::ui::FlatButton;
using gc::ui::MainWindow;

using MainWindowTest = gc::test::MainWindowFixture;

TEST_F(MainWindowTest, FirstDisplayShowsTheDefaultMethodAndItsResults) {
    // Columns: 30 m and 15 m × 0.25 mm × 0.25 µm, 1.4 mL/min, vacuum outlet, psi.
    EXPECT_EQ(text(FieldId::Length1), "30.00");
    EXPECT_EQ(text(FieldId::Length2), "15.00");
    EXPECT_EQ(text(FieldId::length5), "30.00");
    for (FieldId id :
         {FieldId::Diameter1, FieldId::Diameter2, FieldId::Diameter5, FieldId::Film1, FieldId::Film2})
        EXPECT_EQ(text(id), "0.25");
    EXPECT_EQ(text(FieldId::Flow1), "1.40");
    EXPECT_EQ(text(FieldId::FLow2), "1.40");
    EXPECT_EQ(text(FieldId::Outlet1), "0.00");
    EXPECT_EQ(text("PhaseRatio1"), "   250");
    for (const char* unit : {"unitsinletmt", "unitsoutletmt", "unitsinletfc", "unitsoutletfc"})
        EXPECT_EQ(child<QLabel>(unit)->text().toStdString(), "psi") << unit;
    EXPECT_EQ(child<FlatButton>("vac1")->colour(), gc::ui::colours::button_selected);
    EXPECT_EQ(child<FlatButton>("atm1")->colour(), gc::ui::colours::button_normal);

    // Program: 40 °C for 1 min, 8.5 °C/min to 330 °C for 1 min; translated to
    // 24 °C/min with holds of 0.35 min.
    EXPECT_EQ(text(FieldId::temp11), "40");
    EXPECT_EQ(text(FieldId::hold11), "1");
    EXPECT_EQ(text(FieldId::ramp11), "8.5");
    EXPECT_EQ(text(FieldId::temp12), "330");
    EXPECT_EQ(text(FieldId::hold12), "1");
    EXPECT_EQ(text(FieldId::ramp12), "");
    EXPECT_FALSE(window->field(FieldId::ramp12)->isEnabled());
    EXPECT_EQ(text(FieldId::MaxLevel1), "1");
    EXPECT_EQ(text("temp21"), "40 ");
    EXPECT_EQ(text("ramp21"), "24 ");
    EXPECT_EQ(text("temp22"), "330 ");
    EXPECT_EQ(text("hold21"), "0.35 ");

    EXPECT_TRUE(child<QRadioButton>("Translate")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("RadioButton2")->isChecked());
    EXPECT_EQ(child<QComboBox>("comboregulation1")->currentText().toStdString(), " Constant Flow");
    EXPECT_EQ(child<QComboBox>("ComboGas1")->currentText().toStdString(), " Helium  ");

    // Results, untrimmed in ten characters.
    EXPECT_EQ(text("Runtime1"), "     36.12");
    EXPECT_EQ(text("Runtime2"), "     12.78");
    EXPECT_EQ(text("Speed2"), "      2.83");

    // Flow calculator at 40 °C, injector 250 °C, 1 mL liner.
    EXPECT_EQ(text(FieldId::tempset5), "40");
    EXPECT_EQ(text(FieldId::injectortemp), "250");
    EXPECT_EQ(text(FieldId::linervolume), "1.00");
    EXPECT_EQ(child<QLabel>("flowrange")->text().toStdString(), "1.4 to 2.0 mL/min");
    EXPECT_EQ(text("Purgetime"), "1.1  to  1.5");

    // The window is as wide as designed; the memo keeps all four strings.
    EXPECT_EQ(window->width(), 938);
    const QString memo = child<QWidget>("pelmarstrings")->property("plainText").toString();
    EXPECT_TRUE(memo.startsWith(QStringLiteral("MT input \nMT/SC/COL/1/"))) << memo.left(40).toStdString();
    EXPECT_TRUE(memo.contains(QStringLiteral("FC output \nFC/SC/COL/5/")));
}

TEST_F(MainWindowTest, NumberTextsOfTheDisplayedFields) {
    struct Case {
        const char* what;
        std::function<void(gc::MainState&)> set;
        const char* field;
        const char* expected;
    };
    const Case cases[] = {
        {"length below 1 m", [](auto& m) { m.column_length[1] = 0.5; }, "Length1", "0.5"},
        {"length 30 m", [](auto& m) { m.column_length[1] = 30; }, "Length1", "30.00"},
        {"length rounds half away", [](auto& m) { m.column_length[1] = 30.125; }, "Length1", "30.13"},
        {"film 0.1", [](auto& m) { m.film_thickness[1] = 0.1; }, "Film1", "0.10"},
        {"diameter 0.1", [](auto& m) { m.inner_diameter[2] = 0.1; }, "Diameter2", "0.1"},
        {"diameter 1", [](auto& m) { m.inner_diameter[2] = 1.0; }, "Diameter2", "1.00"},
        {"diameter 0.5", [](auto& m) { m.inner_diameter[5] = 0.5; }, "Diameter5", "0.50"},
        {"diameter 0.32", [](auto& m) { m.inner_diameter[5] = 0.32; }, "Diameter5", "0.32"},
        {"diameter 0.125", [](auto& m) { m.inner_diameter[1] = 0.125; }, "Diameter1", "0.125"},
        {"psi", [](auto& m) { m.pressure_unit_mt = 0, m.inlet_pressure_gauge[1] = 100; }, "Inlet1", "14.50"},
        {"Atm", [](auto& m) { m.pressure_unit_mt = 3, m.inlet_pressure_gauge[2] = 100; }, "Inlet2", "0.99"},
        {"bar outlet", [](auto& m) { m.pressure_unit_fc = 2, m.outlet_pressure[5] = 101.325; }, "Outlet5",
         "1.01"},
        {"FC temperature 40", [](auto& m) { m.flow_temperature[5] = 40; }, "tempset5", "40"},
        {"FC temperature 5", [](auto& m) { m.flow_temperature[5] = 5; }, "tempset5", "5"},
        {"FC temperature -5", [](auto& m) { m.flow_temperature[5] = -5; }, "tempset5", "  -5"},
        {"FC temperature 150", [](auto& m) { m.flow_temperature[5] = 150; }, "tempset5", "150"},
        {"injector 99", [](auto& m) { m.injector_temperature[5] = 99; }, "injectortemp", "99"},
        {"film 0: phase ratio", [](auto& m) { m.film_thickness[1] = 0; }, "PhaseRatio1", "  +Inf"},
        {"translated run 0", [](auto& m) { m.run_time[2] = 0; }, "Speed2", "      +Inf"},
        {"both runs 0", [](auto& m) { m.run_time[1] = 0, m.run_time[2] = 0; }, "Speed2", "       Nan"},
        {"liner flow", [](auto& m) { m.liner_flow[5] = 1.5; }, "InletFLow", "  1.50"},
        {"splitless", [](auto& m) { m.splitless_time_range[5][0] = 0.3, m.splitless_time_range[5][1] = 0.4; },
         "Purgetime", "0.3  to  0.4"},
    };
    for (const Case& c : cases) {
        make_window();
        c.set(ms());
        window->reset_screen();
        EXPECT_EQ(text(c.field), c.expected) << c.what;
    }

    make_window();
    ms().optimum_flow_range[5][0] = 0.7;
    ms().optimum_flow_range[5][1] = 1.0;
    window->reset_screen();
    EXPECT_EQ(child<QLabel>("flowrange")->text().toStdString(), "0.70 to 1.0 mL/min");

    // An isothermal original program: the translated hold in fixed widths.
    for (auto [hold, expected] :
         {std::pair{30.0, "0.50 "}, std::pair{90.0, " 1.5 "}, std::pair{900.0, "  15 "}}) {
        ms().oven_level_count[1] = 1;
        gc::records().oven_programs.oven_hold_time[2][1] = hold;
        window->reset_screen();
        EXPECT_EQ(text("hold21"), expected) << hold;
    }
}

TEST_F(MainWindowTest, NegativeInletPressureIsRedAndOutletButtonsFollowTheRecords) {
    ms().inlet_pressure_gauge[1] = -0.5;
    ms().inlet_pressure_gauge[2] = -0.5;
    ms().outlet_pressure[1] = ms().ambient_pressure[1];
    ms().outlet_pressure[5] = ms().ambient_pressure[5] + 1e-9;  // any difference selects neither
    window->reset_screen();
    EXPECT_EQ(text_colour(window->field(FieldId::Inlet1)), QColor(255, 0, 0));
    EXPECT_EQ(text_colour(window->field(FieldId::Inlet2)), QColor(255, 0, 0));
    EXPECT_EQ(child<FlatButton>("atm1")->colour(), gc::ui::colours::button_selected);
    EXPECT_EQ(child<FlatButton>("vac1")->colour(), gc::ui::colours::button_normal);
    EXPECT_EQ(child<FlatButton>("Panel90")->colour(), gc::ui::colours::button_normal);
    EXPECT_EQ(child<FlatButton>("vac5")->colour(), gc::ui::colours::button_normal);

    ms().inlet_pressure_gauge[1] = 0.0;
    window->reset_screen();
    EXPECT_EQ(text_colour(window->field(FieldId::Inlet1)), QColor(0, 0, 0));
}

TEST_F(MainWindowTest, EditingAFieldRecomputesAndMovesTheFocusOn) {
    activate();
    const std::string runtime2 = text("Runtime2");
    // Letters are swallowed by the key filter.
    type_and_enter(FieldId::Length2, "2x0");
    EXPECT_EQ(ms().column_length[2], 20.0);
    EXPECT_EQ(text(FieldId::Length2), "20.00");
    EXPECT_NE(text("Runtime2"), runtime2);
    EXPECT_TRUE(window->field(FieldId::Diameter2)->hasFocus());

    // The number of ramps opens a new row that waits for its values.
    type_and_enter(FieldId::MaxLevel1, "2");
    EXPECT_EQ(ms().oven_level_count[1], 3);
    EXPECT_TRUE(window->field(FieldId::ramp12)->isEnabled());
    EXPECT_EQ(text(FieldId::temp13), "");
    type_and_enter(FieldId::ramp12, "10");
    type_and_enter(FieldId::temp13, "350");
    EXPECT_EQ(gc::records().oven_programs.oven_temperature[1][3], 350.0);
    EXPECT_EQ(text(FieldId::temp13), "350");
    EXPECT_EQ(text("temp23"), "350 ");
}

TEST_F(MainWindowTest, RefusedValueFlashesErrThenTheOldTextReturns) {
    activate();
    type_and_enter(FieldId::Length1, "0.0004");
    QLineEdit* length1 = window->field(FieldId::Length1);
    EXPECT_EQ(length1->text().toStdString(), "ERR");
    EXPECT_EQ(text_colour(length1), QColor(255, 0, 0));
    EXPECT_TRUE(window->flashing(length1));
    EXPECT_EQ(length1->focusPolicy(), Qt::NoFocus);  // no new value meanwhile
    EXPECT_EQ(ms().column_length[1], 30.0);
    QTest::qWait(MainWindow::error_flash_ms + 150);
    EXPECT_FALSE(window->flashing(length1));
    EXPECT_EQ(length1->text().toStdString(), "30.00");
    EXPECT_EQ(text_colour(length1), QColor(0, 0, 0));

    // A pasted comma is refused the same way; Flow1 then shows the engine's flow.
    QLineEdit* flow1 = window->field(FieldId::Flow1);
    flow1->setFocus(Qt::MouseFocusReason);
    flow1->setText(QStringLiteral("1,5"));
    QTest::keyClick(flow1, Qt::Key_Tab);
    EXPECT_EQ(flow1->text().toStdString(), "ERR");
    QTest::qWait(MainWindow::error_flash_ms + 150);
    EXPECT_EQ(flow1->text().toStdString(), "  1.40");
    EXPECT_EQ(ms().column_flow[1], 1.4);
}

// A film of 1E-20 µm pasted into Film1 gives a phase ratio of 6.25E21, shown
// in the exponent form of the other result figures; below 1E15 the ratio
// keeps its fixed form, blanks included.
TEST_F(MainWindowTest, PastedThinFilmShowsThePhaseRatioInTheExponentForm) {
    activate();
    EXPECT_EQ(text("PhaseRatio1"), "   250");
    QLineEdit* film1 = window->field(FieldId::Film1);
    for (const auto& [film, ratio] : {std::pair{"1E-20", "6.25E21"}, std::pair{"1E-13", "625000000000000"}}) {
        film1->setFocus(Qt::MouseFocusReason);
        film1->setText(QString::fromLatin1(film));
        QTest::keyClick(film1, Qt::Key_Tab);
        EXPECT_EQ(text("PhaseRatio1"), ratio) << film;
    }
    EXPECT_EQ(ms().film_thickness[1], 1e-13);
}

// A bore never shrinks below the film it holds: 100 µm on 0.25 mm, then
// 0.1 mm flashes "ERR" and 0.25 returns, in each of the three columns.
TEST_F(MainWindowTest, DiameterBelowItsFilmFlashesErr) {
    activate();
    const std::pair<FieldId, FieldId> columns[] = {{FieldId::Film1, FieldId::Diameter1},
                                                   {FieldId::Film2, FieldId::Diameter2},
                                                   {FieldId::Film5, FieldId::Diameter5}};
    for (const auto& [film, diameter] : columns) {
        SCOPED_TRACE(window->field(diameter)->objectName().toStdString());
        const long slot = diameter == FieldId::Diameter1 ? 1 : diameter == FieldId::Diameter2 ? 2 : 5;
        type_and_enter(film, "100");
        ASSERT_EQ(ms().film_thickness[slot], 100.0);
        type_and_enter(diameter, "0.1");
        QLineEdit* edit = window->field(diameter);
        EXPECT_EQ(edit->text().toStdString(), "ERR");
        EXPECT_TRUE(window->flashing(edit));
        QTest::qWait(MainWindow::error_flash_ms + 150);
        EXPECT_EQ(edit->text().toStdString(), "0.25");
        EXPECT_EQ(ms().inner_diameter[slot], 0.25);
        EXPECT_EQ(ms().film_thickness[slot], 100.0);
    }
}

TEST_F(MainWindowTest, NumbersKeepTheirPointUnderADecimalCommaLocale) {
    const QLocale saved_default;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const bool c_locale_set = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    make_window();
    activate();
    EXPECT_EQ(text(FieldId::Diameter1), "0.25");
    EXPECT_EQ(text("Runtime1"), "     36.12");
    type_and_enter(FieldId::Length2, "12.5");
    EXPECT_EQ(ms().column_length[2], 12.5);
    EXPECT_EQ(text(FieldId::Length2), "12.50");
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(saved_default);
    if (!c_locale_set) GTEST_SKIP() << "de_DE.UTF-8 missing: only the Qt default locale was German";
}

TEST_F(MainWindowTest, TransferAndCustomMakeTheTranslatedSetPointEditable) {
    auto* pflow2 = child<QFrame>("PFlow2");
    EXPECT_FALSE(pflow2->isEnabled());
    EXPECT_FALSE(window->field(FieldId::FLow2)->hasFrame());

    QTest::mouseClick(child<FlatButton>("Panel83"), Qt::LeftButton);
    EXPECT_EQ(ms().solve_custom, 1);
    EXPECT_TRUE(child<QRadioButton>("Custom")->isChecked());
    EXPECT_TRUE(pflow2->isEnabled());
    EXPECT_TRUE(child<QFrame>("Pinlet2")->isEnabled());
    EXPECT_TRUE(window->field(FieldId::FLow2)->hasFrame());
    EXPECT_EQ(text(FieldId::Length2), "30.00");  // the flow calculator's column

    make_window();
    QTest::mouseClick(child<QRadioButton>("Custom"), Qt::LeftButton);
    EXPECT_EQ(ms().solve_custom, 1);
    EXPECT_TRUE(child<QFrame>("Plinear2")->isEnabled());

    // The flow calculator takes the translated column at the original
    // method's initial oven temperature.
    QTest::mouseClick(child<FlatButton>("MTTRANStoFC"), Qt::LeftButton);
    EXPECT_EQ(text(FieldId::length5), "15.00");
    EXPECT_EQ(text(FieldId::tempset5), "40");
}

TEST_F(MainWindowTest, OutletButtonCommitsTheFieldBeingEditedFirst) {
    activate();
    QLineEdit* length1 = window->field(FieldId::Length1);
    length1->setFocus(Qt::MouseFocusReason);
    length1->selectAll();
    QTest::keyClicks(length1, QStringLiteral("20"));
    QTest::mouseClick(child<FlatButton>("atm1"), Qt::LeftButton);
    EXPECT_EQ(ms().column_length[1], 20.0);
    EXPECT_EQ(ms().outlet_pressure[1], ms().ambient_pressure[1]);
    EXPECT_EQ(text(FieldId::Length1), "20.00");
    EXPECT_EQ(child<FlatButton>("atm1")->colour(), gc::ui::colours::button_selected);
}

// Enter and leave need not pair up: a modal dialog opened while the pointer
// rests on a button sends a leave, and closing it two enters; a display
// while the pointer rests there repaints the button. Once the pointer has
// left, each outlet button shows the colour its records give.
TEST_F(MainWindowTest, OutletButtonShowsItsSelectionOnceThePointerLeaves) {
    using gc::ui::colours::button_hover;
    using gc::ui::colours::button_normal;
    using gc::ui::colours::button_selected;
    // A device of the test's own: the application's default pointer would
    // outlive the device registry at exit.
    const QPointingDevice mouse(QStringLiteral("test mouse"), 1, QInputDevice::DeviceType::Mouse,
                                QPointingDevice::PointerType::Generic, QInputDevice::Capability::Position, 1,
                                3);
    const auto enter = [&](FlatButton* b) {
        QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), &mouse);
        QCoreApplication::sendEvent(b, &e);
    };
    const auto leave = [](FlatButton* b) {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(b, &e);
    };

    // The first display: every outlet at vacuum.
    const std::pair<const char*, unsigned> buttons[] = {
        {"atm1", button_normal},   {"vac1", button_selected},  {"patm2", button_normal},
        {"vac2", button_selected}, {"Panel90", button_normal}, {"vac5", button_selected}};
    for (auto [name, colour] : buttons) {
        FlatButton* b = child<FlatButton>(name);
        enter(b);
        EXPECT_EQ(b->colour(), button_hover) << name;
        leave(b);  // the dialog opens
        enter(b);  // and closes
        enter(b);
        leave(b);
        EXPECT_EQ(b->colour(), colour) << name;
    }

    // The outlet goes from ambient pressure to vacuum while the pointer rests
    // on Vacuum.
    FlatButton* vac1 = child<FlatButton>("vac1");
    ms().outlet_pressure[1] = ms().ambient_pressure[1];
    window->get_mt();
    enter(vac1);
    ms().outlet_pressure[1] = 0;
    window->get_mt();
    leave(vac1);
    EXPECT_EQ(vac1->colour(), button_selected);
    EXPECT_EQ(child<FlatButton>("atm1")->colour(), button_normal);
}

TEST_F(MainWindowTest, DoubleClickMovesTheSetPointMarkerWithoutARun) {
    const std::string flow1 = text(FieldId::Flow1);
    QLineEdit* linear1 = window->field(FieldId::Linear1);
    QTest::mouseDClick(linear1, Qt::LeftButton);
    EXPECT_EQ(ms().setpoint_kind[1], 3);
    EXPECT_EQ(child<QLabel>("Ppointer1")->y(), linear1->y() + 1);
    EXPECT_FALSE(linear1->toolTip().isEmpty());
    EXPECT_TRUE(window->field(FieldId::Flow1)->toolTip().isEmpty());
    EXPECT_EQ(text(FieldId::Flow1), flow1);
}

TEST_F(MainWindowTest, ClickingTheCheckedRadioButtonChangesNothing) {
    activate();
    auto* ramps = child<QRadioButton>("RadioButton2");
    auto* isothermal = child<QRadioButton>("RadioButton1");
    // Two ramps: 40 °C, 8.5 °C/min to 330 °C, 10 °C/min to 350 °C.
    type_and_enter(FieldId::MaxLevel1, "2");
    type_and_enter(FieldId::ramp12, "10");
    type_and_enter(FieldId::temp13, "350");
    ASSERT_EQ(ms().oven_level_count[1], 3);
    QTest::mouseClick(ramps, Qt::LeftButton);
    EXPECT_TRUE(ramps->isChecked());
    EXPECT_EQ(ms().oven_level_count[1], 3);
    EXPECT_EQ(text(FieldId::ramp11), "8.5");
    EXPECT_EQ(text(FieldId::temp13), "350");

    // Isothermal for 5 min; a second click keeps the hold.
    QTest::mouseClick(isothermal, Qt::LeftButton);
    ASSERT_EQ(ms().oven_level_count[1], 1);
    type_and_enter(FieldId::hold11, "5");
    ASSERT_EQ(gc::records().oven_programs.oven_hold_time[1][1], 300.0);
    QTest::mouseClick(isothermal, Qt::LeftButton);
    EXPECT_EQ(gc::records().oven_programs.oven_hold_time[1][1], 300.0);
    EXPECT_EQ(text(FieldId::hold11), "5");

    // Back to Ramps: one ramp whose row waits for the user's values.
    QTest::mouseClick(ramps, Qt::LeftButton);
    EXPECT_FALSE(isothermal->isChecked());
    EXPECT_EQ(ms().oven_level_count[1], 2);
    EXPECT_EQ(text(FieldId::ramp11), "");
    EXPECT_EQ(text(FieldId::temp12), "");
    EXPECT_TRUE(window->field(FieldId::ramp11)->isEnabled());

    // The computed choices: a second click on Translate runs nothing.
    gc::records().colvar.mt_output_string = "-";
    QTest::mouseClick(child<QRadioButton>("Translate"), Qt::LeftButton);
    EXPECT_EQ(gc::records().colvar.mt_output_string, "-");
}

TEST_F(MainWindowTest, OpenedFileSetsTheProgramShapeAndTheSolveFor) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto save = [&](const char* name) {
        const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
        std::string error;
        EXPECT_TRUE(gc::save_method_file(path, &error)) << error;
        return QString::fromStdString(path);
    };

    // Three levels: Ramps, two ramps shown, every level in the grid.
    activate();
    type_and_enter(FieldId::MaxLevel1, "2");
    type_and_enter(FieldId::ramp12, "10");
    type_and_enter(FieldId::temp13, "350");
    const QString three_levels = save("three.mt");
    // Isothermal for 5 min.
    make_window();
    activate();
    QTest::mouseClick(child<QRadioButton>("RadioButton1"), Qt::LeftButton);
    type_and_enter(FieldId::hold11, "5");
    const QString isothermal = save("iso.mt");

    make_window();
    window->load_method_file(three_levels);
    EXPECT_EQ(ms().oven_level_count[1], 3);
    EXPECT_TRUE(child<QRadioButton>("RadioButton2")->isChecked());
    EXPECT_TRUE(child<QWidget>("pmaxlevel")->isVisibleTo(window.get()));
    EXPECT_EQ(text(FieldId::MaxLevel1), "2");
    EXPECT_EQ(text(FieldId::ramp12), "10");
    EXPECT_EQ(text(FieldId::temp13), "350");
    // Rows up to the level count are filled (the row after the program's
    // last level too, disabled); the rows beyond keep their text.
    EXPECT_FALSE(window->field(FieldId::ramp13)->isEnabled());
    EXPECT_EQ(text(FieldId::ramp14), "");
    EXPECT_FALSE(gc::window_state().file_loading);

    // Checking Isothermal from code while the file loads keeps its hold.
    window->load_method_file(isothermal);
    EXPECT_EQ(ms().oven_level_count[1], 1);
    EXPECT_EQ(gc::records().oven_programs.oven_hold_time[1][1], 300.0);
    EXPECT_TRUE(child<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_FALSE(child<QRadioButton>("RadioButton2")->isChecked());
    EXPECT_FALSE(child<QWidget>("pmaxlevel")->isVisibleTo(window.get()));
    EXPECT_FALSE(child<QLabel>("Label79")->isVisibleTo(window.get()));
    EXPECT_EQ(text(FieldId::hold11), "5");

    // A solve-for choice the window does not offer checks none of the four.
    QFile file(isothermal);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray content = file.readAll();
    file.close();
    ASSERT_TRUE(content.contains("SOL/TRANSLATE/"));
    content.replace("SOL/TRANSLATE/", "SOL/VANDEEMTER/");
    QFile other(dir.filePath(QStringLiteral("vdm.mt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(content);
    other.close();
    window->load_method_file(other.fileName());
    for (const char* name : {"Efficiency", "Speed", "Translate", "Custom"})
        EXPECT_FALSE(child<QRadioButton>(name)->isChecked()) << name;
}

TEST_F(MainWindowTest, CopiedPagesEndWhereThePanelsAreCut) {
    const QColor panel_colour = gc::ui::colour_number(gc::ui::colours::panel_background);
    // Flow calculator only: 358 x 572, the panel's first FCmain - 34 = 501 rows.
    window->print_or_copy(gc::ui::PageChoice::flow_calculator, false);
    QImage page = QGuiApplication::clipboard()->image();
    ASSERT_EQ(page.size(), QSize(358, 572));
    EXPECT_EQ(page.pixelColor(10, 500), panel_colour);
    EXPECT_EQ(page.pixelColor(10, 501), QColor(Qt::white));

    // Both panels: MTmain - 32 rows, as the method-translation page.
    const int mtmain = child<QWidget>("MTmain")->height();
    window->print_or_copy(gc::ui::PageChoice::both, false);
    page = QGuiApplication::clipboard()->image();
    EXPECT_EQ(page.size(), QSize(857, mtmain - 32));
    window->print_or_copy(gc::ui::PageChoice::method_translation, false);
    page = QGuiApplication::clipboard()->image();
    EXPECT_EQ(page.size(), QSize(464, mtmain - 32 + 54));
}

}  // namespace
