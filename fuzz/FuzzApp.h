#pragma once

#include <QGuiApplication>
#include <QtGlobal>

// The documents need a QGuiApplication for their fonts; the fuzz targets make one, once, on
// the offscreen platform, before the first input.
namespace fuzz {

inline void startApplication() {
    if (QGuiApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps references to argc and argv: give it its own, not libFuzzer's options.
    static int argc = 1;
    static char name[] = "correo-fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    Q_UNUSED(app);
}

} // namespace fuzz
