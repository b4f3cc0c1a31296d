// The forms' own captions print right and whole.

#include "documents/Document.h"
#include "documents/Fonts.h"
#include "forms/Filling.h"
#include "forms/FormRenderer.h"
#include "forms/FormTemplate.h"
#include "forms/output/PdfBook.h"

#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest>
#include <poppler-qt6.h>

Q_DECLARE_METATYPE(DocumentKind)

namespace {

constexpr int kDpi = 300;

// Whether the picture has ink (anything darker than light grey) on row `y` (or column `x`
// when `column`), between `from` and `to`.
bool inkAlong(const QImage& image, bool column, int at, int from, int to) {
    for (int i = from; i < to; ++i) {
        const QRgb pixel = column ? image.pixel(at, i) : image.pixel(i, at);
        if (qGray(pixel) < 200)
            return true;
    }
    return false;
}

// Typical long data, as a lawyer types it, in every field of a form.
struct Entry {
    const char* field;
    const char* value;
};
const Entry kCartaData[] = {
    {"Edit2", "Fernández Rodríguez, María de los Ángeles Guadalupe"},
    {"Edit3", "Avenida Presidente Figueroa Alcorta 3351, piso 12, departamento B"},
    {"Edit4", "C1425CLA"},
    {"Edit5", "San Fernando del Valle de Catamarca"},
    {"Edit6", "Santiago del Estero"},
    {"Edit11", "Distribuidora Patagónica del Atlántico Sur Sociedad Anónima"},
    {"Edit10", "Boulevard Hipólito Yrigoyen 14587, oficina 1204, torre norte"},
    {"Edit9", "X5000JJK"},
    {"Edit8", "Villa General Belgrano de Calamuchita"},
    {"Edit7", "Tierra del Fuego, Antártida e Islas del Atlántico Sur"},
};
const Entry kTelegramData[] = {
    {"Edit2", "Distribuidora Patagónica del Atlántico Sur Sociedad Anónima"},
    {"Edit4", "Comercio mayorista de productos alimenticios y bebidas"},
    {"Edit7", "Boulevard Hipólito Yrigoyen 14587, oficina 1204, torre norte"},
    {"Edit13", "X5000JJK"},
    {"Edit9", "Villa General Belgrano de Calamuchita"},
    {"Edit10", "Tierra del Fuego, Antártida e Islas del Atlántico Sur"},
    {"Edit3", "Fernández Rodríguez, María de los Ángeles Guadalupe"},
    {"Edit5", "28.456.789"},
    {"RzDateTimeEdit1", "21/11/2025"},
    {"Edit8", "Avenida Presidente Figueroa Alcorta 3351, piso 12, departamento B"},
    {"Edit6", "C1425CLA"},
    {"Edit11", "San Fernando del Valle de Catamarca"},
    {"Edit12", "Santiago del Estero"},
};

// The form with every field filled, its drawing shown.
FormTemplate filledConFondo(DocumentKind kind) {
    Document document(kind);
    if (kind == DocumentKind::Telegrama) {
        for (const Entry& entry : kTelegramData)
            document.setText(entry.field, QString::fromUtf8(entry.value));
    } else {
        for (const Entry& entry : kCartaData)
            document.setText(entry.field, QString::fromUtf8(entry.value));
    }
    QTextCursor(document.body()).insertText(QStringLiteral("Intimo a usted."));
    FormTemplate form = FormTemplate::forKind(kind);
    Filling::fillTemplate(form, document);
    form.MuestraFondo(true);
    return form;
}

// A printed caption as the page must show it, whole, and how many times on each party's side
// of the sheet; `neither`: a heading of the whole form.
struct Caption {
    const char* text;
    int sender = 0;
    int recipient = 0;
    int neither = 0;
};

// Where a form's two parties stand: the sender's side of `split` (millimetres from the left
// edge) is the left one unless `senderOnRight`.
struct FormCaptions {
    DocumentKind kind;
    double split;
    bool senderOnRight;
    QList<Caption> captions;
};

const QList<FormCaptions>& formCaptions() {
    static const QList<FormCaptions> table = {
        {DocumentKind::Telegrama,
         104.6,
         true,
         {{"Telegrama Ley Nº 23.789", 0, 0, 1},
          {"REMITENTE", 1, 0},
          {"DESTINATARIO", 0, 1},
          {"Apellido y nombre o razón social", 0, 1},
          {"Apellido y nombre", 1, 0},
          {"Ramo o actividad principal", 0, 1},
          {"DNI Nº", 1, 0},
          {"Fecha", 1, 0},
          {"Domicilio real", 1, 0},
          {"Domicilio laboral", 0, 1},
          {"Código postal", 1, 1},
          {"Localidad", 1, 1},
          {"Provincia", 1, 1}}},
        {DocumentKind::CartaDocumentoCA,
         108.0,
         false,
         {{"A.R. CARTA DOCUMENTO", 0, 0, 2},
          {"REMITENTE", 2, 0},
          {"DESTINATARIO", 0, 2},
          {"DOMICILIO", 2, 2},
          {"CÓDIGO POSTAL", 2, 2},
          {"LOCALIDAD", 2, 2},
          {"PROVINCIA", 2, 2}}},
        {DocumentKind::CartaDocumentoOCA,
         106.0,
         false,
         {{"ACUSE DE RECIBO", 0, 0, 1},
          {"CARTA DOCUMENTO OCA", 0, 0, 2},
          {"CARTA DOCUMENTO", 0, 0, 2},
          {"REMITENTE", 4, 0},
          {"DESTINATARIO", 0, 4},
          {"DOMICILIO", 2, 2},
          {"CÓDIGO POSTAL", 2, 2},
          {"LOCALIDAD", 2, 2},
          {"PROVINCIA", 2, 2}}},
        {DocumentKind::CartaDocumentoAndreani,
         104.5,
         false,
         {{"DOCUMENTO", 0, 0, 2},
          {"REMITENTE", 4, 0},
          {"DESTINATARIO", 0, 4},
          {"DOMICILIO", 2, 2},
          {"CÓDIGO POSTAL", 2, 2},
          {"LOCALIDAD", 2, 2},
          {"PROVINCIA", 2, 2}}},
    };
    return table;
}

// The words of a PDF page read back, in points from the sheet's top-left corner, and the
// runs of words that read as one text: words of a line a space apart.
struct PageText {
    QStringList words;
    QList<QRectF> boxes;
    QList<QList<int>> phrases; // indices into words, in reading order

    QString phraseText(const QList<int>& phrase) const {
        QStringList parts;
        for (int i : phrase)
            parts << words[i];
        return parts.join(' ');
    }
    QRectF phraseBox(const QList<int>& phrase) const {
        QRectF box;
        for (int i : phrase)
            box |= boxes[i];
        return box;
    }
};

// Whether `next` follows `word` on its line a space away, not further: closer than half the
// line's height, along the line whichever way it runs.
bool aSpaceApart(const QRectF& word, const QRectF& next) {
    const double across = std::max(next.left() - word.right(), word.left() - next.right());
    const double along = std::max(next.top() - word.bottom(), word.top() - next.bottom());
    if (across >= along) // side by side: a line that runs across the page
        return across < word.height() / 2;
    return along < word.width() / 2; // one above the other: a line that runs up the page
}

PageText readPage(const FormTemplate& form) {
    PageText page;
    QTemporaryDir dir;
    const QString path = dir.filePath("page.pdf");
    FormOutput::writePdf(form, path, QStringLiteral("captions"));
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    if (!pdf)
        return page;
    const std::vector<std::unique_ptr<Poppler::TextBox>> boxes = pdf->page(0)->textList();
    QHash<const Poppler::TextBox*, int> index;
    for (const auto& box : boxes) {
        index.insert(box.get(), int(page.words.size()));
        page.words << box->text();
        page.boxes << box->boundingBox();
    }
    QList<int> next(page.words.size(), -1);
    QSet<int> follows;
    for (const auto& box : boxes) {
        const Poppler::TextBox* after = box->nextWord();
        const int i = index.value(box.get());
        if (after && aSpaceApart(page.boxes[i], page.boxes[index.value(after)])) {
            next[i] = index.value(after);
            follows.insert(next[i]);
        }
    }
    for (int i = 0; i < page.words.size(); ++i) {
        if (follows.contains(i))
            continue;
        QList<int> phrase;
        for (int at = i; at >= 0 && !phrase.contains(at); at = next[at])
            phrase << at;
        page.phrases << phrase;
    }
    return page;
}

} // namespace

class TestCaptions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerFormFonts(); }

    // Each caption rendered alone, in black on white at 300 dpi: no ink on its box's outermost
    // pixel rows and columns, where the box would cut it.
    void everyCaptionPrintsWhole_data() {
        QTest::addColumn<DocumentKind>("kind");
        for (DocumentKind kind : kAllKinds)
            QTest::newRow(qPrintable(kindName(kind))) << kind;
    }
    void everyCaptionPrintsWhole() {
        QFETCH(DocumentKind, kind);
        const FormTemplate design = FormTemplate::forKind(kind);
        QStringList clipped, missing;
        int captions = 0;
        for (qsizetype n = 0; n < design.objects().size(); ++n) {
            const FormObject& caption = design.objects()[n];
            if (caption.kind != ObjectKind::Memo || caption.Tag == 0 ||
                caption.text.trimmed().isEmpty())
                continue;
            ++captions;
            FormTemplate page = design;
            for (qsizetype i = 0; i < page.objects().size(); ++i)
                page.objects()[i].visible = i == n;
            FormObject& alone = page.objects()[n];
            alone.fill = QColor();
            alone.font.colour = Qt::black;
            const QImage image = FormRenderer::renderImage(page, kDpi);
            const double scale = kDpi / units::kPerInch;
            const QRectF box(caption.Left * scale, caption.Top * scale, caption.Width * scale,
                             caption.Height * scale);
            // The box's pixels: its first and last whole rows and columns.
            const int left = int(std::ceil(box.left())), right = int(std::ceil(box.right())) - 1;
            const int top = int(std::ceil(box.top())), bottom = int(std::ceil(box.bottom())) - 1;
            const QString name = caption.Name + " \"" + caption.text.trimmed() + "\"";
            if (inkAlong(image, false, top, left, right + 1) ||
                inkAlong(image, false, bottom, left, right + 1) ||
                inkAlong(image, true, left, top, bottom + 1) ||
                inkAlong(image, true, right, top, bottom + 1))
                clipped << name;
            // And it prints at all.
            bool printed = false;
            for (int row = int(box.top()); row < int(std::ceil(box.bottom())) && !printed; ++row)
                printed = inkAlong(image, false, row, int(box.left()), int(std::ceil(box.right())));
            if (!printed)
                missing << name;
        }
        QVERIFY(captions > 0);
        QVERIFY2(missing.isEmpty(), qPrintable("not printed: " + missing.join(", ")));
        QVERIFY2(clipped.isEmpty(), qPrintable("cut along the box: " + clipped.join(", ")));
    }

    // Nothing of the form's drawing that is painted after a caption covers its letters: where
    // the caption's letters stand, the whole page shows what the caption painted there.
    void noCaptionIsPaintedOver_data() { everyCaptionPrintsWhole_data(); }
    void noCaptionIsPaintedOver() {
        QFETCH(DocumentKind, kind);
        FormTemplate design = FormTemplate::forKind(kind);
        design.MuestraFondo(true);
        for (FormObject& o : design.objects())
            o.visible = FormTemplate::isBackgroundObject(o);
        constexpr int dpi = 150;
        const QImage whole = FormRenderer::renderImage(design, dpi);
        const double scale = dpi / units::kPerInch;
        QStringList covered;
        for (qsizetype n = 0; n < design.objects().size(); ++n) {
            const FormObject& caption = design.objects()[n];
            if (caption.kind != ObjectKind::Memo || caption.Tag == 0 ||
                caption.text.trimmed().isEmpty())
                continue;
            // The page up to the caption, without it and with it.
            FormTemplate upTo = design;
            for (qsizetype i = n; i < upTo.objects().size(); ++i)
                upTo.objects()[i].visible = false;
            const QImage under = FormRenderer::renderImage(upTo, dpi);
            upTo.objects()[n].visible = true;
            const QImage with = FormRenderer::renderImage(upTo, dpi);
            // Its letters: where it paints without its fill.
            upTo.objects()[n].fill = QColor();
            const QImage letters = FormRenderer::renderImage(upTo, dpi);
            const QRect box = QRectF(caption.Left * scale, caption.Top * scale,
                                     caption.Width * scale, caption.Height * scale)
                                  .toAlignedRect()
                                  .intersected(whole.rect());
            int ink = 0, lost = 0;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x) {
                    if (qAbs(qGray(letters.pixel(x, y)) - qGray(under.pixel(x, y))) < 60)
                        continue;
                    ++ink;
                    lost += qAbs(qGray(whole.pixel(x, y)) - qGray(with.pixel(x, y))) >= 60;
                }
            if (lost > 0)
                covered << QString("%1 \"%2\" (%3 of %4 pixels)")
                               .arg(caption.Name, caption.text.trimmed())
                               .arg(lost)
                               .arg(ink);
        }
        QVERIFY2(covered.isEmpty(), qPrintable("painted over: " + covered.join(", ")));
    }

    // Each form "con fondo" with long data in every field, read back from its PDF: every
    // caption whole, on its party's side of the sheet, and clear of every other text.
    void captionsStandClearOfTheData_data() {
        QTest::addColumn<int>("form"); // in formCaptions()
        for (int i = 0; i < formCaptions().size(); ++i)
            QTest::newRow(qPrintable(kindName(formCaptions()[i].kind))) << i;
    }
    void captionsStandClearOfTheData() {
        QFETCH(int, form);
        const FormCaptions& expected = formCaptions()[form];
        const PageText page = readPage(filledConFondo(expected.kind));
        QVERIFY(!page.words.isEmpty());
        constexpr double kPointsPerMm = 72 / 25.4;
        QStringList faults;
        QSet<int> captionPhrases;
        for (const Caption& caption : expected.captions) {
            const QString text = QString::fromUtf8(caption.text);
            int sender = 0, recipient = 0, all = 0;
            for (int p = 0; p < page.phrases.size(); ++p) {
                if (page.phraseText(page.phrases[p]) != text)
                    continue;
                captionPhrases.insert(p);
                ++all;
                const bool left =
                    page.phraseBox(page.phrases[p]).center().x() < expected.split * kPointsPerMm;
                ++(left != expected.senderOnRight ? sender : recipient);
            }
            const int wanted = caption.sender + caption.recipient + caption.neither;
            if (all != wanted)
                faults << QStringLiteral("\"%1\" reads whole %2 times, not %3")
                              .arg(text)
                              .arg(all)
                              .arg(wanted);
            else if (caption.neither == 0 &&
                     (sender != caption.sender || recipient != caption.recipient))
                faults << QStringLiteral("\"%1\": %2 on the sender's side, %3 on the recipient's")
                              .arg(text)
                              .arg(sender)
                              .arg(recipient);
        }
        for (int p : captionPhrases) {
            const QList<int>& phrase = page.phrases[p];
            for (int w = 0; w < page.words.size(); ++w) {
                if (phrase.contains(w))
                    continue;
                for (int c : phrase)
                    if (page.boxes[c].intersected(page.boxes[w]).isValid())
                        faults << QStringLiteral("\"%1\" overlaps \"%2\" (%3 mm down)")
                                      .arg(page.phraseText(phrase), page.words[w])
                                      .arg(page.boxes[c].top() / kPointsPerMm, 0, 'f', 1);
            }
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    // On the Correo Argentino form the captions over the sender's name read "REMITENTE".
    void correoArgentinoSenderCaptions() {
        FormTemplate form = FormTemplate::forKind(DocumentKind::CartaDocumentoCA);
        form.MuestraFondo(true);
        QTemporaryDir dir;
        const QString path = dir.filePath("ca.pdf");
        FormOutput::writePdf(form, path, QStringLiteral("ca"));
        std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
        QVERIFY(pdf);
        const std::unique_ptr<Poppler::Page> page = pdf->page(0);
        const double points = 72.0 / 25.4;
        // The sender's captions, over the upper and lower copies' sender blocks (millimetres).
        const QRectF upper(25.0 * points, 36.0 * points, 25.0 * points, 4.0 * points);
        const QRectF lower(25.0 * points, 129.35 * points, 25.0 * points, 4.0 * points);
        QCOMPARE(page->text(upper).trimmed(), QString("REMITENTE"));
        QCOMPARE(page->text(lower).trimmed(), QString("REMITENTE"));
        // The recipient's stay as they are.
        const QRectF recipient(109.5 * points, 36.0 * points, 25.0 * points, 4.0 * points);
        QCOMPARE(page->text(recipient).trimmed(), QString("DESTINATARIO"));
    }
};

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
