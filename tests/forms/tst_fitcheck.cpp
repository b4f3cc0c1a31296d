// The fit check against the page: a PDF is written, its words read back with poppler, and
// what the check says is lost must be exactly the words missing from the page.

#include "documents/Document.h"
#include "documents/Fonts.h"
#include "forms/Filling.h"
#include "forms/FitCheck.h"
#include "forms/FormRenderer.h"
#include "forms/FormTemplate.h"
#include "forms/output/PdfBook.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QtTest>
#include <poppler-qt6.h>

Q_DECLARE_METATYPE(DocumentKind)

namespace {

// `count` words no two alike: `prefix` and a number ("w0001", ...).
QStringList numberedWords(int count, const QString& prefix) {
    QStringList words;
    for (int i = 1; i <= count; ++i)
        words << prefix + QString::number(i).rightJustified(4, QLatin1Char('0'));
    return words;
}

// A letter of `kind` whose body is `words` in paragraphs of `perParagraph` words each.
std::unique_ptr<Document> letterWith(DocumentKind kind, const QString& family, int pointSize,
                                     const QStringList& words, int perParagraph) {
    auto doc = std::make_unique<Document>(kind);
    QTextCharFormat format;
    format.setFontFamilies({family});
    format.setFontPointSize(pointSize);
    QTextCursor cursor(doc->body());
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i > 0)
            cursor.insertText(i % perParagraph == 0 ? QStringLiteral("\n") : QStringLiteral(" "),
                              format);
        cursor.insertText(words[i], format);
    }
    return doc;
}

// The letter's form as it prints; with `unwritten`, its body left out, for the check that
// reads the letter's body itself.
FormTemplate formOf(const Document& doc, bool unwritten = false) {
    FormTemplate form = FormTemplate::forKind(doc.kind());
    const QByteArray none;
    Filling::fillTemplate(form, doc, unwritten ? &none : nullptr);
    form.MuestraFondo(false);
    return form;
}

FormTemplate withBody(DocumentKind kind, const QString& family, int pointSize,
                      const QStringList& words, int perParagraph = 40) {
    return formOf(*letterWith(kind, family, pointSize, words, perParagraph));
}

// The words on the written page.
QSet<QString> wordsOnPage(const FormTemplate& form) {
    QTemporaryDir dir;
    const QString path = dir.filePath("page.pdf");
    FormOutput::writePdf(form, path, QStringLiteral("fit"));
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    QSet<QString> words;
    if (!pdf)
        return words;
    for (const auto& box : pdf->page(0)->textList())
        words.insert(box->text());
    return words;
}

// Compares the check's verdict on `object` with the page: fits means every word is on it;
// cut means exactly the missing words, the first of them named in order.
void compareWithPage(const FormTemplate& form, const QString& object, const QStringList& words) {
    const QSet<QString> page = wordsOnPage(form);
    QStringList missing;
    for (const QString& word : words)
        if (!page.contains(word))
            missing << word;
    const QList<FitCheck::Loss> losses = FitCheck::check(form);
    const auto loss = std::find_if(losses.begin(), losses.end(),
                                   [&](const FitCheck::Loss& l) { return l.object == object; });
    if (qEnvironmentVariableIsSet("FIT_DEBUG"))
        qDebug() << object << "missing" << missing.size() << missing.mid(0, 4) << "check"
                 << (loss == losses.end() ? -1 : loss->lost.words)
                 << (loss == losses.end() ? QStringList() : loss->lost.firstWords);
    if (missing.isEmpty()) {
        QVERIFY2(loss == losses.end(), qPrintable(object + ": the check says text is lost"));
        return;
    }
    QVERIFY2(loss != losses.end(),
             qPrintable(object + QString(": %1 words missing from the page, the check says "
                                         "it fits")
                                     .arg(missing.size())));
    QCOMPARE(loss->lost.words, int(missing.size()));
    QCOMPARE(loss->lost.firstWords, missing.mid(0, LostText::kFirstWords));
}

// The largest number of words of `family` `size` whose body the check says fits.
int mostWordsThatFit(DocumentKind kind, const QString& family, int size) {
    int fits = 0, over = 64;
    while (FitCheck::check(withBody(kind, family, size, numberedWords(over, "w"))).isEmpty()) {
        fits = over;
        over *= 2;
    }
    while (over - fits > 1) {
        const int middle = (fits + over) / 2;
        if (FitCheck::check(withBody(kind, family, size, numberedWords(middle, "w"))).isEmpty())
            fits = middle;
        else
            over = middle;
    }
    return fits;
}

} // namespace

class TestFitCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerFormFonts(); }

    // Bodies of each form in toolbar fonts and sizes: one word short of the limit, at it and
    // one word over.
    void bodyAtItsLimit_data() {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("size");
        QTest::newRow("telegrama Arial 8") << DocumentKind::Telegrama << "Arial" << 8;
        QTest::newRow("ca Times New Roman 12")
            << DocumentKind::CartaDocumentoCA << "Times New Roman" << 12;
        QTest::newRow("oca Courier New 10")
            << DocumentKind::CartaDocumentoOCA << "Courier New" << 10;
        QTest::newRow("andreani Arial 9") << DocumentKind::CartaDocumentoAndreani << "Arial" << 9;
        QTest::newRow("ca Arial 14") << DocumentKind::CartaDocumentoCA << "Arial" << 14;
    }
    void bodyAtItsLimit() {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, family);
        QFETCH(int, size);
        const int limit = mostWordsThatFit(kind, family, size);
        QVERIFY(limit > 20);
        for (int count : {limit - 1, limit, limit + 1}) {
            const QStringList words = numberedWords(count, "w");
            compareWithPage(withBody(kind, family, size, words), "RTFCarta", words);
            if (QTest::currentTestFailed())
                qWarning("at %d words", count);
        }
        const QList<FitCheck::Loss> over =
            FitCheck::check(withBody(kind, family, size, numberedWords(limit + 1, "w")));
        QCOMPARE(over.size(), 1);
        QCOMPARE(over[0].lost.lines, 1);
        QCOMPARE(over[0].lost.firstWords,
                 QStringList{"w" + QString::number(limit + 1).rightJustified(4, '0')});
    }

    // Every data field of every form: a short value shows whole; a long one loses exactly
    // the words the page lacks.
    void everyFieldAgainstThePage_data() {
        QTest::addColumn<DocumentKind>("kind");
        for (DocumentKind kind : kAllKinds)
            QTest::newRow(qPrintable(kindName(kind))) << kind;
    }
    void everyFieldAgainstThePage() {
        QFETCH(DocumentKind, kind);
        const FormTemplate design = FormTemplate::forKind(kind);
        for (const FormObject* memo : design.dataMemos()) {
            for (int count : {2, 40}) {
                FormTemplate form = design;
                form.MuestraFondo(false);
                const QStringList words = numberedWords(count, "v");
                form.setMemoText(memo->Name, words.join(' '));
                compareWithPage(form, memo->Name, words);
                if (QTest::currentTestFailed()) {
                    qWarning("%s with %d words", qPrintable(memo->Name), count);
                    return;
                }
            }
        }
    }

    // Values that users type, in the narrowest boxes.
    void valuesInNarrowBoxes_data() {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("lost");
        QTest::newRow("ca sender's locality")
            << DocumentKind::CartaDocumentoCA << "RemLocalidadT"
            << "Ciudad Autónoma de Buenos Aires" << QStringList{"Buenos", "Aires"};
        QTest::newRow("ca short locality") << DocumentKind::CartaDocumentoCA << "RemLocalidadT"
                                           << "Rosario" << QStringList{};
        QTest::newRow("telegram date") << DocumentKind::Telegrama << "RemFecha"
                                       << "13/12/2026" << QStringList{};
        QTest::newRow("one word wider than the box")
            << DocumentKind::CartaDocumentoOCA << "RemCodigoT" << QString(60, 'X')
            << QStringList{QString(60, 'X')};
    }
    void valuesInNarrowBoxes() {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, memo);
        QFETCH(QString, value);
        QFETCH(QStringList, lost);
        FormTemplate form = FormTemplate::forKind(kind);
        form.setMemoText(memo, value);
        const QList<FitCheck::Loss> losses = FitCheck::check(form);
        if (lost.isEmpty()) {
            QVERIFY(losses.isEmpty());
            return;
        }
        QCOMPARE(losses.size(), 1);
        QCOMPARE(losses[0].object, memo);
        QCOMPARE(losses[0].lost.firstWords, lost);
        QCOMPARE(losses[0].lost.words, int(lost.size()));
    }

    // A sender's name far longer than its box costs its box, not its length.
    void aHugeValueIsCheckedQuickly() {
        FormTemplate form = FormTemplate::forKind(DocumentKind::Telegrama);
        form.setMemoText(u"RemNombre", QStringLiteral("Juan ").repeated(8000));
        const QList<FitCheck::Loss> losses = FitCheck::check(form);
        QCOMPARE(losses.size(), 1);
        QVERIFY(losses[0].lost.words > 7900);
        QCOMPARE(losses[0].lost.firstWords.size(), LostText::kFirstWords);
    }

    // A word of hundreds of thousands of letters prints and is reported as one that merely
    // overflows its box does: the same page, the same words lost; the text after it still
    // shows on the next line.
    void aHugeWordPrintsAsAnOverflowingOne_data() {
        QTest::addColumn<int>("alignment");
        QTest::newRow("left") << int(Qt::AlignLeft);
        QTest::newRow("centred") << int(Qt::AlignHCenter);
        QTest::newRow("right") << int(Qt::AlignRight);
    }
    void aHugeWordPrintsAsAnOverflowingOne() {
        QFETCH(int, alignment);
        const auto formWith = [&](const QString& word) {
            FormTemplate form = FormTemplate::forKind(DocumentKind::CartaDocumentoCA);
            form.setMemoText(u"DestinatarioT",
                             QStringLiteral("INICIO ") + word + QStringLiteral(" FIN"));
            FormObject* memo = form.find(u"DestinatarioT");
            memo->alignment = Qt::Alignment(alignment);
            memo->Height *= 4; // room for three lines
            form.MuestraFondo(false);
            return form;
        };
        const FormTemplate overflowing = formWith(QString(400, 'W'));
        const FormTemplate huge = formWith(QString(300000, 'W'));
        QCOMPARE(FormRenderer::renderImage(huge, 100), FormRenderer::renderImage(overflowing, 100));
        const QList<FitCheck::Loss> hugeLosses = FitCheck::check(huge);
        const QList<FitCheck::Loss> overflowingLosses = FitCheck::check(overflowing);
        QCOMPARE(hugeLosses.size(), 1);
        QCOMPARE(overflowingLosses.size(), 1);
        QCOMPARE(hugeLosses[0].lost.words, 1);
        QCOMPARE(overflowingLosses[0].lost.words, 1);
        QCOMPARE(hugeLosses[0].lost.firstWords, QStringList{QString(300000, 'W')});
        QVERIFY(wordsOnPage(huge).contains("FIN"));
    }

    // A body far past its box: only its start is laid out, and what the rest loses is counted
    // from its text. Up to 200 lost lines are counted; past that the words tell the excess.
    // The words that show are read back from the page.
    void aBodyFarPastItsBox_data() {
        QTest::addColumn<int>("perParagraph");
        QTest::addColumn<int>("linesOver"); // one word a paragraph: this many lines past the box
        QTest::addColumn<int>("words");     // otherwise this many words in all
        QTest::addColumn<int>("lines");     // the lines said to be lost; -1: none said
        QTest::newRow("one word a line, 200 lines over") << 1 << 200 << 0 << 200;
        QTest::newRow("one word a line, 201 lines over") << 1 << 201 << 0 << -1;
        QTest::newRow("one word a line, 20000 words") << 1 << 0 << 20000 << -1;
        QTest::newRow("forty words a paragraph, 30000 words") << 40 << 0 << 30000 << -1;
        // Few paragraphs after the box, as long as a letter's may be: their lines are only known
        // once laid out.
        QTest::newRow("one paragraph of 5000 words") << 5000 << 0 << 5000 << -1;
    }
    void aBodyFarPastItsBox() {
        QFETCH(int, perParagraph);
        QFETCH(int, linesOver);
        QFETCH(int, words);
        QFETCH(int, lines);
        const auto letter = [&](int count) {
            return letterWith(DocumentKind::CartaDocumentoCA, "Arial", 10,
                              numberedWords(count, "w"), perParagraph);
        };
        const auto form = [&](int count) { return formOf(*letter(count)); };
        if (linesOver > 0) // the lines that show, one word each, and linesOver more
            words = int(wordsOnPage(form(400)).size()) + linesOver;
        const FormTemplate body = form(words);
        const QStringList all = numberedWords(words, "w");
        const qsizetype shown = wordsOnPage(body).size();
        QVERIFY2(shown > 20 && shown < words, qPrintable(QString::number(shown)));
        compareWithPage(body, "RTFCarta", all);
        const QList<FitCheck::Loss> losses = FitCheck::check(body);
        QCOMPARE(losses.size(), 1);
        // The thousands set apart by dots, as Spanish writes them.
        QString lost = QString::number(words - shown);
        for (qsizetype at = lost.size() - 3; at > 0; at -= 3)
            lost.insert(at, QLatin1Char('.'));
        const QString expected =
            lines < 0 ? QString("Texto de la carta: sobran %1 palabras (desde «%2 %3 ")
                            .arg(lost, all[shown], all[shown + 1])
                      : QString("Texto de la carta: sobran %1 líneas, %1 palabras (desde «%2 %3 ")
                            .arg(lines)
                            .arg(all[shown], all[shown + 1]);
        const QString said = FitCheck::describe(losses[0]);
        QVERIFY2(said.startsWith(expected), qPrintable(said + " / " + expected));
        QCOMPARE(losses[0].lost.lines, lines < 0 ? std::nullopt : std::optional<int>(lines));

        // The open letter's check, which reads its body rather than the written page's, says
        // the same.
        const std::unique_ptr<Document> open = letter(words);
        const QList<FitCheck::Loss> fromLetter =
            FitCheck::check(formOf(*open, true), *open->body());
        QCOMPARE(fromLetter.size(), 1);
        QCOMPARE(FitCheck::describe(fromLetter[0]), said);
        QCOMPARE(fromLetter[0].lost.lines, losses[0].lost.lines);
    }

    void describesWhatIsLost() {
        FitCheck::Loss body{"RTFCarta", {7, 61, {"uno", "dos"}}};
        QCOMPARE(FitCheck::describe(body),
                 QString("Texto de la carta: sobran 7 líneas, 61 palabras (desde «uno dos …»)"));
        FitCheck::Loss locality{"RemLocalidadT", {0, 2, {"Buenos", "Aires"}}};
        QCOMPARE(FitCheck::describe(locality),
                 QString("Remitente, localidad: no entran 2 palabras «Buenos Aires»"));
        FitCheck::Loss lower{"DestDomicilioB", {0, 1, {"1234"}}};
        QCOMPARE(FitCheck::describe(lower),
                 QString("Destinatario, domicilio (copia inferior): no entra 1 palabra «1234»"));
    }
};

QTEST_MAIN(TestFitCheck)
#include "tst_fitcheck.moc"
