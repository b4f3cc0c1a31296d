#include "app/OutputPrompts.h"

#include "app/FormPrinter.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QToolBar>

namespace {

// Every form is a portrait A4 sheet, and the pre-printed paper goes in that way: a page turned
// by 90 degrees would print the data across the form. So the preview offers no orientation,
// the page set-up and the printer's properties show it fixed, and whatever was chosen the
// printer is put back to portrait before it is painted.

// Hides the preview's "Vertical" and "Apaisado" buttons, and the separator that follows them;
// disabled too, so that nothing can trigger them.
void removeOrientationButtons(QPrintPreviewDialog& preview) {
    const QStringList orientations{QCoreApplication::translate("QPrintPreviewDialog", "Portrait"),
                                   QCoreApplication::translate("QPrintPreviewDialog", "Landscape")};
    auto* toolbar = preview.findChild<QToolBar*>();
    for (QAction* action : preview.findChildren<QAction*>()) {
        if (!orientations.contains(action->text()))
            continue;
        action->setEnabled(false);
        action->setVisible(false);
        if (!toolbar)
            continue;
        const QList<QAction*> buttons = toolbar->actions();
        const qsizetype at = buttons.indexOf(action);
        if (at >= 0 && at + 1 < buttons.size() && buttons[at + 1]->isSeparator())
            buttons[at + 1]->setVisible(false);
    }
}

// While the preview is open, the page set-up and the printer's properties it opens offer no
// orientation but portrait: the other choices are disabled.
class OrientationLock : public QObject {
public:
    OrientationLock() { qApp->installEventFilter(this); }
    ~OrientationLock() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched))
            lock(static_cast<QWidget*>(watched));
        return false;
    }

private:
    static void lock(QWidget* dialog) {
        for (QRadioButton* choice : dialog->findChildren<QRadioButton*>()) {
            const QString name = choice->objectName();
            if (name == QLatin1String("landscape") || name == QLatin1String("reverseLandscape") ||
                name == QLatin1String("reversePortrait"))
                choice->setEnabled(false);
        }
    }
};

} // namespace

void showFormPreview(Prompter& prompter, QWidget* parent, const QString& docName,
                     const std::function<void(QPrinter*)>& paint,
                     const std::function<void(QPrintPreviewDialog&)>& decorate) {
    QPrinter printer(QPrinter::HighResolution);
    setUpFormPrinter(printer, docName);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("printPreview"));
    preview.setWindowTitle(QStringLiteral("Vista previa"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&paint](QPrinter* device) {
                         keepPortrait(*device);
                         paint(device);
                     });
    removeOrientationButtons(preview);
    const OrientationLock lock;
    if (auto* pages = preview.findChild<QPrintPreviewWidget*>()) {
        pages->setZoomMode(QPrintPreviewWidget::CustomZoom);
        pages->setZoomFactor(1.0);
    }
    if (decorate)
        decorate(preview);
    preview.setWindowState(Qt::WindowMaximized);
    prompter.showModal(preview);
}

bool askPdfFileName(Prompter& prompter, QWidget* parent, Prompter::FileRequest& request) {
    request.title = QStringLiteral("Exportar PDF");
    request.filter = QStringLiteral("Adobe PDF file (*.pdf)|*.pdf");
    request.defaultSuffix = QStringLiteral("pdf");
    if (!prompter.saveFile(parent, request))
        return false;
    if (QFileInfo(request.fileName).suffix().isEmpty())
        request.fileName += QStringLiteral(".pdf");
    return true;
}
