/*
 * Builds a PDF's document information in two forms: an XMP packet, which `xmpPacket` returns for
 * the caller to pass to the writer, and an incremental update that `documentInfoUpdate` produces
 * to be appended after the file's last trailer. The update reads that trailer for the root, the
 * info reference, the object count, the ID and the previous cross-reference offset. It then writes
 * the info object again under its own number, with a one-entry cross-reference section whose /Prev
 * points back, so no earlier byte changes. Each date is the given creation time in UTC.
 */
#include "forms/output/PdfMetadata.h"

#include "documents/AppError.h"

#include <QRegularExpression>
#include <QtGlobal>

namespace PdfMetadata {

namespace {

// Escapes &, <, > and quotes, so option text cannot break the packet's markup.
QByteArray xmlEscaped(const QString& text) {
    return text.toHtmlEscaped().toUtf8();
}

QByteArray xmpDate(const QDateTime& when) {
    return when.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).toLatin1();
}

QByteArray pdfDate(const QDateTime& when) {
    return "D:" + when.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z";
}

QString producer() {
    return QStringLiteral("Qt ") + QString::fromLatin1(qVersion());
}

// The value after `key` in a trailer dictionary: a number, a reference "n g R" or an array.
QByteArray trailerValue(const QByteArray& trailer, const char* key) {
    // Anchored at the text right after the key, so a reference wins over the bare number it starts
    // with, and an array stops at its first closing bracket.
    static const QRegularExpression reference(
        QStringLiteral("^\\s*(\\d+\\s+\\d+\\s+R|\\d+|\\[[^\\]]*\\])"));
    // The first occurrence of the key; an absent key gives an empty value, which the caller
    // rejects.
    const qsizetype at = trailer.indexOf(key);
    if (at < 0)
        return {};
    const QRegularExpressionMatch match =
        reference.match(QString::fromLatin1(trailer.mid(at + qstrlen(key))));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

} // namespace

// Each UTF-16 unit as four uppercase hex digits after the byte order mark: "Añ" gives
// <FEFF004100F1>.
QByteArray textString(const QString& text) {
    QByteArray bytes("<FEFF");
    for (const QChar c : text)
        bytes += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return bytes + '>';
}

QByteArray xmpPacket(const PdfOptions& options, const QDateTime& created) {
    QByteArray xmp;
    xmp += "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
           "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
           "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
           "<dc:format>application/pdf</dc:format>\n";
    // Optional elements appear only for non-empty options; an empty option adds nothing.
    if (!options.title.isEmpty())
        xmp += "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + xmlEscaped(options.title) +
               "</rdf:li></rdf:Alt></dc:title>\n";
    if (!options.author.isEmpty())
        xmp += "<dc:creator><rdf:Seq><rdf:li>" + xmlEscaped(options.author) +
               "</rdf:li></rdf:Seq></dc:creator>\n";
    if (!options.subject.isEmpty())
        xmp += "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
               xmlEscaped(options.subject) + "</rdf:li></rdf:Alt></dc:description>\n";
    xmp += "</rdf:Description>\n"
           "<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
           "<pdf:Producer>" +
           xmlEscaped(producer()) + "</pdf:Producer>\n";
    if (!options.keywords.isEmpty())
        xmp += "<pdf:Keywords>" + xmlEscaped(options.keywords) + "</pdf:Keywords>\n";
    xmp += "</rdf:Description>\n"
           "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n";
    if (!options.creator.isEmpty())
        xmp += "<xmp:CreatorTool>" + xmlEscaped(options.creator) + "</xmp:CreatorTool>\n";
    const QByteArray date = xmpDate(created);
    xmp += "<xmp:CreateDate>" + date + "</xmp:CreateDate>\n<xmp:ModifyDate>" + date +
           "</xmp:ModifyDate>\n<xmp:MetadataDate>" + date +
           "</xmp:MetadataDate>\n</rdf:Description>\n";
    // The PDF/A identification is added only for PDF/A-1b files and declares part 1, conformance
    // B.
    if (options.pdfA1b)
        xmp += "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
               "<pdfaid:part>1</pdfaid:part>\n<pdfaid:conformance>B</pdfaid:conformance>\n"
               "</rdf:Description>\n";
    xmp += "</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
    return xmp;
}

QByteArray documentInfoUpdate(const QByteArray& end, qint64 size, const PdfOptions& options,
                              const QDateTime& created) {
    // A `startxref` of -1 makes the second search run from the end, so both are checked together
    // below.
    const qsizetype startxref = end.lastIndexOf("startxref");
    const qsizetype trailerAt = end.lastIndexOf("trailer", startxref);
    if (startxref < 0 || trailerAt < 0)
        throw AppError(QStringLiteral("El PDF escrito no tiene tabla de referencias."));
    const QByteArray trailer = end.mid(trailerAt, startxref - trailerAt);
    // The offset on the line after "startxref" (9 characters): "startxref\n12345\n%%EOF" gives
    // 12345.
    const QByteArray previous = end.mid(startxref + 9, 32).trimmed().split('\n').value(0).trimmed();
    const QByteArray root = trailerValue(trailer, "/Root");
    const QByteArray info = trailerValue(trailer, "/Info");
    const qint64 objects = trailerValue(trailer, "/Size").toLongLong();
    if (root.isEmpty() || info.isEmpty() || objects <= 0 || previous.toLongLong() <= 0)
        throw AppError(QStringLiteral("El PDF escrito no tiene tabla de referencias."));
    // "7 0 R" gives 7; the object is written again with generation 0.
    const QByteArray infoNumber = info.split(' ').value(0);

    // Offsets count from the start of the file, of which `end` is the last part.
    QByteArray out;
    // Ensures the new object starts on a line of its own; the added newline counts in its offset.
    if (!end.endsWith('\n'))
        out += '\n';
    // With `size` 50000 and a newline added, the object starts at byte 50001.
    const qint64 infoAt = size + out.size();
    out += infoNumber + " 0 obj\n<<\n";
    const auto entry = [&out](const char* key, const QString& value) {
        if (!value.isEmpty())
            out += QByteArray("/") + key + ' ' + textString(value) + '\n';
    };
    entry("Title", options.title);
    entry("Author", options.author);
    entry("Subject", options.subject);
    entry("Keywords", options.keywords);
    entry("Creator", options.creator);
    entry("Producer", producer());
    out += "/CreationDate (" + pdfDate(created) + ")\n/ModDate (" + pdfDate(created) +
           ")\n>>\nendobj\n";
    const qint64 xrefAt = size + out.size();
    // A subsection of one entry: ten offset digits, five generation digits, "n", a space and a
    // newline.
    out += "xref\n" + infoNumber + " 1\n" + QByteArray::number(infoAt).rightJustified(10, '0') +
           " 00000 n \n";
    // /Prev chains to the earlier section, so readers still find every other object there.
    out += "trailer\n<<\n/Size " + QByteArray::number(objects) + "\n/Root " + root + "\n/Info " +
           info + "\n/Prev " + previous + '\n';
    const QByteArray id = trailerValue(trailer, "/ID");
    if (!id.isEmpty())
        out += "/ID " + id + '\n';
    // Points readers at the new section, which replaces the old info entry.
    out += ">>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

QByteArray withDocumentInfo(const QByteArray& pdf, const PdfOptions& options,
                            const QDateTime& created) {
    // The whole file is its own last part, so `size` is simply its length.
    return pdf + documentInfoUpdate(pdf, pdf.size(), options, created);
}

} // namespace PdfMetadata
