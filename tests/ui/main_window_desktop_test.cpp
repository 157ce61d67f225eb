// The main window as a desktop window, headless: the pages that print and
// copy take, the unit selector's arrow, the messages about opened files, and
// the footer.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "engine/session/method_files.h"
#include "engine/session/window_state.h"
#include "engine/state/records.h"
#include "tests/ui/qt_app.h"
#include "ui/flat_controls.h"
#include "ui/main_window.h"
#include "ui/maker_footer.h"
#include "ui/window_pictures.h"

namespace {

using gc::ui::FlatButton;
using gc::ui::MainWindow;

// Runs `act` and answers the message box it shows; returns the box's text,
// empty when none was shown.
QString message_shown_by(const std::function<void()>& act) {
    QString text;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            box->accept();
            poll.stop();
        }
    });
    poll.start();
    act();
    return text;
}

// No byte of the text is a control character but the line breaks, and no
// broken byte was replaced on its way into the message.
void expect_printable(const QString& text) {
    for (QChar c : text) {
        EXPECT_TRUE(c == QLatin1Char('\n') || (c.unicode() >= 0x20 && c.unicode() != 0x7F))
            << "U+" << std::hex << static_cast<unsigned>(c.unicode()) << " in " << text.toStdString();
        EXPECT_NE(c, QChar(QChar::ReplacementCharacter)) << text.toStdString();
    }
}

class DesktopWindow : public ::testing::Test {
   protected:
    void SetUp() override {
        gc::test::qt_app();
        gc::recreate_engine_records();
        gc::window_state() = gc::WindowState{};
        window = std::make_unique<MainWindow>();
    }
    template <typename W>
    W* child(const char* name) const {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    std::unique_ptr<MainWindow> window;
};

TEST_F(DesktopWindow, BothPanelsPageCutsAboveTheFlowCalculatorTransferButtons) {
    const QColor panel_colour = gc::ui::colour_number(gc::ui::colours::panel_background);
    window->print_or_copy(gc::ui::PageChoice::both, false);
    const QImage page = QGuiApplication::clipboard()->image();
    ASSERT_EQ(page.size(), QSize(857, child<QWidget>("MTmain")->height() - 32));
    const int fc_left = 464 + 37;
    // The last row shown is the one the flow-calculator page ends with.
    EXPECT_EQ(page.pixelColor(fc_left + 10, 500), panel_colour);
    for (const char* name : {"MTORGtoFC", "MTTRANStoFC"}) {
        const QRect button = child<FlatButton>(name)->geometry();
        for (int y = button.top(); y <= button.bottom(); ++y)
            for (int x = button.left(); x <= button.right(); x += 4)
                ASSERT_EQ(page.pixelColor(fc_left + x, y), QColor(Qt::white))
                    << name << " at " << x << ", " << y;
    }
}

// The arrow drops the list down; the list then takes the mouse, so the
// arrow never sees the mouse go up. Whether a unit is chosen or the list is
// closed without one, the arrow shows its normal picture afterwards.
TEST_F(DesktopWindow, UnitArrowShowsItsNormalPictureWhenTheListCloses) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QImage normal = gc::ui::selector_arrow(gc::ui::ArrowState::normal).toImage();
    const QImage pressed = gc::ui::selector_arrow(gc::ui::ArrowState::pressed).toImage();
    struct Case {
        const char* arrow;
        const char* list;
        int key;  // Return chooses the entry below the current one; Escape closes
        int gc::MainState::*unit;
        int unit_after;
    };
    const Case cases[] = {{"Image2", "Combogasmt1", Qt::Key_Return, &gc::MainState::pressure_unit_mt, 1},
                          {"Image3", "combogasfc1", Qt::Key_Return, &gc::MainState::pressure_unit_fc, 1},
                          {"Image2", "Combogasmt1", Qt::Key_Escape, &gc::MainState::pressure_unit_mt, 1}};
    for (const Case& c : cases) {
        auto* arrow = child<QLabel>(c.arrow);
        auto* list = child<QComboBox>(c.list);
        QTest::mousePress(arrow, Qt::LeftButton);
        ASSERT_TRUE(list->view()->isVisible()) << c.arrow;
        EXPECT_EQ(arrow->pixmap().toImage(), pressed) << c.arrow;
        if (c.key == Qt::Key_Return) QTest::keyClick(list->view(), Qt::Key_Down);
        QTest::keyClick(list->view(), static_cast<Qt::Key>(c.key));
        EXPECT_FALSE(list->view()->isVisible()) << c.arrow;
        EXPECT_EQ(gc::records().main_state.*c.unit, c.unit_after) << c.arrow;
        EXPECT_EQ(arrow->pixmap().toImage(), normal) << c.arrow << " after key " << c.key;
    }
}

// The unit lists lie wholly under their caption and arrow: no edge of them
// shows, and no point of them takes a click.
TEST_F(DesktopWindow, HiddenUnitListsAreWhollyCovered) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    for (const char* name : {"Combogasmt1", "combogasfc1"}) {
        auto* list = child<QComboBox>(name);
        QWidget* panel = list->parentWidget();
        const QRect r = list->geometry();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ASSERT_NE(panel->childAt(x, y), list) << name << " shows at " << x << ", " << y;
    }
}

// A binary file is named as such and opens nothing: the records and the
// name the next save starts with stay as they were.
TEST_F(DesktopWindow, BinaryFileIsNotAMethodFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("program.mt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The start of an executable: NUL bytes, a line break, an escape sequence.
    static constexpr char bytes[] =
        "\x7f"
        "ELF\x02\x01\x01\0\0\0\r\n\x03\0>\0\x01\0\xd0\xa1\x1b[2J";
    file.write(bytes, sizeof bytes - 1);
    file.close();
    const gc::Colvar before = gc::records().colvar;
    const double length = gc::records().main_state.column_length[1];

    const QString text = message_shown_by([&] { window->load_method_file(path); });
    EXPECT_TRUE(text.contains(QStringLiteral("is not a method file"))) << text.toStdString();
    EXPECT_TRUE(text.contains(path)) << text.toStdString();
    expect_printable(text);
    EXPECT_EQ(gc::records().colvar.mt_input_string, before.mt_input_string);
    EXPECT_EQ(gc::records().colvar.fc_input_string, before.fc_input_string);
    EXPECT_EQ(gc::records().colvar.last_file_name, before.last_file_name);
    EXPECT_EQ(gc::records().main_state.column_length[1], length);
}

// A damaged text line shows its control bytes and broken UTF-8 escaped, and
// a backslash doubled, as the command line does.
TEST_F(DesktopWindow, DamagedLineShowsItsBytesEscaped) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("damaged.mt"));
    std::string error;
    ASSERT_TRUE(gc::save_method_file(path.toStdString(), &error)) << error;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    const qsizetype length = saved.indexOf("/LE/30/");
    ASSERT_GT(length, 0);

    // Bytes put into the first length of line 1, and the segment shown.
    const std::pair<QByteArray, const char*> cases[] = {{"\x1b[2J", "(\"3\\x1B\")"},
                                                        {"\xff", "(\"3\\xFF\")"},
                                                        {"\xc3(", "(\"3\\xC3\")"},
                                                        {"\x7f", "(\"3\\x7F\")"},
                                                        {"\\x1B", "(\"3\\\\\")"}};
    for (const auto& [bytes, shown] : cases) {
        QByteArray content = saved;
        content.insert(length + 5, bytes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        const QString text = message_shown_by([&] { window->load_method_file(path); });
        EXPECT_TRUE(text.startsWith(QStringLiteral("Line 1 of the method file is damaged")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << text.toStdString();
        expect_printable(text);
    }
}

// One footer shows, with the one link button; every control the window
// shows takes a click at its centre (none lies under another), the unit
// lists aside, which lie wholly under their caption and arrow.
TEST_F(DesktopWindow, OneFooterAndEveryShownControlTakesAClick) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QList<gc::ui::LinkButton*> links = window->findChildren<gc::ui::LinkButton*>();
    ASSERT_EQ(links.size(), 1);
    EXPECT_TRUE(links.front()->isVisible());

    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible() && (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                               qobject_cast<QComboBox*>(w) || qobject_cast<FlatButton*>(w) ||
                               qobject_cast<gc::ui::LinkButton*>(w) || qobject_cast<gc::ui::ArrowImage*>(w)))
            controls << w;
    ASSERT_GT(controls.size(), 60);
    for (QWidget* w : controls) {
        if (w->objectName() == QLatin1String("Combogasmt1") ||
            w->objectName() == QLatin1String("combogasfc1"))
            continue;
        // Rows of a program grid beyond the program's levels lie outside the
        // grid, which clips them away.
        if (w->visibleRegion().isEmpty()) continue;
        const QPoint centre = w->mapTo(window.get(), w->rect().center());
        QWidget* hit = window->childAt(centre);
        EXPECT_TRUE(hit == w || w->isAncestorOf(hit))
            << w->objectName().toStdString() << " lies under "
            << (hit ? hit->objectName().toStdString() + " (" + hit->metaObject()->className() + ")"
                    : "nothing");
    }
}

}  // namespace
