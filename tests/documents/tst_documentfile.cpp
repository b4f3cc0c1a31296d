/*
 * Tests DocumentFile, which turns a Document into bytes and back and loads and saves those bytes
 * on disk. The layout checked is a four-byte little-endian length, a field list of that many bytes
 * with one line per field, and then the body as RTF or plain text. Most tests start from a fully
 * filled Document, so any field, date or body that a load fails to set, or a failed load changes,
 * shows in the comparison. The tests also cover size ceilings on loading and saving, refusal of
 * anything but a regular file, and saves that fail without touching the earlier file.
 */
#include "documents/AppError.h"
#include "documents/Document.h"
#include "documents/DocumentFile.h"
#include "documents/Rtf.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QtEndian>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first four bytes hold list.size() with the least significant byte first, so a 9-byte list
// gets 09 00 00 00. The default body is RTF whose plain text is "cuerpo", which loadingRules
// expects after every load.
QByteArray withLength(const QByteArray& list, const QByteArray& body = "{\\rtf1 cuerpo}") {
    QByteArray out(4, '\0');
    const quint32 n = quint32(list.size());
    for (int i = 0; i < 4; ++i)
        out[i] = char((n >> (8 * i)) & 0xFF);
    return out + list + body;
}

// The line ending follows every line, including the last. toLatin1 turns the test's accented
// letters into the single bytes a Windows-1252 reader expects.
QByteArray namedList(const QStringList& lines, const char* eol = "\r\n") {
    QByteArray out;
    for (const QString& line : lines)
        out += line.toLatin1() + eol;
    return out;
}

// A document with something in every part, so that any change shows.
void fill(Document& doc) {
    // The date field is skipped because it takes a date, not free text. It is set through setDate
    // below, and only for kinds that have one.
    for (const QString& name : doc.fieldOrder())
        if (name != kDateFieldName)
            doc.setText(name, "antes " + name);
    if (doc.kindInfo().hasDate())
        doc.setDate(QDate(2020, 1, 2));
    // The body gets text as well, so a load that left the body as it was would fail the
    // comparisons.
    QTextCursor(doc.body()).insertText("Cuerpo anterior");
}

// Returns the AppError message, or an empty string when fromBytes succeeds; any other exception
// propagates to QTest.
QString loadError(Document& doc, const QByteArray& bytes) {
    try {
        DocumentFile::fromBytes(doc, bytes);
    } catch (const AppError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

class TestDocumentFile : public QObject {
    Q_OBJECT
private slots:

    // The header 0xAC is 172, the byte count of the field list. With twenty names from Edit2 to
    // Edit21, eight one-digit lines of 8 bytes and twelve two-digit lines of 9 bytes give 64 + 108
    // = 172.
    void emptyDocumentsHaveKnownLengths() {
        Document carta(DocumentKind::CartaDocumentoCA);
        const QByteArray bytes = DocumentFile::toBytes(carta);
        QCOMPARE(bytes.left(4), QByteArray("\xAC\x00\x00\x00", 4));
        QVERIFY(bytes.mid(4, 172).startsWith("Edit2=\r\nEdit3=\r\n"));
        QVERIFY(bytes.mid(4, 172).endsWith("Edit21=\r\n"));
        QVERIFY(bytes.mid(4 + 172).startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));

        // A telegram's list holds bare values, so an empty one is 13 CR LF pairs: 26 bytes, 0x1A
        // in the header.
        Document telegram(DocumentKind::Telegrama);
        const QByteArray tbytes = DocumentFile::toBytes(telegram);
        QCOMPARE(tbytes.left(4 + 26),
                 QByteArray("\x1A\x00\x00\x00", 4) + QByteArray("\r\n").repeated(13));
    }

    // Field text is written as Windows-1252. ñ, ó and € each take one byte, Ł and ź are written as
    // L and z, and an '=' inside a value is written as it is.
    void fieldListIsWindows1252InFieldOrder() {
        Document oca(DocumentKind::CartaDocumentoOCA);
        oca.setText("Edit2", "Peña = Señor");
        oca.setText("Edit11", "Łódź €");
        const QByteArray bytes = DocumentFile::toBytes(oca);
        // The field list is everything between the four-byte header and the first "{\rtf".
        const QByteArray list = bytes.mid(4, bytes.indexOf("{\\rtf") - 4);
        QVERIFY(list.startsWith("Edit2=Pe\xF1"
                                "a = Se\xF1or\r\nEdit3=\r\n"));
        // OCA writes the recipient's name right after the sender's block.
        QVERIFY(list.contains("Edit6=\r\nEdit11=L\xF3"
                              "dz \x80\r\nEdit10="));
    }

    // Each row fills a document, loads the list with the default RTF body and checks the
    // "name=text" pairs, split at their first '='.
    void loadingRules_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QStringList>("expected"); // "name=text" pairs that must hold afterwards
        const int ca = int(DocumentKind::CartaDocumentoCA), tel = int(DocumentKind::Telegrama);
        // CR LF, a lone CR and a lone LF all end a line, and the last line needs no break. Edit16
        // ends empty although Edit2 gets "Ana", so a load sets each field from its own line and
        // does not copy a leader into its follower.
        QTest::newRow("CR LF") << ca << namedList({"Edit2=Ana", "Edit3=Calle 1"})
                               << QStringList{"Edit2=Ana", "Edit3=Calle 1", "Edit16="};
        QTest::newRow("lone CR") << ca << namedList({"Edit2=Ana", "Edit3=Calle 1"}, "\r")
                                 << QStringList{"Edit2=Ana", "Edit3=Calle 1"};
        QTest::newRow("lone LF, no final break") << ca << QByteArray("Edit2=Ana\nEdit3=Calle 1")
                                                 << QStringList{"Edit2=Ana", "Edit3=Calle 1"};
        // Names match in any case. The value is everything after the first '=', so later '=' signs
        // stay in the text.
        QTest::newRow("names ignore case")
            << ca << namedList({"EDIT2=Ana", "edit3=x"}) << QStringList{"Edit2=Ana", "Edit3=x"};
        QTest::newRow("first = splits")
            << ca << namedList({"Edit2=a=b="}) << QStringList{"Edit2=a=b="};
        // When a name repeats, the first line wins.
        QTest::newRow("first matching line wins")
            << ca << namedList({"Edit2=uno", "Edit2=dos"}) << QStringList{"Edit2=uno"};
        // Edit7 is absent from the list and ends empty, while Edit17 keeps the text its own line
        // gives it. Fields with no line, such as Edit8 and Edit18, are emptied.
        QTest::newRow("missing line empties field and its copy")
            << ca << namedList({"Edit2=Ana", "Edit17=propio"})
            << QStringList{"Edit7=", "Edit17=propio", "Edit8=", "Edit18="};
        QTest::newRow("lower copy keeps its own text")
            << ca << namedList({"Edit2=Ana", "Edit16=A. Gómez"})
            << QStringList{"Edit2=Ana", "Edit16=A. Gómez"};
        // Lines with no '=' or with an unknown name are skipped; the fields they do not reach end
        // empty.
        QTest::newRow("junk lines ignored")
            << ca << namedList({"sin igual", "Otro=1", "Edit4=5000"})
            << QStringList{"Edit4=5000", "Edit2="};
        // The explicit length of 22 keeps the NUL in the array. The NUL ends the list although the
        // header covers more, so Edit3 after it counts as missing.
        QTest::newRow("NUL ends the list") << ca << QByteArray("Edit2=Ana\r\n\0Edit3=x\r\n", 22)
                                           << QStringList{"Edit2=Ana", "Edit3="};
        // A byte-order mark selects UTF-8, UTF-16LE or UTF-16BE. Without one the list is read as
        // Windows-1252, where 0x93 and 0x94 are the curly quotes shown in the expected text.
        QTest::newRow("UTF-8 mark") << ca
                                    << QByteArray("\xEF\xBB\xBF"
                                                  "Edit2=Mu\xC3\xB1oz \xD0\x96\r\n")
                                    << QStringList{"Edit2=Muñoz Ж"};
        // The byte count is given because the UTF-16 data holds NULs, which would end a C string.
        QTest::newRow("UTF-16LE mark") << ca
                                       << QByteArray("\xFF\xFE"
                                                     "E\0d\0i\0t\0002\0=\0\xF1\0\r\0\n\0",
                                                     20)
                                       << QStringList{"Edit2=ñ"};
        QTest::newRow("UTF-16BE mark")
            << ca << QByteArray("\xFE\xFF\0E\0d\0i\0t\0002\0=\0\xF1\0\r\0\n", 20)
            << QStringList{"Edit2=ñ"};
        QTest::newRow("Windows-1252") << ca
                                      << QByteArray("Edit2=\x93"
                                                    "Pe\xF1"
                                                    "a\x94\r\n")
                                      << QStringList{"Edit2=“Peña”"};
        // A telegram is read by position: line i fills the i-th field of its order, and lines
        // after the thirteenth ("sobra") are ignored. The eleventh line is the date, read day
        // first and shown as 09/12/2026.
        QStringList lines;
        for (int i = 1; i <= 13; ++i)
            lines << QString("linea%1").arg(i);
        lines[10] = "9/12/2026";
        QTest::newRow("telegram by position")
            << tel << namedList(lines + QStringList{"sobra"})
            << QStringList{"Edit2=linea1",   "Edit3=linea2",
                           "Edit13=linea10", "RzDateTimeEdit1=09/12/2026",
                           "Edit6=linea12",  "Edit12=linea13"};
        // An invalid date leaves the date empty without failing the load, and the other lines
        // still load.
        lines[10] = "31/02/2026";
        QTest::newRow("telegram bad date is no date")
            << tel << namedList(lines) << QStringList{"RzDateTimeEdit1=", "Edit12=linea13"};
        // A carta's named list loaded into a telegram is still read by position, so whole
        // "name=value" lines become values. The thirteenth line of the carta order is Edit14's,
        // and the eleventh is not a date.
        QStringList named;
        for (const QString& name : kindInfo(DocumentKind::CartaDocumentoCA).fieldOrder)
            named << name + "=v" + name;
        QTest::newRow("named file into telegram")
            << tel << namedList(named)
            << QStringList{"Edit2=Edit2=vEdit2", "Edit3=Edit3=vEdit3",
                           "RzDateTimeEdit1=", "Edit12=Edit14=vEdit14"};
        // A telegram's lines loaded into a carta match no names, so every carta field ends empty.
        QTest::newRow("positional file into carta")
            << ca << namedList(lines) << QStringList{"Edit2=", "Edit21="};
    }
    void loadingRules() {
        QFETCH(int, kind);
        QFETCH(QByteArray, list);
        QFETCH(QStringList, expected);
        Document doc{DocumentKind(kind)};
        fill(doc);
        DocumentFile::fromBytes(doc, withLength(list));
        for (const QString& pair : expected) {
            const qsizetype eq = pair.indexOf('=');
            QCOMPARE(doc.text(pair.left(eq)), pair.mid(eq + 1));
        }
        QCOMPARE(doc.body()->toPlainText(), QString("cuerpo"));
    }

    // A body starting with "{\rtf" in any case is read as RTF. Any other body is plain text in
    // Windows-1252, with CR LF and LF as paragraph breaks. RTF cut short keeps what was read, and
    // RTF the reader rejects is shown as its raw text.
    void bodyForms_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("rtf") << QByteArray("{\\rtf1\\ansi {\\b Hola} mundo\\par fin}")
                             << "Hola mundo\nfin";
        QTest::newRow("rtf any case") << QByteArray("{\\RTF1 x}") << "x";
        QTest::newRow("plain text")
            << QByteArray("Se\xF1or:\r\nle comunico\nque") << "Señor:\nle comunico\nque";
        QTest::newRow("rtf without its closing brace")
            << QByteArray("{\\rtf1 sin cerrar") << "sin cerrar";
        QTest::newRow("rtf cut in a group")
            << QByteArray("{\\rtf1\\ansi {\\b Hola} mun") << "Hola mun";
        QTest::newRow("broken rtf falls back to text")
            << QByteArray("{\\rtf1 \\bin99 sin datos}") << "{\\rtf1 \\bin99 sin datos}";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void bodyForms() {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        Document doc(DocumentKind::CartaDocumentoOCA);
        fill(doc);
        DocumentFile::fromBytes(doc, withLength(namedList({"Edit2=x"}), body));
        QCOMPARE(doc.body()->toPlainText(), text);
    }

    // A saved carta documento whose file lost its end: the body shows the text it still
    // holds, with its bold, and never the RTF markup.
    void cutShortFileLoadsItsText_data() {
        // Each row cuts a saved carta at the last occurrence of its marker and expects the body to
        // keep the text read before the cut. Cutting before "ita\" leaves "negr", the part of the
        // bold word written so far.
        QTest::addColumn<QByteArray>("cutBefore"); // the file ends before its last occurrence
        QTest::addColumn<QString>("text");
        QTest::newRow("closing brace lost") << QByteArray("}") << "Señor: negrita fin";
        QTest::newRow("in the last word") << QByteArray("in\n}") << "Señor: negrita f";
        QTest::newRow("in a control word") << QByteArray("s20\\b0") << "Señor: negrita";
        QTest::newRow("in the bold word") << QByteArray("ita\\") << "Señor: negr";
        // A cut inside the escape for ñ drops the partial letter and all that follows, leaving
        // "Se".
        QTest::newRow("in an escaped letter") << QByteArray("1or") << "Se";
        QTest::newRow("before the text") << QByteArray("\\pard") << "";
    }
    void cutShortFileLoadsItsText() {
        QFETCH(QByteArray, cutBefore);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath("carta.frd");
        {
            Document doc(DocumentKind::CartaDocumentoCA);
            doc.setText("Edit2", "Ana Gómez");
            QTextCursor cursor(doc.body());
            cursor.insertText("Señor: ");
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            cursor.insertText("negrita", bold);
            cursor.insertText(" fin", QTextCharFormat());
            DocumentFile::SaveToFile(doc, path);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray whole = file.readAll();
        // lastIndexOf picks the occurrence nearest the end. The check that follows makes sure the
        // cut falls inside the body, not in the field list.
        const qsizetype cut = whole.lastIndexOf(cutBefore);
        QVERIFY(cut > whole.indexOf("{\\rtf"));
        QVERIFY(file.resize(cut));
        file.close();

        Document back(DocumentKind::CartaDocumentoCA);
        fill(back);
        DocumentFile::LoadFromFile(back, path);
        QCOMPARE(back.text("Edit2"), QString("Ana Gómez"));
        QTextDocument* body = back.body();
        QCOMPARE(body->toPlainText(), text);
        // A cursor reports the format of the character before it, hence pos + 1. "Señor: " is 7
        // characters, so exactly positions 7 to 13, the letters of "negrita", must be bold.
        for (int pos = 0; pos < text.size(); ++pos) {
            QTextCursor at(body);
            at.setPosition(pos + 1);
            const bool bold = at.charFormat().fontWeight() == QFont::Bold;
            QVERIFY2(bold == (pos >= 7 && pos < 14), qPrintable(QString::number(pos)));
        }
    }

    void plainTextTakesTheDefaultFont() {
        Document doc(DocumentKind::CartaDocumentoCA);
        DocumentFile::fromBytes(doc, withLength(namedList({"Edit2=x"}), "hola"));
        // The first fragment's format is resolved against the document default. Plain text sets no
        // family or size of its own, so it ends up with the kind's 10 pt default.
        const QFont font = doc.body()->begin().begin().fragment().charFormat().font().resolve(
            doc.body()->defaultFont());
        QCOMPARE(font.family(), QString("Tahoma"));
        QCOMPARE(font.pointSize(), 10);
    }

    // Each row gives the exact message for its fault. The document's bytes are compared before and
    // after, so a failing load must not apply any part of the file.
    void errorsLeaveTheDocumentUnchanged_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const int ca = int(DocumentKind::CartaDocumentoCA), tel = int(DocumentKind::Telegrama);
        QTest::newRow("empty file")
            << ca << QByteArray() << "El documento está dañado: es más corto que su encabezado.";
        QTest::newRow("three bytes") << ca << QByteArray("\x01\0\0", 3)
                                     << "El documento está dañado: es más corto que su encabezado.";
        // A length of zero and one of FF FF FF FF both count as no fields, so the header is read
        // as a signed value and anything below one is refused.
        QTest::newRow("zero length")
            << ca << QByteArray("\0\0\0\0{\\rtf1 x}", 12)
            << "El documento está dañado: su encabezado no indica ningún campo.";
        QTest::newRow("negative length") << ca
                                         << QByteArray("\xFF\xFF\xFF\xFF"
                                                       "Edit2=x")
                                         << "El documento está dañado: su encabezado no indica "
                                            "ningún campo.";
        // The header claims 0x20 = 32 bytes but only 9 follow.
        QTest::newRow("length past the end") << ca
                                             << QByteArray("\x20\0\0\0"
                                                           "Edit2=x\r\n",
                                                           13)
                                             << "El documento está dañado: termina antes de lo "
                                                "que indica su encabezado.";
        // A telegram needs all 13 lines. The message counts the lines found, so a list that is
        // only a NUL reports 0.
        QTest::newRow("telegram short of lines")
            << tel
            << withLength(namedList({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}))
            << "El documento está dañado: tiene 12 de los 13 campos de un telegrama.";
        QTest::newRow("telegram empty list")
            << tel << withLength(QByteArray("\0", 1), "")
            << "El documento está dañado: tiene 0 de los 13 campos de un telegrama.";
        // RTF the reader rejects, followed by NUL bytes, is refused rather than shown as text.
        QTest::newRow("body neither rtf nor text")
            << ca << withLength(namedList({"Edit2=x"}), QByteArray("{\\rtf1 \\bin99 \0\0", 16))
            << "El documento está dañado: su cuerpo no es RTF ni texto.";
    }
    void errorsLeaveTheDocumentUnchanged() {
        QFETCH(int, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        Document doc{DocumentKind(kind)};
        fill(doc);
        const QByteArray before = DocumentFile::toBytes(doc);
        QCOMPARE(loadError(doc, bytes), message);
        QCOMPARE(DocumentFile::toBytes(doc), before);
    }

    // For each kind the first field gets an '=' and guillemets, and the body gets bold text with a
    // letter outside Windows-1252. The document is saved under the kind's extension and loaded
    // into a new document. Fields, date and plain text must match, and equal re-serialized bytes
    // show that the formatting survived too.
    void roundTripThroughAFile() {
        QTemporaryDir dir;
        for (DocumentKind kind : kAllKinds) {
            Document doc(kind);
            fill(doc);
            doc.setText(doc.fieldOrder().first(), "Razón = S.A. «Año»");
            QTextCursor cursor(doc.body());
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            cursor.insertText(" negrita Ж", bold);
            const QString path = dir.filePath("doc" + kindInfo(kind).extension);
            DocumentFile::SaveToFile(doc, path);

            Document back(kind);
            DocumentFile::LoadFromFile(back, path);
            for (const QString& name : doc.fieldOrder())
                QCOMPARE(back.text(name), doc.text(name));
            QCOMPARE(back.date(), doc.date());
            QCOMPARE(back.body()->toPlainText(), doc.body()->toPlainText());
            QCOMPARE(DocumentFile::toBytes(back), DocumentFile::toBytes(doc));
        }
    }

    // Loading matches lines by name, so a file from one carta kind fills the same fields in the
    // other kind, even though the other kind orders its fields differently.
    void cartaFilesMoveBetweenCarriers() {
        Document ca(DocumentKind::CartaDocumentoCA);
        fill(ca);
        Document oca(DocumentKind::CartaDocumentoOCA);
        DocumentFile::fromBytes(oca, DocumentFile::toBytes(ca));
        for (const QString& name : ca.fieldOrder())
            QCOMPARE(oca.text(name), ca.text(name));
    }

    // The message names the missing folder, not only the file, and the filled document stays as it
    // was.
    void cannotOpen() {
        Document doc(DocumentKind::CartaDocumentoCA);
        fill(doc);
        const QByteArray before = DocumentFile::toBytes(doc);
        const QString path = QDir::temp().filePath("no-existe/carta.frd");
        try {
            DocumentFile::LoadFromFile(doc, path);
            QFAIL("loading a missing file must fail");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), "No se pudo abrir «" + path + "»: la carpeta «" +
                                      QDir::temp().filePath("no-existe") + "» no existe.");
        }
        QCOMPARE(DocumentFile::toBytes(doc), before);
    }

    // Only regular files are opened, at once: a FIFO (which would wait for a writer), a
    // device that never ends, a folder. The document stays as it was.
    void onlyRegularFilesAreOpened_data() {
        // For the devices, kind is itself the path. For "fifo" and "folder", the test creates that
        // object in a temporary directory.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("fifo") << "fifo"
                              << "no es un archivo común (es una tubería o un dispositivo)";
        QTest::newRow("/dev/zero") << "/dev/zero"
                                   << "no es un archivo común (es una tubería o un dispositivo)";
        QTest::newRow("/dev/urandom") << "/dev/urandom"
                                      << "no es un archivo común (es una tubería o un dispositivo)";
        QTest::newRow("folder") << "folder"
                                << "es una carpeta, no un archivo";
    }
    void onlyRegularFilesAreOpened() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString path = kind;
        if (kind == "fifo") {
            path = dir.filePath("carta.frd");
            // Opening a FIFO for reading would block until a writer appears, so the time check
            // below fails if the load opens the path before checking its type.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == "folder") {
            path = dir.filePath("carpeta.frd");
            QVERIFY(QDir().mkdir(path));
        }
        Document doc(DocumentKind::CartaDocumentoCA);
        fill(doc);
        const QByteArray before = DocumentFile::toBytes(doc);
        QElapsedTimer timer;
        timer.start();
        QString message;
        try {
            DocumentFile::LoadFromFile(doc, path);
        } catch (const AppError& e) {
            message = e.message();
        }
        QVERIFY(timer.elapsed() < 2000); // no waiting for a writer, no reading forever
        QCOMPARE(message, "No se pudo abrir «" + path + "»: " + reason + ".");
        QCOMPARE(DocumentFile::toBytes(doc), before);
    }

    // Files over 64 MB and field lists over 1 MB are refused before they are read; right at
    // the ceilings they are read.
    void sizeCeilings_data() {
        // A row with an empty error must load. Otherwise the message must end with the error and
        // the document must not change.
        QTest::addColumn<qint64>("fileSize");
        QTest::addColumn<qint64>("fieldListSize");
        QTest::addColumn<QString>("error"); // empty: it loads
        // At the ceiling the file is read: its body then meets the body's own limits.
        QTest::newRow("file at 64 MB")
            << qint64(64) * 1024 * 1024 << qint64(100)
            << "»: el cuerpo tiene más de 100.000 párrafos; el máximo es 100.000.";
        // 64 MiB + 1 is shown as 67.108.865 bytes with dot separators, while 140 MiB + 300 KiB is
        // about 140.29 MiB and is shown as "140,3 MB".
        QTest::newRow("file 1 byte over")
            << qint64(64) * 1024 * 1024 + 1 << qint64(100)
            << "»: el archivo ocupa 67.108.865 bytes; el máximo es 64 MB.";
        QTest::newRow("file of 140 MB") << qint64(140) * 1024 * 1024 + 300 * 1024 << qint64(100)
                                        << "»: el archivo ocupa 140,3 MB; el máximo es 64 MB.";
        // A field list of exactly 1 MiB inside a 2 MiB file loads, while one byte more is refused.
        QTest::newRow("field list at 1 MB")
            << qint64(2) * 1024 * 1024 << qint64(1024) * 1024 << QString();
        QTest::newRow("field list over 1 MB")
            << qint64(2) * 1024 * 1024 << qint64(1024) * 1024 + 1
            << "»: la lista de campos ocupa 1.048.577 bytes; el máximo es 1 MB.";
    }
    void sizeCeilings() {
        QFETCH(qint64, fileSize);
        QFETCH(qint64, fieldListSize);
        QFETCH(QString, error);
        // A field list of line feeds, a plain-text body of blank lines up to the size.
        QTemporaryDir dir;
        const QString path = dir.filePath("grande.frt");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QByteArray head(4, '\0');
            // The field list length is written as a signed 32-bit little-endian value.
            qToLittleEndian<qint32>(qint32(fieldListSize), head.data());
            file.write(head);
            file.write(QByteArray(fieldListSize, '\n'));
            // Lines of 78 spaces: within the body's limits on paragraphs' length.
            QByteArray chunk;
            // The chunk is 13,107 lines of 80 bytes, 1,048,560 bytes in all. The loop writes it
            // again and again, and its last write is cut to what is left, so the file reaches
            // fileSize exactly.
            for (int i = 0; i < 1024 * 1024 / 80; ++i)
                chunk += QByteArray(78, ' ') + "\r\n";
            for (qint64 left = fileSize - 4 - fieldListSize; left > 0; left -= chunk.size())
                file.write(chunk.constData(), qMin<qint64>(left, chunk.size()));
        }
        // This confirms the file was built at the intended size before the load is tried.
        QCOMPARE(QFileInfo(path).size(), fileSize);
        Document doc(DocumentKind::Telegrama);
        fill(doc);
        const QByteArray before = DocumentFile::toBytes(doc);
        QString message;
        try {
            DocumentFile::LoadFromFile(doc, path);
        } catch (const AppError& e) {
            message = e.message();
        }
        if (error.isEmpty()) {
            QCOMPARE(message, QString());
            // The list holds only line feeds, so the telegram reads empty lines, and these
            // overwrite the filled fields.
            QCOMPARE(doc.text(doc.fieldOrder().first()), QString()); // the line feeds emptied it
        } else {
            QVERIFY2(message.endsWith(error), qPrintable(message));
            // The file is refused before it is read, so the filled document must be byte-for-byte
            // the same.
            QCOMPARE(DocumentFile::toBytes(doc), before);
        }
    }

    // What the program saves, it opens: a body at a load's limit saves and reads back whole;
    // one past it is refused by the save with the reason, nothing is written and the earlier
    // file stays as it was.
    void savedFilesOpenAgain_data() {
        // shape picks how the body is built and size sets its amount. Each limit has one row at
        // the limit, which must save and load, and one row past it: an unbroken run of 4,000
        // characters, a paragraph of 32,000, 100,000 paragraphs and 1,000 font families.
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("error"); // empty: saves and opens
        QTest::newRow("word of 4,000") << "word" << 4'000 << QString();
        QTest::newRow("word of 4,100")
            << "word" << 4'100
            << "No se guardó «carta.frd»: el cuerpo tiene un texto de 4.100 caracteres sin "
               "espacios; el máximo es 4.000.";
        QTest::newRow("paragraph of 32,000") << "paragraph" << 32'000 << QString();
        QTest::newRow("paragraph of 32,001")
            << "paragraph" << 32'001
            << "No se guardó «carta.frd»: el cuerpo tiene un párrafo de 32.001 caracteres; el "
               "máximo es 32.000.";
        QTest::newRow("100,000 paragraphs") << "paragraphs" << 100'000 << QString();
        QTest::newRow("100,001 paragraphs")
            << "paragraphs" << 100'001
            << "No se guardó «carta.frd»: el cuerpo tiene más de 100.000 párrafos; el máximo es "
               "100.000.";
        QTest::newRow("1,000 typefaces") << "typefaces" << 1'000 << QString();
        QTest::newRow("1,001 typefaces")
            << "typefaces" << 1'001
            << "No se guardó «carta.frd»: el cuerpo usa más de 1.000 tipos de letra; el máximo "
               "es 1.000.";
    }
    void savedFilesOpenAgain() {
        QFETCH(QString, shape);
        QFETCH(int, size);
        QFETCH(QString, error);
        Document doc(DocumentKind::CartaDocumentoCA);
        QTextCursor cursor(doc.body());
        if (shape == "word") {
            // The run of x's is size characters long, with a word on each side.
            cursor.insertText("Intimo " + QString(size, QLatin1Char('x')) + " plazo");
        } else if (shape == "paragraph") {
            // "palabra " repeats past size, is cut to size - 1 and ends in "z", so the paragraph
            // has exactly size characters and no trailing space.
            QString text;
            while (text.size() < size)
                text += "palabra ";
            text.truncate(size - 1);
            cursor.insertText(text + "z");
        } else if (shape == "paragraphs") {
            // insertText turns each QChar::ParagraphSeparator into a block break, which gives size
            // one-letter paragraphs.
            QString text = "a";
            for (int i = 1; i < size; ++i)
                text += QChar::ParagraphSeparator + QStringLiteral("a");
            cursor.insertText(text);
        } else {
            // Each "a " gets its own family name, so the body uses size distinct families.
            for (int i = 0; i < size; ++i) {
                QTextCharFormat format;
                format.setFontFamilies({QString("Letra %1").arg(i)});
                cursor.insertText("a ", format);
            }
        }
        QTemporaryDir dir;
        const QString path = dir.filePath("carta.frd");
        // A valid file is saved first at the same path. A refused save must leave its bytes as
        // they were and no extra file in the folder.
        Document earlier(DocumentKind::CartaDocumentoCA);
        fill(earlier);
        DocumentFile::SaveToFile(earlier, path);
        const QByteArray before = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QString message;
        try {
            DocumentFile::SaveToFile(doc, path);
        } catch (const AppError& e) {
            message = e.message();
        }
        if (!error.isEmpty()) {
            // The message only has to start with the reason.
            QVERIFY2(message.startsWith(error), qPrintable(message));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), before);
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"carta.frd"});
            return;
        }
        QCOMPARE(message, QString());
        Document back(DocumentKind::CartaDocumentoCA);
        DocumentFile::LoadFromFile(back, path);
        QCOMPARE(back.body()->toPlainText(), doc.body()->toPlainText());
        // Comparing block counts catches paragraphs that were merged or split, which plain text
        // alone could hide.
        QCOMPARE(back.body()->blockCount(), doc.body()->blockCount());
    }

    void cannotCreate_data() {
        QTest::addColumn<QString>("path");
        QTemporaryDir dir;
        // One path is in a folder that does not exist, and the other is on a file system that does
        // not allow writing.
        QTest::newRow("missing folder") << QDir::temp().filePath("no-existe-xyz/carta.frd");
        QTest::newRow("read-only file system") << "/proc/carta.frd";
    }
    void cannotCreate() {
        QFETCH(QString, path);
        Document doc(DocumentKind::CartaDocumentoCA);
        try {
            DocumentFile::SaveToFile(doc, path);
            QFAIL("saving must fail");
        } catch (const AppError& e) {
            QVERIFY2(e.message().startsWith("No se pudo crear «" + path + "»: "),
                     qPrintable(e.message()));
        }
        // A failed create must leave no file at the path.
        QVERIFY(!QFile::exists(path));
    }

    // A folder that takes no new file (a shared folder, say) holding a writable document: the
    // save writes the file in place instead of failing.
    void savesInPlaceWhereTheFolderTakesNoNewFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("carta.frd");
        // The folder first lets anyone write so the first save can create the file. The file is
        // then made writable by others, and the folder loses all write permission, so no new entry
        // can be made in it.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                              QFileDevice::WriteOther | QFileDevice::ExeOther);
        Document doc(DocumentKind::CartaDocumentoCA);
        DocumentFile::SaveToFile(doc, path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ReadOther | QFileDevice::WriteOther);
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther);
        // Root may create files anywhere: act as an ordinary user for the save.
        const bool root = geteuid() == 0;
        // Root ignores these permissions, so the test switches to a non-root id. The group id
        // changes first because a non-root effective user could not change it afterwards; on the
        // way back the user id is restored first for the same reason.
        if (root)
            QVERIFY(setegid(65534) == 0 && seteuid(65534) == 0);
        fill(doc);
        QString error;
        try {
            DocumentFile::SaveToFile(doc, path);
        } catch (const AppError& e) {
            error = e.message();
        }
        QString newFileError;
        try {
            DocumentFile::SaveToFile(doc, dir.filePath("otra.frd"));
        } catch (const AppError& e) {
            newFileError = e.message();
        }
        if (root)
            QVERIFY(seteuid(0) == 0 && setegid(0) == 0);
        // The owner gets write permission back so QTemporaryDir can remove the folder.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
        QCOMPARE(error, QString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file written in place must hold exactly the filled document's bytes.
        QCOMPARE(file.readAll(), DocumentFile::toBytes(doc));
        // A new file there still cannot be made, and says so.
        QVERIFY2(newFileError.startsWith("No se pudo crear «"), qPrintable(newFileError));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"carta.frd"});
    }

    void failedWriteKeepsTheEarlierFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("carta.frd");
        Document doc(DocumentKind::CartaDocumentoCA);
        fill(doc);
        DocumentFile::SaveToFile(doc, path);
        const QByteArray earlier = DocumentFile::toBytes(doc);

        // A body far larger than the files this process may now write: the write fails part-way.
        QTextCursor(doc.body())
            .insertText(
                (QString("palabra ").repeated(500) + QChar::ParagraphSeparator).repeated(50));
        // With SIGXFSZ ignored, going over RLIMIT_FSIZE makes the write return an error instead of
        // ending the process. The soft limit is lowered to 4096 bytes only around the save and is
        // put back before any check can return early.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);
        QString message;
        try {
            DocumentFile::SaveToFile(doc, path);
        } catch (const AppError& e) {
            message = e.message();
        }
        setrlimit(RLIMIT_FSIZE, &old);
        // The message says the earlier file is kept. The checks that follow confirm it still holds
        // the earlier bytes and that no other file was left in the folder.
        QCOMPARE(message, "No se pudo escribir «" + path +
                              "»: el sistema no pudo escribir el archivo. El archivo anterior, si "
                              "lo había, queda como estaba.");

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), earlier);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"carta.frd"});
    }
};

QTEST_MAIN(TestDocumentFile)
#include "tst_documentfile.moc"
