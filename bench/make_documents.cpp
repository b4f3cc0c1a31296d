// Writes the documents the export benchmark (tools/bench-export) works on, into FOLDER:
//   carta.frd    a Correo Argentino carta documento, every sender and recipient field filled
//                and a one-page formal letter in Tahoma 10 pt with its place and date;
//   letter.rtf   the same letter body alone, for the word processor to convert;
//   doc-0001.frd ... doc-NNNN.frd, when COPIES is given: copies of carta.frd for the batch.
// Usage: make_documents FOLDER [COPIES]

#include "documents/AppError.h"
#include "documents/Document.h"
#include "documents/DocumentFile.h"
#include "documents/Fonts.h"
#include "documents/Rtf.h"
#include "documents/WordCount.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextCursor>
#include <cstdio>

namespace {

// Upper copy first; each leads its lower copy, so the lower block is filled alike.
void fillAddresses(Document& doc) {
    // The Edit2–Edit6 group gets a person's name and address and the Edit7–Edit11 group a
    // company's. Each group is set in the order its names are listed here.
    doc.setText(QStringLiteral("Edit2"), QStringLiteral("FERNÁNDEZ, MARÍA LAURA"));
    doc.setText(QStringLiteral("Edit3"),
                QStringLiteral("Av. Hipólito Yrigoyen 4521, piso 2 dto. B"));
    doc.setText(QStringLiteral("Edit4"), QStringLiteral("B1824"));
    doc.setText(QStringLiteral("Edit5"), QStringLiteral("Lanús Oeste"));
    doc.setText(QStringLiteral("Edit6"), QStringLiteral("Buenos Aires"));
    doc.setText(QStringLiteral("Edit11"), QStringLiteral("DISTRIBUIDORA DEL PLATA S.A."));
    doc.setText(QStringLiteral("Edit10"), QStringLiteral("Bv. Oroño 1250"));
    doc.setText(QStringLiteral("Edit9"), QStringLiteral("S2000"));
    doc.setText(QStringLiteral("Edit8"), QStringLiteral("Rosario"));
    doc.setText(QStringLiteral("Edit7"), QStringLiteral("Santa Fe"));
}

// A formal intimation of the kind cartas documento carry, one paragraph per entry.
const char* const kLetter[] = {
    "Lanús, 16 de marzo de 2026.",
    "Señores DISTRIBUIDORA DEL PLATA S.A.:",
    "Me dirijo a ustedes en mi carácter de trabajadora de esa empresa, donde me desempeño "
    "desde el 3 de febrero de 2019 como auxiliar administrativa en el depósito de Avellaneda, "
    "con una jornada de lunes a viernes de 8 a 17 horas, a fin de intimarles en los términos "
    "que siguen.",
    "Habiendo percibido en el mes de febrero de 2026 una remuneración inferior a la que "
    "corresponde a mi categoría según el convenio colectivo de trabajo aplicable, y no "
    "habiéndoseme abonado las horas extraordinarias trabajadas entre noviembre de 2025 y "
    "febrero de 2026, intimo a ustedes para que en el plazo perentorio de dos días hábiles de "
    "recibida la presente aclaren mi situación laboral, rectifiquen la categoría registrada y "
    "abonen las diferencias salariales adeudadas, con más sus intereses.",
    "Asimismo intimo para que en el plazo de treinta días corridos registren correctamente la "
    "relación laboral, consignando la verdadera fecha de ingreso y la remuneración real, bajo "
    "apercibimiento de lo dispuesto por los artículos 8 y 15 de la ley 24.013 y por el "
    "artículo 1 de la ley 25.323. Hago saber que en la fecha remito copia de la presente a la "
    "Administración Federal de Ingresos Públicos, conforme lo exige el artículo 11 de la "
    "citada ley.",
    "Intimo también para que en igual plazo me hagan entrega de los recibos de haberes de los "
    "últimos doce meses y de la constancia de aportes y contribuciones a la seguridad social, "
    "y para que cese de inmediato la asignación de tareas ajenas a mi puesto, que vengo "
    "realizando sin la retribución correspondiente.",
    "Todo ello bajo apercibimiento de considerarme gravemente injuriada y despedida por su "
    "exclusiva culpa, y de reclamar judicialmente las indemnizaciones previstas en los "
    "artículos 232, 233 y 245 de la Ley de Contrato de Trabajo, las multas de las leyes 24.013 "
    "y 25.323, y las que resulten del artículo 80 de la misma ley.",
    "Dejo expresa constancia de que mi voluntad es la de mantener la relación laboral, y de que "
    "la presente se envía con el solo propósito de regularizar mi situación. Quedo a su "
    "disposición en el domicilio indicado como remitente, donde tendré por válidas todas las "
    "comunicaciones que me dirijan.",
    "María Laura Fernández",
    "DNI 28.456.913",
};

// Each kLetter entry becomes one paragraph, 10 in all. The first entry goes into the block the
// empty body already has, and insertBlock runs only between entries: 9 calls, with no empty
// paragraph left at the end.
void writeLetter(Document& doc) {
    QTextCharFormat format;
    // The one format passed to every insertText, so the whole letter is Tahoma 10 pt. Text
    // inserted without a format would take the cursor's current one.
    format.setFontFamilies({QStringLiteral("Tahoma")});
    format.setFontPointSize(10);
    QTextCursor cursor(doc.body());
    bool first = true;
    for (const char* paragraph : kLetter) {
        if (!first)
            cursor.insertBlock();
        first = false;
        // The entries are UTF-8 literals with accented letters, so they are decoded as UTF-8
        // rather than Latin-1.
        cursor.insertText(QString::fromUtf8(paragraph), format);
    }
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // True only if the file opened and every byte was written; a short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv) {
    // Runs without a display unless a platform is already chosen. The GUI application object is
    // created before any document is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registerFormFonts();
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_documents FOLDER [COPIES]\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool countOk = true;
    // With no COPIES argument there are no copies and countOk stays true. A non-numeric value sets
    // countOk to false and is refused below.
    const int copies = argc == 3 ? QByteArray(argv[2]).toInt(&countOk) : 0;
    // The 9999 ceiling keeps the four-digit names unique. mkpath(".") creates FOLDER with its
    // parents and also succeeds if it already exists.
    if (!countOk || copies < 0 || copies > 9999 || !folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "usage: make_documents FOLDER [COPIES]\n");
        return 2;
    }

    Document doc(DocumentKind::CartaDocumentoCA);
    fillAddresses(doc);
    writeLetter(doc);
    const QString carta = folder.filePath(QStringLiteral("carta.frd"));
    // Saving reports failure by throwing AppError; the message is printed and the exit code is 1.
    try {
        DocumentFile::SaveToFile(doc, carta);
    } catch (const AppError& error) {
        std::fprintf(stderr, "make_documents: %s\n", qPrintable(error.message()));
        return 1;
    }
    // Only the body is written to RTF; the address fields are not in letter.rtf.
    if (!writeFile(folder.filePath(QStringLiteral("letter.rtf")), rtf::write(*doc.body()))) {
        std::fprintf(stderr, "make_documents: cannot write letter.rtf\n");
        return 1;
    }
    for (int i = 1; i <= copies; ++i) {
        // Zero-padded to four digits: i = 7 gives doc-0007.frd.
        const QString copy =
            folder.filePath(QStringLiteral("doc-%1.frd").arg(i, 4, 10, QLatin1Char('0')));
        // Removed first because QFile::copy does not overwrite an existing file. Without this,
        // running the tool again into the same folder would fail at the first copy.
        QFile::remove(copy);
        if (!QFile::copy(carta, copy)) {
            std::fprintf(stderr, "make_documents: cannot write %s\n", qPrintable(copy));
            return 1;
        }
    }
    // The word count uses the body layout width of this document kind. The byte size is read from
    // the saved file.
    std::printf("carta.frd: %d words in the letter, %lld bytes; %d copies\n",
                countBodyWords(*doc.body(), bodyLayoutWidth(DocumentKind::CartaDocumentoCA)),
                static_cast<long long>(QFile(carta).size()), copies);
    return 0;
}
