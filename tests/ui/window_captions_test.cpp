// Every caption of the main window fits its control with the fonts this
// machine has, and every figure shows its whole text at any value the engine
// gives: the text's width and height, measured with the control's own font,
// against the room the control gives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "engine/session/input_fields.h"
#include "engine/session/window_state.h"
#include "engine/state/records.h"
#include "tests/ui/qt_app.h"
#include "ui/glossary_window.h"
#include "ui/main_window.h"

namespace {

std::string describe(const QWidget* w, const QString& text) {
    const QFontInfo info(w->font());
    return (w->objectName().isEmpty() ? std::string(w->metaObject()->className())
                                      : w->objectName().toStdString()) +
           " \"" + text.toStdString() + "\" in " + info.family().toStdString() + " " +
           std::to_string(info.pixelSize()) + " px";
}

// Room of a label: its contents less margins and indent, each line of the
// text measured on its own.
void expect_label_fits(const QLabel* l, std::vector<std::string>* misfits) {
    const QString text = l->text();
    if (text.isEmpty() || l->textFormat() == Qt::RichText || l->wordWrap()) return;
    const QFontMetrics fm(l->font());
    const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const int indent = std::max(l->indent(), 0);
    const QStringList lines = text.split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, fm.horizontalAdvance(line));
    const int high = fm.height() * static_cast<int>(lines.size());
    if (widest > room.width() - indent || high > room.height())
        misfits->push_back(describe(l, text) + ": text " + std::to_string(widest) + " x " +
                           std::to_string(high) + ", room " + std::to_string(room.width() - indent) + " x " +
                           std::to_string(room.height()));
}

// The text of a radio button is painted right of its indicator.
void expect_radio_fits(const QRadioButton* r, std::vector<std::string>* misfits) {
    QStyleOptionButton option;
    option.initFrom(r);
    option.text = r->text();
    const QRect room = r->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, r);
    const QFontMetrics fm(r->font());
    const int need = fm.horizontalAdvance(r->text());
    if (need > room.width() || fm.height() > room.height())
        misfits->push_back(describe(r, r->text()) + ": text " + std::to_string(need) + ", room " +
                           std::to_string(room.width()));
}

// A list shows its current entry beside the drop-down arrow: every entry
// must fit there.
void expect_list_fits(QComboBox* c, std::vector<std::string>* misfits) {
    QStyleOptionComboBox option;
    option.initFrom(c);
    option.editable = false;
    const QRect field =
        c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
    const QFontMetrics fm(c->font());
    for (int i = 0; i < c->count(); ++i) {
        const int need = fm.horizontalAdvance(c->itemText(i));
        if (need > field.width())
            misfits->push_back(describe(c, c->itemText(i)) + ": text " + std::to_string(need) + ", room " +
                               std::to_string(field.width()));
    }
}

// A line edit scrolls a text wider than its room, and a right-aligned figure
// then loses its leading digits: as painted, the first text position lies
// at the left edge of the contents and the last at the right edge.
void expect_edit_shows_all(QLineEdit* e, std::vector<std::string>* misfits) {
    const QString text = e->text();
    if (text.isEmpty() || !e->isVisibleTo(e->window())) return;
    const QRect contents = e->contentsRect();
    const int left = e->cursorPositionAt(QPoint(contents.left() + 1, contents.center().y()));
    const int right = e->cursorPositionAt(QPoint(contents.right() - 1, contents.center().y()));
    if (left != 0 || right != text.size())
        misfits->push_back(describe(e, text) + ": shows positions " + std::to_string(left) + " to " +
                           std::to_string(right) + " of " + std::to_string(text.size()));
}

// A set-point marker, an arrow drawn over the left end of its field, hides
// whatever of the field's text lies under it: in the columns where the
// arrow's picture has paint, the field as painted holds nothing but its
// background (rows at the field's edge left out, for its frame).
void expect_clear_of_markers(QWidget* window, QLineEdit* e, std::vector<std::string>* misfits) {
    static constexpr const char* markers[] = {"Ppointer1",  "pfpointer2", "pLpointer2", "pdpointeR2",
                                              "pIpointer2", "Plengthp2",  "ppointer5"};
    if (e->text().isEmpty() || !e->isVisibleTo(window)) return;
    for (const char* name : markers) {
        const auto* m = window->findChild<QLabel*>(QString::fromLatin1(name));
        if (m == nullptr || !m->isVisibleTo(window)) continue;
        const QPoint at = e->mapFrom(window, m->mapTo(window, QPoint(0, 0)));
        if (!QRect(at, m->size()).intersects(e->rect())) continue;
        const QImage arrow = m->pixmap().toImage();
        int first = arrow.width(), last = -1;
        for (int x = 0; x < arrow.width(); ++x)
            for (int y = 0; y < arrow.height(); ++y)
                if (arrow.pixelColor(x, y).alpha() > 0) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        const QImage face = e->grab().toImage();
        const QRgb background = e->palette().color(QPalette::Base).rgb();
        int ink = -1;
        for (int x = std::max(0, at.x() + first); x <= std::min(face.width() - 1, at.x() + last); ++x)
            for (int y = 3; y < face.height() - 3; ++y)
                if (ink < 0 && face.pixel(x, y) != background) ink = x;
        if (ink >= 0)
            misfits->push_back(describe(e, e->text()) + ": text at x " + std::to_string(ink) + " under " +
                               name + ", painted from x " + std::to_string(at.x() + first) + " to " +
                               std::to_string(at.x() + last));
    }
}

std::vector<std::string> misfits_of(QWidget* window) {
    std::vector<std::string> misfits;
    window->grab();  // a line edit places its text when it paints
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        expect_edit_shows_all(e, &misfits);
        expect_clear_of_markers(window, e, &misfits);
    }
    for (QLabel* l : window->findChildren<QLabel*>()) expect_label_fits(l, &misfits);
    for (QRadioButton* r : window->findChildren<QRadioButton*>()) expect_radio_fits(r, &misfits);
    for (QComboBox* c : window->findChildren<QComboBox*>()) expect_list_fits(c, &misfits);
    return misfits;
}

// The main window over freshly created records.
std::unique_ptr<gc::ui::MainWindow> fresh_main_window() {
    gc::test::qt_app();
    gc::recreate_engine_records();
    gc::window_state() = gc::WindowState{};
    return std::make_unique<gc::ui::MainWindow>();
}

TEST(WindowCaptions, EveryCaptionFitsItsControl) {
    auto window = fresh_main_window();
    // Each pressure unit in turn: the unit captions change their text.
    for (int unit = 0; unit <= 3; ++unit) {
        gc::records().main_state.pressure_unit_mt = unit;
        gc::records().main_state.pressure_unit_fc = unit;
        window->reset_screen();
        for (const std::string& m : misfits_of(window.get())) ADD_FAILURE() << "unit " << unit << ": " << m;
    }
    gc::ui::GlossaryWindow glossary;
    for (const std::string& m : misfits_of(&glossary)) ADD_FAILURE() << "glossary: " << m;
}

// Values at the ends of what the engine gives, each shown in every figure of
// both panels, the translated column read-only and editable.
TEST(WindowCaptions, EveryFigureShowsItsWholeTextAtExtremeValues) {
    auto window = fresh_main_window();
    gc::MainState& ms = gc::records().main_state;
    gc::OvenPrograms& op = gc::records().oven_programs;
    struct Column {
        double length, diameter, film, flow, velocity, holdup, inlet_kpa, outlet_kpa;
    };
    struct Case {
        const char* name;
        Column column;
        double liner_flow, split_low, split_high, optimum_low, optimum_high;
        double injector, liner_volume, flow_temperature;
        double run1, run2;  // s
        double temperature2, hold2, rate2;
    };
    // Flows, velocities and pressures as the flow calculator gives them for
    // a 0.5 mm column of 10 m bore at the highest inlet pressure; holdup and
    // splitless times for a 100 km column of 0.1 µm bore at the lowest.
    // clang-format off
    const Case cases[] = {
        {"huge",
         {100000, 10000, 0.00001, 2.49410658723204E29, 8.0148722796585E18, 2.52726072756413E17,
          2.2563062318658E8, 333001},
         1.44391607307587E25, 1.15752542963472E18, 1.54336723951296E18, 70000, 100000, 1000, 1000, 1000,
         7.5e8, 1.0e-3, 1000, 6.0e11, 9.87654321e12},
        {"tiny",
         {0.0005, 0.0001, 0.049, 1.0E-7, 6.59475553309082E-13, 1.03973376525077E-22, -101.324999, 0},
         1.2958678587937E-15, 0, 0.1, 0.001, 0.002, -200, 0.001, -250, 0, 0, -250, 0.00001, 0.0001},
        {"below ambient",
         {0.1234567, 0.123456789012345, 60.49, 1.0E-7, 4.93940990545085E-12, 3.37422222202581E16,
          -232999.9, 0.001},
         0.0576576271152879, 26015.6, 34687.6, 0, 0, -199.5, 999.99, -249.5, 7.5e8, 0, -249.999,
         123456.789, 0.000123456789},
    };
    // clang-format on
    for (const Case& c : cases) {
        for (const long slot : {1L, 2L, 5L}) {
            ms.column_length[slot] = c.column.length;
            ms.inner_diameter[slot] = c.column.diameter;
            ms.film_thickness[slot] = c.column.film;
            ms.column_flow[slot] = c.column.flow;
            ms.average_velocity[slot] = c.column.velocity;
            ms.holdup_time[slot] = c.column.holdup;
            ms.inlet_pressure_gauge[slot] = c.column.inlet_kpa;
            ms.outlet_pressure[slot] = c.column.outlet_kpa;
        }
        ms.liner_flow[5] = c.liner_flow;
        ms.splitless_time_range[5][0] = c.split_low;
        ms.splitless_time_range[5][1] = c.split_high;
        ms.optimum_flow_range[5][0] = c.optimum_low;
        ms.optimum_flow_range[5][1] = c.optimum_high;
        ms.injector_temperature[5] = c.injector;
        ms.liner_volume[5] = c.liner_volume;
        ms.flow_temperature[5] = c.flow_temperature;
        ms.run_time[1] = c.run1;
        ms.run_time[2] = c.run2;
        for (int k = 1; k <= 5; ++k) {
            op.oven_temperature[2][k] = c.temperature2;
            op.oven_hold_time[2][k] = c.hold2;
            op.oven_ramp_rate[2][k] = c.rate2;
        }
        for (const int custom : {0, 1}) {
            ms.solve_custom = custom;
            // The set point, and with it the arrow, on each quantity in turn.
            for (const int kind : {1, 2, 3, 4}) {
                for (const long slot : {1L, 2L, 5L}) ms.setpoint_kind[slot] = kind;
                for (const int unit : {0, 1, 3}) {
                    ms.pressure_unit_mt = unit;
                    ms.pressure_unit_fc = unit;
                    window->reset_screen();
                    for (const std::string& m : misfits_of(window.get()))
                        ADD_FAILURE() << c.name << ", custom " << custom << ", set point " << kind
                                      << ", unit " << unit << ": " << m;
                }
            }
        }
    }
}

// Long figures of set-point fields as a user gets them, whole right of the
// arrow; moved off a field, the arrow gives its room back.
TEST(WindowCaptions, SetPointFigureStaysWholeBesideItsArrow) {
    using gc::FieldId;
    std::unique_ptr<gc::ui::MainWindow> window;
    // A value typed into a field and the field left, as the window's exit handler does.
    const auto commit = [&](FieldId id, const char* text) {
        gc::enter_field(id, window->field(id)->text().toStdString());
        ASSERT_TRUE(gc::commit_field(id, text).accepted) << text;
        window->reset_screen();
    };
    const auto shown = [&](FieldId id) { return window->field(id)->text().toStdString(); };

    // A translated bore far wider than the original's 0.25 mm: the translated
    // flow grows with it, beside column 2's arrow.
    const std::pair<const char*, const char*> bores[] = {
        {"100", "4000.00"}, {"1000", "40000.00"}, {"10000", "400000.00"}};
    for (auto [bore, flow2] : bores) {
        window = fresh_main_window();
        commit(FieldId::Diameter2, bore);
        commit(FieldId::Flow1, "10");
        EXPECT_EQ(shown(FieldId::FLow2), flow2);
        for (const std::string& m : misfits_of(window.get())) ADD_FAILURE() << "bore " << bore << ": " << m;
    }

    // The inlet pressure of a 100 km column of 0.1 µm bore made the set point.
    window = fresh_main_window();
    commit(FieldId::Length1, "100000");
    commit(FieldId::Film1, "0.01");
    commit(FieldId::Diameter1, "0.0001");
    commit(FieldId::length5, "100000");
    commit(FieldId::Film5, "0");
    commit(FieldId::Diameter5, "0.0001");
    QLineEdit* inlet1 = window->field(FieldId::Inlet1);
    QTest::mouseDClick(inlet1, Qt::LeftButton);
    QTest::mouseDClick(window->field(FieldId::Inlet5), Qt::LeftButton);
    EXPECT_EQ(shown(FieldId::Inlet1), "14666430211.74");
    EXPECT_EQ(shown(FieldId::Inlet5), "9386515330.22");
    for (const std::string& m : misfits_of(window.get())) ADD_FAILURE() << "inlet set point: " << m;

    const int beside_arrow = QFontMetrics(inlet1->font()).horizontalAdvance(inlet1->text());
    QTest::mouseDClick(window->field(FieldId::Flow1), Qt::LeftButton);
    EXPECT_EQ(shown(FieldId::Inlet1), "14666430211.74");
    EXPECT_GT(QFontMetrics(inlet1->font()).horizontalAdvance(inlet1->text()), beside_arrow);
    for (const std::string& m : misfits_of(window.get())) ADD_FAILURE() << "flow set point: " << m;
}

// A ramp of 1E-300 °C/min runs for 2.9E302 min: in two decimals that is a
// text of 306 characters, which no font size fits into a field. From 1E15 on
// a figure shows the exponent form of the method strings instead, legible.
TEST(WindowCaptions, FigureOfHundredsOfDigitsShowsItsExponentForm) {
    auto window = fresh_main_window();
    gc::records().oven_programs.oven_ramp_rate[1][1] = 1e-300;
    window->get_mt();
    const auto* run1 = window->findChild<QLineEdit*>(QStringLiteral("Runtime1"));
    const auto* speed = window->findChild<QLineEdit*>(QStringLiteral("Speed2"));
    ASSERT_NE(run1, nullptr);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(run1->text().toStdString(), "2.9E302");
    EXPECT_NE(speed->text().indexOf(QStringLiteral("E294")), -1) << speed->text().toStdString();
    for (const std::string& m : misfits_of(window.get())) ADD_FAILURE() << m;
    for (const QLineEdit* e : {run1, speed})
        EXPECT_GE(QFontInfo(e->font()).pixelSize(), 8) << describe(e, e->text());

    // Just below 1E15 the figure keeps its two decimals.
    gc::records().main_state.run_time[1] = 9e14 * 60;
    window->reset_screen();
    EXPECT_EQ(run1->text().toStdString(), "900000000000000.00");
}

// The flow calculator's splitless valve time at a liner volume of 100 mL and
// an outlet flow of 0.001 mL/min, whole in its field; back at the usual
// values every figure has its designed font again.
TEST(WindowCaptions, NarrowedFigureWidensAgainForAShortValue) {
    auto window = fresh_main_window();
    gc::MainState& ms = gc::records().main_state;
    auto* purge = window->findChild<QLineEdit*>(QStringLiteral("Purgetime"));
    ASSERT_NE(purge, nullptr);
    const QFont designed = purge->font();
    const double liner = ms.liner_volume[5];
    const double flow = ms.column_flow[5];

    ms.liner_volume[5] = 100;
    ms.column_flow[5] = 0.001;
    ms.setpoint_kind[5] = 2;
    window->get_fc();
    EXPECT_EQ(purge->text().toStdString(), "4018.6  to  5358.2");
    EXPECT_NE(purge->font(), designed);
    for (const std::string& m : misfits_of(window.get())) ADD_FAILURE() << m;

    ms.liner_volume[5] = liner;
    ms.column_flow[5] = flow;
    window->get_fc();
    EXPECT_EQ(purge->text().toStdString(), "1.1  to  1.5");
    for (QLineEdit* e : window->findChildren<QLineEdit*>())
        EXPECT_EQ(e->font(), designed) << e->objectName().toStdString();
}

}  // namespace
