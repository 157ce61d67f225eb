// The main window as a desktop window, headless: the pages that print and
// copy take, the unit selector's arrow, the messages about opened files, and
// the footer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "engine/session/window_state.h"
#include "engine/state/records.h"
#include "tests/ui/qt_app.h"
#include "ui/main_window.h"
#include "ui/window_pictures.h"

namespace {

using gc::ui::FlatButton;
using gc::ui::MainWindow;

class DesktopWindow : public ::testing::Test {
   protected:
    void SetUp() override {
        gc::test::qt_app();
        gc::recreate_engine_records();
        gc::reset_window_state();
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
                ASSERT_EQ(page.pixelColor(fc_left + x, y), QColor(Qt::white)) << name << " at " << x << ", " << y;
    }
}

}  // namespace
