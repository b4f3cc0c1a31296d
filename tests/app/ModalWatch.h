#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>

// For the tests on a real desktop, where dialogs run their own event loop: runs `open`, which shows
// a modal window; once it is on screen, hands it to `act`, which must close it.
inline void whileModal(const std::function<void()>& open,
                       const std::function<void(QWidget&)>& act) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (seen || !modal || !modal->isVisible() || !modal->windowHandle() ||
            !modal->windowHandle()->isExposed())
            return;
        seen = true;
        act(*modal);
    });
    poll.start();
    open();
    QVERIFY(seen);
}
