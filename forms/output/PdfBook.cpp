#include "forms/output/PdfBook.h"

#include "documents/AppError.h"
#include "documents/SafeWrite.h"
#include "forms/FormRenderer.h"
#include "forms/output/PdfMetadata.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileDevice>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace FormOutput {

namespace {

// What QPdfWriter writes, passed on to the book's file. A failed write cannot be thrown from
// inside Qt's painting, so it is remembered and raised by pass(), which the book calls after
// each page and at the end, through the safe write so that the message gives the reason. The
// file's last bytes are kept: the document information needs only its last trailer.
class PassOn : public QIODevice {
public:
    explicit PassOn(QIODevice& target) : m_target(target) { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }

    // Writes what is still held; throws AppError when it, or an earlier write, failed.
    void pass() {
        if (!m_failed) {
            SafeWrite::writeAll(m_target, m_pending);
            m_pending.clear();
            return;
        }
        // Tried again to learn why; the bytes after the failed ones were dropped, so even a
        // write that now succeeds leaves the file unusable.
        SafeWrite::writeAll(m_target, m_pending);
        throw AppError(SafeWrite::spanishMessages().failed.arg(
            m_path, QStringLiteral("el sistema no pudo escribir el "
                                   "archivo")));
    }
    qint64 written() const { return m_written; }
    const QByteArray& end() const { return m_end; }
    void setPath(const QString& path) { m_path = path; }

protected:
    qint64 writeData(const char* data, qint64 length) override {
        m_written += length;
        m_end.append(data, length);
        if (m_end.size() > 2 * kEnd)
            m_end.remove(0, m_end.size() - kEnd);
        if (m_failed)
            return length;
        m_pending.append(data, length);
        // The cross-reference table comes at once at the end, a line per object: written as
        // it comes rather than held whole.
        if (m_pending.size() >= kPending) {
            if (m_target.write(m_pending) != m_pending.size())
                m_failed = true;
            else
                m_pending.clear();
        }
        return length;
    }
    qint64 readData(char*, qint64) override { return -1; }

private:
    static constexpr qsizetype kEnd = 16 * 1024;
    static constexpr qsizetype kPending = 1024 * 1024;
    QIODevice& m_target;
    QString m_path;
    QByteArray m_pending;
    QByteArray m_end;
    qint64 m_written = 0;
    bool m_failed = false;
};

} // namespace

// The PDF being painted onto its target; completed with its document information at the end.
struct PdfBook::Writer {
    explicit Writer(QIODevice& target) : device(target) {}
    QDateTime created = QDateTime::currentDateTimeUtc();
    PassOn device;
    std::unique_ptr<QPdfWriter> pdf;
    QPainter painter;
};

PdfBook::PdfBook(const SafeWrite::Target& target, const PdfOptions& options)
    : m_target(target), m_memory(std::make_unique<QBuffer>()) {
    m_memory->open(QIODevice::WriteOnly);
    start(*m_memory, options);
}

PdfBook::PdfBook(QIODevice& device, const SafeWrite::Target& target, const PdfOptions& options)
    : m_target(target) {
    start(device, options);
}

void PdfBook::start(QIODevice& device, const PdfOptions& options) {
    m_options = options;
    m_writer = std::make_unique<Writer>(device);
    m_writer->device.setPath(m_target.path());
    m_writer->pdf = std::make_unique<QPdfWriter>(&m_writer->device);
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
    if (!m_writer->pdf)
        throw AppError(QStringLiteral("No se pudo crear el PDF «%1».").arg(m_target.path()));
    if (m_pages == 0) {
        if (!painter.begin(m_writer->pdf.get()))
            throw AppError(QStringLiteral("No se pudo crear el PDF «%1».").arg(m_target.path()));
    } else if (!m_writer->pdf->newPage()) {
        throw AppError(QStringLiteral("No se pudo crear el PDF «%1».").arg(m_target.path()));
    }
    FormRenderer::paintPage(form, *m_writer->pdf, painter);
    ++m_pages;
    m_writer->device.pass();
}

void PdfBook::end() {
    if (m_pages == 0 || !m_writer->pdf || !m_writer->painter.end())
        throw AppError(QStringLiteral("No se pudo crear el PDF «%1».").arg(m_target.path()));
    m_writer->pdf.reset();
    PassOn& device = m_writer->device;
    device.pass();
    device.write(PdfMetadata::documentInfoUpdate(device.end(), device.written(), m_options,
                                                 m_writer->created));
    device.pass();
}

QByteArray PdfBook::finish() {
    if (!m_memory)
        throw AppError(QStringLiteral("No se pudo crear el PDF «%1».").arg(m_target.path()));
    end();
    return m_memory->data();
}

void PdfBook::commit() {
    SafeWrite::writeFile(m_target, finish());
}

void PdfBook::write(const SafeWrite::Target& target, const PdfOptions& options,
                    const std::function<void(PdfBook&)>& addPages) {
    SafeWrite::writeFile(target, [&](QFileDevice& file) {
        PdfBook book(file, target, options);
        addPages(book);
        book.end();
    });
}

void writePdf(const FormTemplate& form, const SafeWrite::Target& target,
              const PdfOptions& options) {
    PdfBook::write(target, options, [&form](PdfBook& book) { book.addPage(form); });
}

void writePdf(const FormTemplate& form, const SafeWrite::Target& target, const QString& title) {
    PdfOptions options;
    options.title = title;
    writePdf(form, target, options);
}

} // namespace FormOutput
