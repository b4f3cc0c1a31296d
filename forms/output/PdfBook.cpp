#include "PdfBook.h"

#include "AppError.h"
#include "FormRenderer.h"
#include "PdfMetadata.h"

#include <QBuffer>
#include <QDateTime>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace FormOutput {

// The PDF being made in memory: completed with its document information only when committed.
struct PdfBook::Writer {
    QDateTime created = QDateTime::currentDateTimeUtc();
    QBuffer buffer;
    std::unique_ptr<QPdfWriter> pdf;
    QPainter painter;
};

PdfBook::PdfBook(const SafeWrite::Target& target, const PdfOptions& options)
    : m_target(target), m_options(options), m_writer(std::make_unique<Writer>()) {
    m_writer->buffer.open(QIODevice::WriteOnly);
    m_writer->pdf = std::make_unique<QPdfWriter>(&m_writer->buffer);
    QPdfWriter& writer = *m_writer->pdf;
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(1200);
    writer.setTitle(options.title);
    writer.setCreator(options.creator);
    if (options.pdfA1b)
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    writer.setDocumentXmpMetadata(PdfMetadata::xmpPacket(options, m_writer->created));
}

PdfBook::~PdfBook() {
    if (m_writer->painter.isActive())
        m_writer->painter.end();
}

void PdfBook::addPage(const FormTemplate& form) {
    QPainter& painter = m_writer->painter;
    if (m_pages == 0) {
        if (!painter.begin(m_writer->pdf.get()))
            throw AppError(QStringLiteral("No se pudo crear el PDF «%1».").arg(m_target.path()));
    } else if (!m_writer->pdf->newPage()) {
        throw AppError(QStringLiteral("No se pudo crear el PDF «%1».").arg(m_target.path()));
    }
    FormRenderer::paintPage(form, *m_writer->pdf, painter);
    ++m_pages;
}

QByteArray PdfBook::finish() {
    if (m_pages == 0 || !m_writer->pdf || !m_writer->painter.end())
        throw AppError(QStringLiteral("No se pudo crear el PDF «%1».").arg(m_target.path()));
    m_writer->pdf.reset();
    return PdfMetadata::withDocumentInfo(m_writer->buffer.data(), m_options, m_writer->created);
}

void PdfBook::commit() {
    SafeWrite::writeFile(m_target, finish());
}

void writePdf(const FormTemplate& form, const SafeWrite::Target& target,
              const PdfOptions& options) {
    PdfBook book(target, options);
    book.addPage(form);
    book.commit();
}

void writePdf(const FormTemplate& form, const SafeWrite::Target& target, const QString& title) {
    PdfOptions options;
    options.title = title;
    writePdf(form, target, options);
}

} // namespace FormOutput
