#include "OutputPrompts.h"

#include "FormPrinter.h"

#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

void showFormPreview(Prompter& prompter, QWidget* parent, const QString& docName,
                     const std::function<void(QPrinter*)>& paint,
                     const std::function<void(QPrintPreviewDialog&)>& decorate) {
    QPrinter printer(QPrinter::HighResolution);
    setUpFormPrinter(printer, docName);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("printPreview"));
    preview.setWindowTitle(QStringLiteral("Vista previa"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, paint);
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
