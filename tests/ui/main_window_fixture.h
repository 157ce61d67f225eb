// A main window over freshly started records, as at program start, with the
// helpers the window tests share: typing into a field, reading a field's text,
// finding a control by its name.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QTest>
#include <memory>
#include <string>

#include "engine/session/window_state.h"
#include "engine/state/records.h"
#include "tests/ui/qt_app.h"
#include "ui/main_window.h"

namespace gc::test {

class MainWindowFixture : public ::testing::Test {
   public:
    void SetUp() override {
        gc::test::qt_app();
        make_window();
    }

    // A window over freshly started records, as at program start.
    void make_window() {
        window.reset();
        gc::recreate_engine_records();
        gc::window_state() = gc::WindowState{};
        window = std::make_unique<gc::ui::MainWindow>();
    }

    // Shown and active, so that fields take the focus.
    void activate() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Types `text` over the field's text and leaves the field with Enter.
    void type_and_enter(gc::FieldId id, const char* text) {
        QLineEdit* e = window->field(id);
        e->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(e->hasFocus()) << e->objectName().toStdString();
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(text));
        QTest::keyClick(e, Qt::Key_Return);
    }

    // Types `text` over the field's text and leaves the field as it is, the
    // text not yet committed.
    void type_without_enter(gc::FieldId id, const char* text) {
        QLineEdit* e = window->field(id);
        e->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(e->hasFocus()) << e->objectName().toStdString();
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(text));
    }

    std::string text(gc::FieldId id) const { return window->field(id)->text().toStdString(); }
    std::string text(const char* name) const {
        auto* e = window->findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(e, nullptr) << name;
        return e != nullptr ? e->text().toStdString() : std::string();
    }
    template <typename W>
    W* child(const char* name) const {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QColor text_colour(const QLineEdit* e) {
        return e->palette().color(QPalette::Active, QPalette::Text);
    }

    gc::MainState& ms() { return gc::records().main_state; }

    std::unique_ptr<gc::ui::MainWindow> window;
};

}  // namespace gc::test
