#pragma once

#include "documents/DocumentKind.h"
#include "forms/FitCheck.h"

#include <QList>
#include <QObject>
#include <QTimer>

class TFrameBase;

// Keeps a panel told whether its letter fits the printed form. A moment after the body or a
// field last changed (never on a keystroke's own path), the form is filled as it will print and
// checked; the panel shows the verdict beside the word count and frames the fields whose value
// will not fit their box.
class FitWatcher : public QObject {
    Q_OBJECT
public:
    FitWatcher(TFrameBase& panel, DocumentKind kind);

    // Fills and checks the form now, and shows the verdict.
    QList<FitCheck::Loss> checkNow();
    // True while a change waits for its check.
    bool isPending() const { return m_timer.isActive(); }

    static constexpr int kDelayMs = 150;

private:
    TFrameBase& m_panel;
    DocumentKind m_kind;
    QTimer m_timer;
    FitCheck::Checker m_checker;
};
