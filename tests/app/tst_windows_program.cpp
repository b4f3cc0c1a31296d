// The Windows program, run under Wine, against the Linux one: every form's PDF, sin and con
// fondo, puts every word where the Linux program puts it (within 0.05 mm) on a background that
// looks the same; and its field positions live in the registry as the forms' calibration on
// Windows does, 10-byte REG_BINARY values under HKEY_CURRENT_USER\Software\VELDORAN, read and
// written from outside with Wine's reg and regedit. Built where CORREO_WINDOWS_LAYOUT names the
// laid-out Windows program (tools/windows-test).

#include "documents/Document.h"
#include "documents/DocumentFile.h"
#include "tests/app/RunProgram.h"
#include "tests/app/SavedDocuments.h"
#include "tests/app/WinePrefix.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <cmath>
#include <memory>
#include <poppler-qt6.h>
#include <tuple>
#include <vector>

namespace {

constexpr double kMaxShiftMm = 0.05;

struct Word {
    QString text;
    QRectF box; // millimetres from the sheet's corner
};

// The words of a PDF's first page, in reading order as poppler finds them.
QList<Word> wordsOf(const QString& pdfPath) {
    QList<Word> words;
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(pdfPath);
    if (!pdf || pdf->numPages() < 1)
        return words;
    for (const std::unique_ptr<Poppler::TextBox>& box : pdf->page(0)->textList()) {
        const QRectF points = box->boundingBox();
        words.append(
            {box->text(), QRectF(points.topLeft() * 25.4 / 72, points.size() * 25.4 / 72)});
    }
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
        return std::make_tuple(a.text, a.box.top(), a.box.left()) <
               std::make_tuple(b.text, b.box.top(), b.box.left());
    });
    return words;
}

QImage pageImage(const QString& pdfPath, double dpi) {
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(pdfPath);
    if (!pdf || pdf->numPages() < 1)
        return QImage();
    pdf->setRenderHint(Poppler::Document::Antialiasing);
    return pdf->page(0)->renderToImage(dpi, dpi).convertToFormat(QImage::Format_RGB32);
}

// The share of pixels that differ by more than a quarter of the scale in a channel.
double differingShare(const QImage& a, const QImage& b) {
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (std::abs(qRed(lineA[x]) - qRed(lineB[x])) > 64 ||
                std::abs(qGreen(lineA[x]) - qGreen(lineB[x])) > 64 ||
                std::abs(qBlue(lineA[x]) - qBlue(lineB[x])) > 64)
                ++differing;
        }
    }
    return double(differing) / (double(a.width()) * a.height());
}

// Every field of `kind` filled with a word of its own ("F1X", "F2X", ...), and a body.
QString saveFilled(DocumentKind kind, const QString& path) {
    Document doc(kind);
    int n = 0;
    for (const FieldInfo& field : kindInfo(kind).fields) {
        if (field.name == kDateFieldName)
            doc.setDate(QDate(2026, 12, 9));
        else
            doc.setText(field.name, QStringLiteral("F%1X").arg(++n));
    }
    QTextCursor(doc.body())
        .insertText(QStringLiteral("Intimo a usted para que en el plazo de cuarenta y ocho horas "
                                   "aclare mi situación laboral, bajo apercibimiento de "
                                   "considerarme despedido.\nQueda usted debidamente notificado."));
    DocumentFile::SaveToFile(doc, path);
    return path;
}

// The ten bytes of an 80-bit extended value as `reg query` prints them, as a number.
double extendedFromHex(const QString& hex) {
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    if (bytes.size() != 10)
        return NAN;
    quint64 significand = 0;
    for (int i = 7; i >= 0; --i)
        significand = (significand << 8) | quint8(bytes[i]);
    const int word = quint8(bytes[8]) | (quint8(bytes[9]) << 8);
    const int exponent = (word & 0x7FFF) - 16383 - 63;
    const double value = std::ldexp(double(significand), exponent);
    return (word & 0x8000) ? -value : value;
}

} // namespace

class TestWindowsProgram : public QObject {
    Q_OBJECT

    WinePrefix m_wine;
    QString m_program;

    Run windowsProgram(const QStringList& args) { return m_wine.run(m_program, args); }
    // What `reg query` prints of the value `name` under HKCU\Software\VELDORAN\`key`: its type
    // and its data.
    QPair<QString, QString> registryValue(const QString& key, const QString& name) {
        const WinePrefix::RegistryValue value =
            m_wine.registryValue("HKCU\\Software\\VELDORAN\\" + key, name);
        return qMakePair(value.type, value.data);
    }

private slots:
    // The program as the installer installs it where CORREO_WINDOWS_INSTALLER names one, else
    // as laid out.
    void initTestCase() {
        QVERIFY(m_wine.start());
        const QString installer = qEnvironmentVariable("CORREO_WINDOWS_INSTALLER");
        if (installer.isEmpty()) {
            m_program = qEnvironmentVariable("CORREO_WINDOWS_LAYOUT") + "/correo-veldoran.exe";
        } else {
            QCOMPARE(m_wine.run(installer, {"/S"}).exitCode, 0);
            m_program = m_wine.driveC() + "/Program Files/CORREO - VELDORAN/correo-veldoran.exe";
        }
        QVERIFY2(QFile::exists(m_program), qPrintable(m_program));
    }
    void cleanupTestCase() { m_wine.stop(); }
    // Every case starts from a registry with no positions.
    void init() { m_wine.run("reg", {"delete", "HKCU\\Software\\VELDORAN", "/f"}); }

    void formsPrintAlike_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("conFondo");
        for (DocumentKind kind : kAllKinds) {
            QTest::addRow("%s, sin fondo", qPrintable(kindInfo(kind).name)) << int(kind) << false;
            QTest::addRow("%s, con fondo", qPrintable(kindInfo(kind).name)) << int(kind) << true;
        }
    }
    void formsPrintAlike() {
        QFETCH(int, kind);
        QFETCH(bool, conFondo);
        QTemporaryDir dir;
        const QString letter = saveFilled(DocumentKind(kind), dir.filePath("carta.frd"));
        QStringList options;
        if (conFondo)
            options << "--con-fondo";
        const Run onLinux = runProgram(QStringList{"--export-pdf", dir.filePath("linux.pdf")} +
                                           options + QStringList{letter},
                                       dir.path());
        QCOMPARE(onLinux.exitCode, 0);
        const Run onWindows = windowsProgram(
            QStringList{"--export-pdf", WinePrefix::onWine(dir.filePath("windows.pdf"))} + options +
            QStringList{WinePrefix::onWine(letter)});
        QVERIFY2(onWindows.exitCode == 0, onWindows.err.constData());

        const QList<Word> linux = wordsOf(dir.filePath("linux.pdf"));
        const QList<Word> windows = wordsOf(dir.filePath("windows.pdf"));
        QVERIFY(linux.size() > 20);
        QStringList linuxTexts, windowsTexts;
        for (const Word& w : linux)
            linuxTexts << w.text;
        for (const Word& w : windows)
            windowsTexts << w.text;
        QCOMPARE(windowsTexts, linuxTexts);
        for (qsizetype i = 0; i < linux.size(); ++i) {
            const QRectF a = linux[i].box;
            const QRectF b = windows[i].box;
            const double shift =
                qMax(qMax(std::abs(a.left() - b.left()), std::abs(a.top() - b.top())),
                     qMax(std::abs(a.right() - b.right()), std::abs(a.bottom() - b.bottom())));
            QVERIFY2(shift <= kMaxShiftMm,
                     qPrintable(QString("«%1» moved %2 mm").arg(linux[i].text).arg(shift)));
        }

        const QImage linuxPage = pageImage(dir.filePath("linux.pdf"), 50);
        const QImage windowsPage = pageImage(dir.filePath("windows.pdf"), 50);
        QCOMPARE(windowsPage.size(), linuxPage.size());
        const double share = differingShare(linuxPage, windowsPage);
        QVERIFY2(share < 0.002, qPrintable(QString("%1% of the page differs").arg(share * 100)));
    }

    // Merges running side by side all finish, each with its files: a merge's writer threads
    // ending must not leave the program waiting.
    void mergesSideBySideFinish() {
        QTemporaryDir dir;
        const QString letter = saveCarta(dir.filePath("carta.frd"));
        QFile data(dir.filePath("datos.csv"));
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write("Edit11\nGOMEZ\nLOPEZ\nDIAZ\n");
        data.close();
        for (int round = 0; round < 5; ++round) {
            std::vector<std::unique_ptr<QProcess>> merges;
            for (int i = 0; i < 3; ++i) {
                const QString out = dir.filePath(QString("salida-%1-%2").arg(round).arg(i));
                QVERIFY(QDir().mkpath(out));
                auto process = std::make_unique<QProcess>();
                m_wine.startProgram(*process, m_program,
                                    {"--merge", WinePrefix::onWine(data.fileName()), "--export-pdf",
                                     WinePrefix::onWine(out), WinePrefix::onWine(letter)});
                merges.push_back(std::move(process));
            }
            for (std::unique_ptr<QProcess>& merge : merges) {
                QVERIFY2(merge->waitForFinished(60000), "a merge did not finish");
                QCOMPARE(merge->exitCode(), 0);
            }
            for (int i = 0; i < 3; ++i)
                QCOMPARE(QDir(dir.filePath(QString("salida-%1-%2").arg(round).arg(i)))
                             .entryList(QDir::Files)
                             .size(),
                         3);
        }
    }

    // Imported positions are 10-byte REG_BINARY values, in report units (96 to the inch) as
    // 80-bit extended numbers, under the form's key.
    void importedPositionsAreRegistryValues() {
        QTemporaryDir dir;
        QFile json(dir.filePath("posiciones.json"));
        QVERIFY(json.open(QIODevice::WriteOnly));
        json.write(R"({"ca": {"RemitenteT": {"left_cm": 2.0, "top_cm": 3.5}}})");
        json.close();
        const Run r = windowsProgram({"--import-positions", WinePrefix::onWine(json.fileName())});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        for (const auto& [name, cm] :
             {std::pair{"RemitenteT_izq", 2.0}, {"RemitenteT_tope", 3.5}}) {
            const auto [type, data] = registryValue("Telegrama\\CartaDocumentoCA", name);
            QCOMPARE(type, QString("REG_BINARY"));
            QCOMPARE(data.size(), 20);
            QVERIFY2(std::abs(extendedFromHex(data) - cm * 96 / 2.54) < 1e-6, qPrintable(data));
        }
    }

    // A calibration typed into a .reg file and imported with regedit moves the field on the
    // page: 100 report units more to the left edge is 75 points (100 pixels at 96 to the
    // inch) further right.
    void aRegFileMovesTheField() {
        QTemporaryDir dir;
        const QString letter = saveCarta(dir.filePath("carta.frd"));
        QList<double> lefts;
        // 100.0 and 200.0 as 80-bit extended numbers, little-endian.
        for (const char* value :
             {"00,00,00,00,00,00,00,c8,05,40", "00,00,00,00,00,00,00,c8,06,40"}) {
            QFile reg(dir.filePath("posiciones.reg"));
            QVERIFY(reg.open(QIODevice::WriteOnly));
            reg.write(QByteArray(
                          "REGEDIT4\r\n\r\n"
                          "[HKEY_CURRENT_USER\\Software\\VELDORAN\\Telegrama\\CartaDocumentoCA]\r\n"
                          "\"RemitenteT_izq\"=hex:") +
                      value + "\r\n");
            reg.close();
            QCOMPARE(m_wine.run("regedit", {"/S", WinePrefix::onWine(reg.fileName())}).exitCode, 0);
            const auto [type, data] =
                registryValue("Telegrama\\CartaDocumentoCA", "RemitenteT_izq");
            QCOMPARE(type, QString("REG_BINARY"));
            QCOMPARE(data.toLower(), QString(value).remove(','));
            const QString pdf = dir.filePath("carta.pdf");
            const Run r = windowsProgram(
                {"--export-pdf", WinePrefix::onWine(pdf), WinePrefix::onWine(letter)});
            QVERIFY2(r.exitCode == 0, r.err.constData());
            // The sender's name in the upper copy (the lower copy has a field of its own).
            double left = NAN;
            double top = INFINITY;
            for (const Word& w : wordsOf(pdf))
                if (w.text == "PEREZJUAN" && w.box.top() < top) {
                    top = w.box.top();
                    left = w.box.left();
                }
            QVERIFY(!std::isnan(left));
            lefts << left;
        }
        QVERIFY2(
            std::abs(lefts[1] - lefts[0] - 75 * 25.4 / 72) <= kMaxShiftMm,
            qPrintable(QString("moved %1 mm, from %2 mm").arg(lefts[1] - lefts[0]).arg(lefts[0])));
    }
};

QTEST_MAIN(TestWindowsProgram)
#include "tst_windows_program.moc"
