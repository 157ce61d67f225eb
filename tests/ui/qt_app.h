// One QApplication for all window tests, created on first use (headless when
// QT_QPA_PLATFORM=offscreen, which CTest sets).
#pragma once

#include <QApplication>
#include <cstdlib>

namespace gc::test {

inline QApplication& qt_app() {
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Never destroyed: Qt's default pointing device must outlive every test's
    // events, and a function-local static would be torn down before it.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace gc::test
