// The window program: one main window, run until it is closed.
#include <QApplication>

#include "ui/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvix Method Translator"));
    gc::ui::MainWindow window;
    window.show();
    return QApplication::exec();
}
