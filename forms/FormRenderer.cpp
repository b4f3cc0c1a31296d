#include "FormRenderer.h"

#include "AppError.h"
#include "FormTemplate.h"
#include "ImageList.h"
#include "PdfMetadata.h"
#include "PdfSplit.h"
#include "Rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>
#include <QThreadPool>
#include <deque>
#include <future>
#include <utility>

namespace {

constexpr double kInsetX = 2; // memo and body insets, units
constexpr double kInsetY = 1;
constexpr double kLineGap = 2; // added to the font's line height between memo lines

QRectF rectOf(const FormObject& o) {
    return QRectF(o.Left, o.Top, o.Width, o.Height);
}

// The memo's lines: word wrap at word boundaries within `width`, each line of the text on its own.
void paintMemoText(QPainter& p, const FormObject& o, double width, double height) {
    const QFont font = o.font.toFont();
    const QFontMetricsF metrics(font, p.device());
    const double pitch = metrics.height() + kLineGap;
    const double innerWidth = width - 2 * kInsetX;
    p.setFont(font);
    p.setPen(o.font.colour);
    double y = kInsetY;
    for (const QString& paragraph : o.text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font, p.device());
        layout.setCacheEnabled(true); // drawn right after: keep the shaped glyphs
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(innerWidth);
            double x = kInsetX;
            if (o.alignment & Qt::AlignHCenter)
                x += (innerWidth - line.naturalTextWidth()) / 2;
            else if (o.alignment & Qt::AlignRight)
                x += innerWidth - line.naturalTextWidth();
            line.setPosition(QPointF(x, y));
            y += pitch;
        }
        layout.endLayout();
        layout.draw(&p, QPointF(0, 0));
        if (y > height)
            break;
    }
}

void paintMemo(QPainter& p, const FormObject& o) {
    const QRectF r = rectOf(o);
    if (o.fill.isValid())
        p.fillRect(r, o.fill);
    p.save();
    p.setClipRect(r, Qt::IntersectClip); // cut at the rectangle's edges
    p.translate(r.topLeft());
    if (o.rotation == 90) {
        // Reads upwards: the text's lines run along the object's height.
        p.translate(0, r.height());
        p.rotate(-90);
        paintMemoText(p, o, r.height(), r.width());
    } else {
        paintMemoText(p, o, r.width(), r.height());
    }
    p.restore();
}

// The body laid out at the object's width; only whole lines that fit its height are printed.
void paintRichText(QPainter& p, const FormObject& o) {
    if (o.rtf.isEmpty())
        return;
    QTextDocument doc;
    doc.setDocumentMargin(0);
    QFont base(QStringLiteral("Tahoma"));
    base.setPointSize(8);
    doc.setDefaultFont(base);
    try {
        rtf::read(o.rtf, doc);
    } catch (const rtf::RtfError&) {
        throw AppError(QStringLiteral("Failed to Load Stream"));
    }
    const double innerWidth = o.Width - 2 * kInsetX;
    const double innerHeight = o.Height - 2 * kInsetY;
    // Drawn right after the layout: keep each line's shaped glyphs rather than shaping again.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    doc.setTextWidth(innerWidth);
    doc.documentLayout()->documentSize();
    double fits = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QRectF blockRect = doc.documentLayout()->blockBoundingRect(block);
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const double bottom = blockRect.top() + line.y() + line.height();
            if (bottom > innerHeight + 0.01)
                goto done;
            fits = bottom;
        }
    }
done:
    p.save();
    p.translate(o.Left + kInsetX, o.Top + kInsetY);
    p.setClipRect(QRectF(0, 0, innerWidth, fits), Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, 0, innerWidth, fits);
    doc.documentLayout()->draw(&p, context);
    p.restore();
}

void paintPicture(QPainter& p, const FormObject& o) {
    const QImage picture = ImageList::image(o.image);
    if (picture.isNull())
        return;
    const QRectF r = rectOf(o);
    const QSizeF image = picture.size(); // one pixel per unit
    QRectF target;
    switch (o.pictureMode) {
    case PictureMode::SizedToImage:
    case PictureMode::UnscaledTopLeft:
        target = QRectF(r.topLeft(), image);
        break;
    case PictureMode::UnscaledCentred:
        target = QRectF(r.center() - QPointF(image.width() / 2, image.height() / 2), image);
        break;
    case PictureMode::ScaledToFit: {
        const double scale = std::min(r.width() / image.width(), r.height() / image.height());
        target = QRectF(r.topLeft(), image * scale);
        break;
    }
    }
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.drawImage(target, picture, QRectF(QPointF(0, 0), image));
    p.restore();
}

void paintShape(QPainter& p, const FormObject& o) {
    // The 1-unit outline lies inside the rectangle.
    const QRectF r = rectOf(o).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(o.outline, 1));
    p.setBrush(o.fill.isValid() ? QBrush(o.fill) : Qt::NoBrush);
    if (o.rounded) {
        const double radius = std::min(o.Width, o.Height) / 8;
        p.drawRoundedRect(r, radius, radius);
    } else {
        p.drawRect(r);
    }
}

void paintLine(QPainter& p, const FormObject& o) {
    p.setPen(QPen(o.outline, 1, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(o.Left, o.Top), QPointF(o.Left + o.Width, o.Top + o.Height));
}

} // namespace

namespace FormRenderer {

void paint(const FormTemplate& form, QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipRect(QRectF(0, 0, units::kA4Width, units::kA4Height), Qt::IntersectClip);
    for (const FormObject& o : form.objects()) {
        if (!o.visible)
            continue;
        switch (o.kind) {
        case ObjectKind::Memo:
            paintMemo(p, o);
            break;
        case ObjectKind::RichText:
            paintRichText(p, o);
            break;
        case ObjectKind::Picture:
            paintPicture(p, o);
            break;
        case ObjectKind::Shape:
            paintShape(p, o);
            break;
        case ObjectKind::Line:
            paintLine(p, o);
            break;
        case ObjectKind::Gradient:
            p.fillRect(rectOf(o), o.fill);
            break;
        }
    }
    p.restore();
}

void paintPage(const FormTemplate& form, QPagedPaintDevice& device, QPainter& painter) {
    const double scale = device.logicalDpiX() / units::kPerInch;
    painter.save();
    painter.scale(scale, device.logicalDpiY() / units::kPerInch);
    paint(form, painter);
    painter.restore();
}

QImage renderImage(const FormTemplate& form, int dpi) {
    const double scale = dpi / units::kPerInch;
    QImage image(qRound(units::kA4Width * scale), qRound(units::kA4Height * scale),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    paint(form, painter);
    return image;
}

// The PDF being made in memory: completed with its document information only when committed.
struct PdfBook::Writer {
    QDateTime created = QDateTime::currentDateTimeUtc();
    QBuffer buffer;
    std::unique_ptr<QPdfWriter> pdf;
    QPainter painter;
};

PdfBook::PdfBook(const QString& path, const PdfOptions& options)
    : m_path(path), m_options(options), m_writer(std::make_unique<Writer>()) {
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
            throw AppError(QStringLiteral("Cannot create file \"%1\".").arg(m_path));
    } else if (!m_writer->pdf->newPage()) {
        throw AppError(QStringLiteral("Cannot create file \"%1\".").arg(m_path));
    }
    paintPage(form, *m_writer->pdf, painter);
    ++m_pages;
}

QByteArray PdfBook::finish() {
    if (m_pages == 0 || !m_writer->pdf || !m_writer->painter.end())
        throw AppError(QStringLiteral("Cannot create file \"%1\".").arg(m_path));
    m_writer->pdf.reset();
    return PdfMetadata::withDocumentInfo(m_writer->buffer.data(), m_options, m_writer->created);
}

namespace {

// Written beside the target and renamed over it when complete: a failed export leaves no
// half-written PDF and never damages an existing file of that name.
void saveAtomically(const QByteArray& pdf, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    if (file.write(pdf) != pdf.size() || !file.commit())
        throw AppError(QStringLiteral("Failed to Save Stream"));
}

} // namespace

void PdfBook::commit() {
    saveAtomically(finish(), m_path);
}

namespace {

// Where an object's drawing may reach: its rectangle, with a margin for pens and antialiasing.
QRectF reachOf(const FormObject& o) {
    return rectOf(o).normalized().adjusted(-2, -2, 2, 2);
}

// A form cut into layers painted in turn: background layer 0, the other objects' layer 0,
// background layer 1, and so on. Objects keep their order within a layer, and an object goes to
// the first layer painted no earlier than that of every earlier object it may overlap, so the
// page looks exactly as if its objects were painted in their order.
struct Layers {
    QList<int> of; // an object's layer; -1 when it is not drawn
    int backgroundCount = 0, otherCount = 0;
};

Layers layersOf(const FormTemplate& form) {
    const QList<FormObject>& objects = form.objects();
    Layers layers;
    layers.of.fill(-1, objects.size());
    QList<int> turn(objects.size(), -1); // when the layer is painted: 2k background, 2k+1 others
    for (qsizetype i = 0; i < objects.size(); ++i) {
        if (!objects[i].visible)
            continue;
        const bool background = FormTemplate::isBackgroundObject(objects[i]);
        const QRectF reach = reachOf(objects[i]);
        int after = 0; // the earliest turn this object may be painted in
        for (qsizetype j = 0; j < i; ++j)
            if (turn[j] >= 0 && reachOf(objects[j]).intersects(reach))
                after = qMax(after, turn[j]);
        const int layer = background ? (after + 1) / 2 : qMax(0, after / 2);
        layers.of[i] = layer;
        turn[i] = 2 * layer + (background ? 0 : 1);
        int& count = background ? layers.backgroundCount : layers.otherCount;
        count = qMax(count, layer + 1);
    }
    return layers;
}

// The form with only the objects of one layer drawn.
FormTemplate layerOf(const FormTemplate& form, const Layers& layers, bool background, int layer) {
    FormTemplate page = form;
    QList<FormObject>& objects = page.objects();
    for (qsizetype i = 0; i < objects.size(); ++i)
        objects[i].visible =
            layers.of[i] == layer && FormTemplate::isBackgroundObject(objects[i]) == background;
    return page;
}

// The background layers drawn: each object with its layer.
QList<std::pair<FormObject, int>> backgroundLayers(const FormTemplate& form, const Layers& layers) {
    QList<std::pair<FormObject, int>> drawn;
    for (qsizetype i = 0; i < form.objects().size(); ++i)
        if (layers.of[i] >= 0 && FormTemplate::isBackgroundObject(form.objects()[i]))
            drawn.emplaceBack(form.objects()[i], layers.of[i]);
    return drawn;
}

// The pages a batch paints and, for each form, the pages drawn over one another to make it.
// When every form draws the same background in the same layers, the background's layers are
// painted once, as the batch's first pages, and each form paints only its other layers.
struct BatchPlan {
    QList<FormTemplate> pages;
    QList<QList<qsizetype>> stacks;
};

BatchPlan planBatch(const QList<FormTemplate>& forms) {
    BatchPlan plan;
    QList<Layers> layers;
    for (const FormTemplate& form : forms)
        layers.append(layersOf(form));
    const QList<std::pair<FormObject, int>> background = backgroundLayers(forms[0], layers[0]);
    bool shared = !background.isEmpty();
    for (qsizetype i = 1; shared && i < forms.size(); ++i)
        shared = backgroundLayers(forms[i], layers[i]) == background;
    if (!shared) {
        plan.pages = forms;
        for (qsizetype i = 0; i < forms.size(); ++i)
            plan.stacks.append(QList<qsizetype>{i});
        return plan;
    }
    const int backgroundCount = layers[0].backgroundCount;
    for (int k = 0; k < backgroundCount; ++k)
        plan.pages.append(layerOf(forms[0], layers[0], true, k));
    for (qsizetype i = 0; i < forms.size(); ++i) {
        QList<qsizetype> stack;
        const int otherCount = qMax(1, layers[i].otherCount); // a form's own page even if blank
        for (int k = 0; k < qMax(backgroundCount, otherCount); ++k) {
            if (k < backgroundCount)
                stack.append(k);
            if (k < otherCount) {
                stack.append(plan.pages.size());
                plan.pages.append(layerOf(forms[i], layers[i], false, k));
            }
        }
        plan.stacks.append(stack);
    }
    return plan;
}

// Paints the batch's pages into one PDF, splits it into the forms' files and saves each to its
// path.
void writeBatch(const QList<FormTemplate>& forms, const QStringList& paths,
                const PdfOptions& options) {
    const BatchPlan plan = planBatch(forms);
    PdfBook book(paths.first(), options);
    for (const FormTemplate& page : plan.pages)
        book.addPage(page);
    const QList<QByteArray> pages = PdfSplit::stackPages(book.finish(), plan.stacks);
    if (pages.size() != paths.size())
        throw AppError(QStringLiteral("Cannot create file \"%1\".").arg(paths.first()));
    for (qsizetype i = 0; i < pages.size(); ++i)
        saveAtomically(pages.at(i), paths.at(i));
}

} // namespace

// Worker threads stay for the whole run: each keeps its own cache of loaded fonts.
struct PdfFiles::Workers {
    Workers() {
        pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
        pool.setExpiryTimeout(-1);
    }
    ~Workers() { pool.waitForDone(); }

    // Waits for the oldest batch; rethrows what stopped it.
    void finishOldest() {
        std::future<void> oldest = std::move(running.front());
        running.pop_front();
        oldest.get();
    }

    QThreadPool pool;
    std::deque<std::future<void>> running; // in the order the batches were started
};

PdfFiles::PdfFiles(const PdfOptions& options, int pagesPerBatch)
    : m_options(options), m_largestBatch(qMax(1, pagesPerBatch)), m_pagesPerBatch(m_largestBatch),
      m_workers(std::make_unique<Workers>()) {}

PdfFiles::~PdfFiles() = default;

void PdfFiles::planFor(qsizetype forms) {
    const qsizetype workers = m_workers->pool.maxThreadCount();
    const qsizetype rounds =
        qMax<qsizetype>(1, (forms + workers * m_largestBatch - 1) / (workers * m_largestBatch));
    const qsizetype batches = workers * rounds;
    m_pagesPerBatch = int(qMax<qsizetype>(1, (forms + batches - 1) / batches));
}

void PdfFiles::add(const FormTemplate& form, const QString& path) {
    m_forms.append(form);
    m_paths.append(path);
    if (m_paths.size() >= m_pagesPerBatch)
        startBatch();
}

void PdfFiles::commit() {
    if (!m_paths.isEmpty())
        startBatch();
    while (!m_workers->running.empty())
        m_workers->finishOldest();
}

void PdfFiles::startBatch() {
    // Two batches a processor at most, one painted and one waiting, so that no processor waits
    // for the next forms: the next batch waits for the oldest, whose error surfaces here.
    while (qsizetype(m_workers->running.size()) >= 2 * m_workers->pool.maxThreadCount())
        m_workers->finishOldest();
    auto task = std::make_shared<std::packaged_task<void()>>(
        [forms = std::exchange(m_forms, {}), paths = std::exchange(m_paths, {}),
         options = m_options] { writeBatch(forms, paths, options); });
    m_workers->running.push_back(task->get_future());
    m_workers->pool.start([task] { (*task)(); });
}

void writePdf(const FormTemplate& form, const QString& path, const PdfOptions& options) {
    PdfBook book(path, options);
    book.addPage(form);
    book.commit();
}

void writePdf(const FormTemplate& form, const QString& path, const QString& title) {
    PdfOptions options;
    options.title = title;
    writePdf(form, path, options);
}

void writeImage(const FormTemplate& form, int dpi, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    const QByteArray format = path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
                                      path.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive)
                                  ? QByteArrayLiteral("JPEG")
                                  : QByteArrayLiteral("PNG");
    if (!renderImage(form, dpi).save(&file, format.constData()) || !file.commit())
        throw AppError(QStringLiteral("Failed to Save Stream"));
}

} // namespace FormRenderer
