// The main window, headless, along the user's paths that end in the records
// or a saved file: text typed without Enter and then a control, the save
// dialog, a double click on a set point, passing through a rounded field, an
// error code left from before, and the window's placement and frame.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/session/method_files.h"
#include "engine/state/numerics.h"
#include "engine/state/records.h"
#include "engine/strings/number_text.h"
#include "tests/ui/main_window_fixture.h"

namespace {

using gc::FieldId;
using gc::ui::FlatButton;
using gc::ui::MainWindow;

class MainWindowEdits : public gc::test::MainWindowFixture {
   public:
    gc::Colvar& cv() { return gc::records().colvar; }

    // Presses and releases the left button on `w`, as a click does.
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

    // Picks entry `index` of a list that is dropped down, with the keys of
    // the open list (keys never reach the list while it is closed).
    static void pick_from_open_list(QComboBox* list, int index) {
        QAbstractItemView* view = list->view();
        ASSERT_TRUE(view->isVisible()) << list->objectName().toStdString();
        QTest::keyClick(view, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        EXPECT_FALSE(view->isVisible());
    }

    // Runs `act` on the next modal window of type W once it is shown (inside
    // the modal loop that the caller starts next).
    template <typename W>
    static void when_shown(std::function<void(W*)> act) {
        auto* timer = new QTimer;
        auto tries = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
            auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
            if (w == nullptr && ++*tries < 1000) return;
            timer->stop();
            timer->deleteLater();
            if (w == nullptr) {
                ADD_FAILURE() << "no " << W::staticMetaObject.className() << " appeared";
                // Close what is open, so the test ends instead of waiting.
                while (QWidget* open = QApplication::activeModalWidget()) open->close();
                return;
            }
            act(w);
        });
        timer->start(20);
    }

    // Types `name` into the save dialog and accepts it; `answer` is clicked
    // in the question about replacing a file, when one is asked (`asked`
    // receives its text).
    static void save_as(QFileDialog* dialog, const char* name, QMessageBox::StandardButton answer,
                        std::string* asked) {
        EXPECT_EQ(dialog->defaultSuffix().toStdString(), "mt");
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        // The dialog selects the last file saved once its folder has loaded,
        // in the background, and that selection rewrites the name: the name
        // is typed after it, as a user would, or a slow load replaces it.
        if (auto* model = dialog->findChild<QFileSystemModel*>()) {
            const QModelIndex folder = model->index(dialog->directory().absolutePath());
            // An empty folder shows no row: the wait ends at its limit and the
            // name is typed all the same.
            static_cast<void>(QTest::qWaitFor([&] { return model->rowCount(folder) > 0; }, 10000));
            QTest::qWait(50);
        }
        edit->setText(QString::fromLatin1(name));
        if (asked != nullptr) {
            when_shown<QMessageBox>([answer, asked](QMessageBox* box) {
                *asked = box->text().toStdString();
                box->button(answer)->click();
            });
        }
        // The dialog's own accept, as its Save button runs it (the button's
        // enabled state follows the folder view, which fills in the background).
        QMetaObject::invokeMethod(dialog, "accept");
        if (dialog->isVisible()) dialog->reject();  // the question was answered No
    }

    static std::vector<std::string> lines_of(const QString& path) {
        std::string error;
        const auto lines = gc::read_method_file(path.toStdString(), &error);
        EXPECT_TRUE(lines) << error;
        return lines ? *lines : std::vector<std::string>{};
    }
};

TEST_F(MainWindowEdits, TypedTextIsCommittedBeforeEachKindOfControl) {
    struct Case {
        const char* what;
        FieldId field;
        const char* typed;
        std::function<void(MainWindowEdits&)> use_control;
        std::function<void(MainWindowEdits&)> check;
    };
    const Case cases[] = {
        {"transfer into the flow calculator", FieldId::Length1, "25",
         [](auto& t) { click(t.template child<FlatButton>("MTORGtoFC")); },
         [](auto& t) {
             EXPECT_EQ(t.ms().column_length[1], 25.0);
             EXPECT_EQ(t.ms().column_length[5], 25.0);
             EXPECT_EQ(t.text(FieldId::length5), "25.00");
         }},
        {"transfer into the original column", FieldId::length5, "40",
         [](auto& t) { click(t.template child<FlatButton>("Panel79")); },
         [](auto& t) {
             EXPECT_EQ(t.ms().column_length[1], 40.0);
             EXPECT_EQ(t.text(FieldId::Length1), "40.00");
         }},
        {"length arrow", FieldId::length5, "20",
         [](auto& t) { click(t.template child<QLabel>("fc_len_up")); },
         [](auto& t) {
             EXPECT_EQ(t.ms().column_length[5], static_cast<double>(20.0L + 0.1L));
             EXPECT_EQ(t.text(FieldId::length5), "20.10");
         }},
        {"pressure-unit selector", FieldId::Length1, "20",
         [](auto& t) {
             click(t.template child<QLabel>("Image2"));
             pick_from_open_list(t.template child<QComboBox>("Combogasmt1"), 2);
         },
         [](auto& t) {
             EXPECT_EQ(t.ms().column_length[1], 20.0);
             EXPECT_EQ(t.ms().pressure_unit_mt, 2);
             EXPECT_EQ(t.template child<QLabel>("unitsinletmt")->text().toStdString(), "bar");
         }},
        {"typed pressure, then another unit", FieldId::Inlet5, "20",
         [](auto& t) {
             click(t.template child<QLabel>("Image3"));
             pick_from_open_list(t.template child<QComboBox>("combogasfc1"), 1);
         },
         [](auto& t) {
             // 20 psi taken in psi, then shown in kPa.
             EXPECT_EQ(t.ms().pressure_unit_fc, 1);
             EXPECT_EQ(t.ms().setpoint_kind[5], 1);
             EXPECT_NEAR(t.ms().inlet_pressure_gauge[5], 20.0 / 0.14503773773030923, 1e-6);
             EXPECT_EQ(t.text(FieldId::Inlet5), "137.90");
         }},
        {"gas list", FieldId::Length2, "12",
         [](auto& t) {
             click(t.template child<QComboBox>("ComboGas2"));
             pick_from_open_list(t.template child<QComboBox>("ComboGas2"), 1);
         },
         [](auto& t) {
             EXPECT_EQ(t.ms().column_length[2], 12.0);
             EXPECT_EQ(t.ms().carrier_gas[2], 2);
         }},
        {"radio button", FieldId::Length1, "22",
         [](auto& t) { click(t.template child<QRadioButton>("Custom")); },
         [](auto& t) {
             EXPECT_EQ(t.ms().column_length[1], 22.0);
             EXPECT_EQ(t.ms().solve_custom, 1);
         }},
        {"outlet button", FieldId::Length2, "14",
         [](auto& t) { click(t.template child<FlatButton>("patm2")); },
         [](auto& t) {
             EXPECT_EQ(t.ms().column_length[2], 14.0);
             EXPECT_EQ(t.ms().outlet_pressure[2], t.ms().ambient_pressure[1]);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_window();
        activate();
        type_without_enter(c.field, c.typed);
        c.use_control(*this);
        c.check(*this);
        EXPECT_FALSE(window->flashing(window->field(c.field)));
    }
}

TEST_F(MainWindowEdits, RefusedTextStopsTheControl) {
    struct Case {
        const char* what;
        FieldId field;
        const char* control;
        std::function<void(MainWindowEdits&)> check;
    };
    const Case cases[] = {
        {"transfer", FieldId::Length1, "MTORGtoFC",
         [](auto& t) { EXPECT_EQ(t.ms().column_length[5], 30.0); }},
        {"length arrow", FieldId::length5, "fc_len_up",
         [](auto& t) { EXPECT_EQ(t.ms().column_length[5], 30.0); }},
        {"unit selector", FieldId::Length1, "Image2",
         [](auto& t) { EXPECT_FALSE(t.template child<QComboBox>("Combogasmt1")->view()->isVisible()); }},
        {"radio button", FieldId::Length1, "Custom",
         [](auto& t) {
             EXPECT_EQ(t.ms().solve_custom, 0);
             EXPECT_TRUE(t.template child<QRadioButton>("Translate")->isChecked());
         }},
        {"outlet button", FieldId::Length2, "patm2",
         [](auto& t) { EXPECT_EQ(t.ms().outlet_pressure[2], 0.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_window();
        activate();
        const std::string mt_in = cv().mt_input_string, fc_in = cv().fc_input_string;
        type_without_enter(c.field, "0.0004");  // below the shortest column
        click(child<QWidget>(c.control));
        EXPECT_TRUE(window->flashing(window->field(c.field)));
        EXPECT_EQ(text(c.field), "ERR");
        c.check(*this);
        EXPECT_EQ(cv().mt_input_string, mt_in);
        EXPECT_EQ(cv().fc_input_string, fc_in);
    }
    // Once the old text is back, the control acts again.
    QTest::qWait(MainWindow::error_flash_ms + 150);
    click(child<FlatButton>("patm2"));
    EXPECT_EQ(ms().outlet_pressure[2], ms().ambient_pressure[1]);
}

TEST_F(MainWindowEdits, SaveDialogAddsTheSuffixSoItsQuestionCoversTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString run1 = dir.filePath(QStringLiteral("run1.mt"));
    {
        QFile old(run1);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older method\r\n");
    }
    cv().last_file_name = dir.filePath(QStringLiteral("first.mt")).toStdString();
    activate();

    // "run1" while run1.mt exists: the dialog asks about run1.mt; No keeps it.
    type_without_enter(FieldId::Length1, "24");
    std::string asked;
    when_shown<QFileDialog>([&](QFileDialog* d) { save_as(d, "run1", QMessageBox::No, &asked); });
    click(child<QToolButton>("SaveBtn"));
    EXPECT_NE(asked.find("run1.mt"), std::string::npos) << asked;
    EXPECT_EQ(lines_of(run1), std::vector<std::string>{"an older method"});
    EXPECT_EQ(ms().column_length[1], 24.0);  // the press committed the typed length

    // Yes replaces it with the four lines, the typed length in line 1.
    asked.clear();
    when_shown<QFileDialog>([&](QFileDialog* d) { save_as(d, "run1", QMessageBox::Yes, &asked); });
    click(child<QToolButton>("SaveBtn"));
    EXPECT_NE(asked.find("run1.mt"), std::string::npos) << asked;
    const std::vector<std::string> lines = lines_of(run1);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], cv().mt_input_string);
    EXPECT_NE(lines[0].find("/LE/24/"), std::string::npos) << lines[0];
    EXPECT_EQ(cv().last_file_name, run1.toStdString());

    // A typed "run2.mt" is kept as it is; a new name asks nothing.
    when_shown<QFileDialog>([&](QFileDialog* d) { save_as(d, "run2.mt", QMessageBox::No, nullptr); });
    click(child<QToolButton>("SaveBtn"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("run2.mt"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("run2.mt.mt"))));

    // "run1.MT" still becomes run1.MT.mt, and replacing that one is asked too;
    // Enter answers No.
    when_shown<QFileDialog>([&](QFileDialog* d) { save_as(d, "run1.MT", QMessageBox::No, nullptr); });
    click(child<QToolButton>("SaveBtn"));
    const QString upper = dir.filePath(QStringLiteral("run1.MT.mt"));
    ASSERT_TRUE(QFile::exists(upper));
    QFile::resize(upper, 0);
    asked.clear();
    when_shown<QFileDialog>([&](QFileDialog* d) {
        when_shown<QMessageBox>([&](QMessageBox* box) {
            asked = box->text().toStdString();
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
            QTest::keyClick(box, Qt::Key_Return);
            if (box->isVisible()) box->button(QMessageBox::No)->click();
        });
        save_as(d, "run1.MT", QMessageBox::No, nullptr);
    });
    click(child<QToolButton>("SaveBtn"));
    EXPECT_NE(asked.find("run1.MT.mt"), std::string::npos) << asked;
    EXPECT_EQ(QFileInfo(upper).size(), 0);
}

TEST_F(MainWindowEdits, SavedMethodKeepsTheSetPointOfADoubleClick) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("velocity.mt"));
    const std::string velocity = gc::general_number_text(ms().average_velocity[1]);
    QTest::mouseDClick(window->field(FieldId::Linear1), Qt::LeftButton);
    ASSERT_EQ(ms().setpoint_kind[1], 3);
    ASSERT_TRUE(gc::save_method_file(path.toStdString(), nullptr));
    const std::vector<std::string> lines = lines_of(path);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("MT/SC/COL/1/"), std::string::npos);
    EXPECT_NE(lines[0].find("/SETPOINTS/LV/" + velocity + "/SETPOINTS_END/TEMP_PROG/"), std::string::npos)
        << lines[0];

    // Reopened, the marker is on the average velocity again.
    make_window();
    window->load_method_file(path);
    EXPECT_EQ(ms().setpoint_kind[1], 3);
    EXPECT_EQ(child<QLabel>("Ppointer1")->y(), window->field(FieldId::Linear1)->y() + 1);
}

TEST_F(MainWindowEdits, DoubleClickAfterAnOpenLeavesTheFlowCalculatorLine) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("default.mt"));
    ASSERT_TRUE(gc::save_method_file(path.toStdString(), nullptr));
    window->load_method_file(path);
    const std::string fc_out = cv().fc_output_string, mt_out = cv().mt_output_string;

    QTest::mouseDClick(window->field(FieldId::Dead1), Qt::LeftButton);
    EXPECT_EQ(ms().setpoint_kind[1], 4);
    EXPECT_EQ(cv().fc_output_string, fc_out);
    EXPECT_EQ(cv().mt_output_string, mt_out);
    ASSERT_TRUE(gc::save_method_file(path.toStdString(), nullptr));
    const std::vector<std::string> lines = lines_of(path);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], fc_out);
    EXPECT_EQ(lines[3].rfind("FC/SC/COL/5/", 0), 0u) << lines[3];
    EXPECT_NE(lines[0].find("/SETPOINTS/DT/"), std::string::npos) << lines[0];
}

TEST_F(MainWindowEdits, TabThroughARoundedFieldKeepsTheExactValue) {
    activate();
    type_and_enter(FieldId::Length1, "30.125");
    ASSERT_EQ(text(FieldId::Length1), "30.13");
    ASSERT_EQ(ms().column_length[1], 30.125);

    // Back into the field and out with Tab, typing nothing.
    QLineEdit* length1 = window->field(FieldId::Length1);
    length1->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(length1, Qt::Key_Tab);
    EXPECT_EQ(ms().column_length[1], 30.125);
    EXPECT_NE(cv().mt_input_string.find("/LE/30.125/"), std::string::npos);

    // The next recompute, of another field, computes with 30.125 m.
    const std::string before = cv().mt_output_string;
    type_and_enter(FieldId::Film1, "0.5");
    EXPECT_EQ(ms().column_length[1], 30.125);
    EXPECT_NE(cv().mt_input_string.find("/LE/30.125/DI/0.25/FI/0.5/"), std::string::npos)
        << cv().mt_input_string;
    EXPECT_NE(cv().mt_output_string, before);
}

TEST_F(MainWindowEdits, ErrorLeftFromBeforeNeverBecomesTheSavedFlowCalculatorLine) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    activate();
    ms().error_code = 333;
    type_and_enter(FieldId::length5, "25");
    EXPECT_EQ(cv().fc_input_string.rfind("FC/SC/COL/5/", 0), 0u) << cv().fc_input_string;
    const QString path = dir.filePath(QStringLiteral("fc.mt"));
    ASSERT_TRUE(gc::save_method_file(path.toStdString(), nullptr));
    const std::vector<std::string> lines = lines_of(path);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], cv().fc_input_string);
    EXPECT_NE(lines[2].find("/LE/25/"), std::string::npos) << lines[2];
}

TEST_F(MainWindowEdits, PlacedOnceAndOffersNoMaximizeButton) {
    activate();
    window->move(200, 150);
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(window->pos(), QPoint(200, 150));
    window->hide();
    window->show();
    EXPECT_EQ(window->pos(), QPoint(200, 150));

    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
}

}  // namespace
