#pragma once

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

// For the start-up benchmark: when CORREO_BENCH_FIRST_PAINT is set, the first time `window`
// has painted, print the wall-clock time in nanoseconds ("first_paint_ns N") and the peak
// resident memory so far ("peak_rss_kib N"), and quit. The benchmark compares the time with
// the moment it launched the program.
class FirstPaintProbe : public QObject {
public:
    static void watch(QWidget& window) {
        if (qEnvironmentVariableIsSet("CORREO_BENCH_FIRST_PAINT"))
            window.installEventFilter(new FirstPaintProbe(&window));
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // After this paint has reached the screen.
            QTimer::singleShot(0, [] {
                const auto now = std::chrono::system_clock::now().time_since_epoch();
                std::printf("first_paint_ns %lld\n",
                            static_cast<long long>(
                                std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
                QFile status(QStringLiteral("/proc/self/status"));
                if (status.open(QIODevice::ReadOnly))
                    for (const QByteArray& line : status.readAll().split('\n'))
                        if (line.startsWith("VmHWM:"))
                            std::printf("peak_rss_kib %s\n",
                                        line.mid(6).trimmed().split(' ').first().constData());
                std::fflush(stdout);
                QApplication::exit(0);
            });
        }
        return false;
    }

private:
    using QObject::QObject;
    bool m_seen = false;
};
