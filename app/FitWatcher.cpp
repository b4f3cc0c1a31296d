/*
 * Fills a fresh form from the panel's document and checks it for lost text, either after changes
 * settle or on demand, and passes the verdict to the panel.
 */
#include "app/FitWatcher.h"

#include "editor/BodyEditor.h"
#include "editor/TFrameBase.h"
#include "forms/Filling.h"
#include "forms/FormTemplate.h"

#include <QHash>

FitWatcher::FitWatcher(TFrameBase& panel, DocumentKind kind)
    : QObject(&panel), m_panel(panel), m_kind(kind) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &FitWatcher::checkNow);
    // Each change restarts the single-shot timer, so keystrokes 100 ms apart give one check, 150
    // ms after the last.
    const auto later = [this] { m_timer.start(); };
    connect(m_panel.Editor, &QTextEdit::textChanged, this, later);
    connect(&m_panel.document(), &Document::fieldChanged, this, later);
    checkNow();
}

QList<FitCheck::Loss> FitWatcher::checkNow() {
    // Stopping the timer lets a direct call stand in for a pending check.
    m_timer.stop();
    FormTemplate form = FormTemplate::forKind(m_kind);
    Filling::fillTemplate(form, m_panel.document());
    const QList<FitCheck::Loss> losses = m_checker.check(form);

    QString body = QStringLiteral("Entra en el formulario");
    bool bodyFits = true;
    QHash<QString, QString> fields;
    for (const FitCheck::Loss& loss : losses) {
        // The body's loss sets the message beside the word count, with its first letter
        // capitalized.
        if (loss.object == QLatin1String("RTFCarta")) {
            bodyFits = false;
            body = FitCheck::bodyExcess(loss.lost);
            body[0] = body[0].toUpper();
            continue;
        }
        // Losses from memos that map to no field are dropped; two losses for one field keep the
        // last.
        const QString field = Filling::fieldOfMemo(m_kind, loss.object);
        if (!field.isEmpty())
            fields.insert(field, QStringLiteral("No entra en el formulario impreso. ") +
                                     FitCheck::describe(loss));
    }
    m_panel.showBodyFit(body, bodyFits);
    m_panel.markFieldsThatDoNotFit(fields);
    return losses;
}
