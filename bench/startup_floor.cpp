// The floor for start-up: a bare Qt program showing a main window with a tab set.
#include "StartupProbe.h"

#include <QMainWindow>
#include <QTabWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* tabs = new QTabWidget;
    tabs->addTab(new QWidget, QStringLiteral("Bienvenido"));
    window.setCentralWidget(tabs);
    window.resize(877, 480);
    return finishAfterShown(app, window);
}
