// The floor for start-up: a bare Qt program showing a main window with a tab set, timed the
// same way as the program itself (see tools/bench-startup).
#include "app/FirstPaintProbe.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QTabWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("Archivo"));
    auto* tabs = new QTabWidget;
    tabs->addTab(new QWidget, QStringLiteral("Bienvenido"));
    window.setCentralWidget(tabs);
    window.resize(877, 440);
    FirstPaintProbe::watch(window);
    window.show();
    return app.exec();
}
