/*
 * Builds benchmark bodies that come out the same on every run: a seeded generator picks words,
 * fonts, sizes, colours and alignments from fixed tables, and appendMixedParagraphs writes them
 * into a QTextDocument. makeLargeBody measures the RTF of a 1000-paragraph sample to decide how
 * many paragraphs reach a byte target, then builds the real body and counts its characters above
 * U+00FF. A benchmark can then pass the counts to found to see how many of those characters
 * survived a round trip. Each call of appendMixedParagraphs restarts the generator at the same
 * seed, so the sample and the full body begin with identical paragraphs. fillLetter writes fixed
 * address fields and a fixed letter.
 */
#include "bench/BodyGenerator.h"

#include "documents/Document.h"
#include "documents/Rtf.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bench {
namespace {

// A small generator with a fixed sequence, so the body is the same everywhere (the standard
// distributions are not).
class Random {
public:
    // A zero seed would keep an xorshift state at zero and yield only zeros; the one seed used
    // here is nonzero.
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint32_t next() {
        // xorshift64*
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        // The three shifts scramble the state; the multiply and the upper 32 bits of the product
        // give the returned value.
        return std::uint32_t((m_state * 0x2545F4914F6CDD1DULL) >> 32);
    }
    // `n` must be positive, since a zero `n` would divide by zero.
    int below(int n) { return int(next() % std::uint32_t(n)); }
    // Both ends are included: between(1, 4) is 1 + below(4), so 1 to 4.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // True for 25 of the 100 values when `percent` is 25, that is rolls 0 to 24.
    bool chance(int percent) { return below(100) < percent; }
    // The array length comes from the type, so every entry of a table can be picked and no index
    // goes past its end.
    template <typename T, std::size_t N> const T& pick(const T (&items)[N]) {
        return items[below(int(N))];
    }

private:
    std::uint64_t m_state;
};

const char* const kSpanish[] = {
    "carta",     "documento",  "intimación",   "plazo",
    "días",      "hábiles",    "señor",        "notificación",
    "despido",   "año",        "según",        "artículo",
    "ley",       "contrato",   "trabajo",      "indemnización",
    "pago",      "¿Por",       "qué?",         "¡Atención!",
    "reclamo",   "Peña",       "pingüino",     "Ñandú",
    "corazón",   "el",         "la",           "de",
    "que",       "y",          "en",           "los",
    "por",       "con",        "su",           "remuneración",
    "empleador", "trabajador", "registración", "aviso",
    "preaviso",  "Córdoba",    "Neuquén",      "Tucumán",
    "10%",       "$ 1.500,00", "n.º",          "«cita»",
    "sección",
};
// Characters Windows-1252 has above U+00FF.
const char* const kCp1252Extras[] = {"€", "“comillas”", "‘simples’", "—", "–", "…", "™", "Œuvre"};
const char* const kCyrillic[] = {"документ", "письмо", "Москва", "суд", "закон", "право", "Ёлка"};
const char* const kGreek[] = {"έγγραφο", "επιστολή", "Αθήνα", "νόμος", "δικαίωμα", "Ωμέγα"};
const char* const kCjk[] = {"郵便", "文書", "東京", "法律", "契約", "通知", "한국어", "かな"};
const char* const kEmoji[] = {"📨", "📬", "✉", "😀", "👍", "⚖️", "🇦🇷", "𝔸"};

const char* const kFamilies[] = {"Times New Roman", "Arial",   "Courier New", "Liberation Serif",
                                 "Calibri",         "Verdana", "DejaVu Sans", "Tahoma"};
const qreal kSizes[] = {8, 9, 10, 10.5, 11, 12, 12, 12, 14, 16, 18, 20, 24, 28};
const QColor kColours[] = {QColor(0, 0, 0),       QColor(192, 0, 0),    QColor(0, 112, 192),
                           QColor(0, 128, 0),     QColor(112, 48, 160), QColor(255, 102, 0),
                           QColor(128, 128, 128), QColor(0, 32, 96)};
const Qt::Alignment kAlignments[] = {Qt::AlignLeft,    Qt::AlignLeft,    Qt::AlignJustify,
                                     Qt::AlignJustify, Qt::AlignHCenter, Qt::AlignRight};

QString word(Random& r, Words words) {
    // Spanish rolls 0 to 87, which reaches only kSpanish (0–84) and kCp1252Extras (85–87). Spanish
    // bodies therefore still hold the few characters above U+00FF that Windows-1252 has. Mixed
    // rolls 0 to 99 and adds Cyrillic (88–90), Greek (91–93), CJK (94–96) and emoji (97–99).
    const int roll = words == Words::Spanish ? r.below(88) : r.below(100);
    const char* w = roll < 85   ? r.pick(kSpanish)
                    : roll < 88 ? r.pick(kCp1252Extras)
                    : roll < 91 ? r.pick(kCyrillic)
                    : roll < 94 ? r.pick(kGreek)
                    : roll < 97 ? r.pick(kCjk)
                                : r.pick(kEmoji);
    // The tables are UTF-8 literals in the source, so they are decoded as UTF-8 and not as
    // Latin-1.
    return QString::fromUtf8(w);
}

QTextCharFormat runFormat(Random& r) {
    QTextCharFormat f;
    f.setFontFamilies({QString::fromLatin1(r.pick(kFamilies))});
    f.setFontPointSize(r.pick(kSizes));
    f.setFontWeight(r.chance(25) ? QFont::Bold : QFont::Normal);
    f.setFontItalic(r.chance(20));
    f.setFontUnderline(r.chance(15));
    if (r.chance(60))
        f.setForeground(r.pick(kColours));
    return f;
}

} // namespace

CharCounts countNonLatin1(QStringView text) {
    CharCounts counts;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A surrogate pair is joined into one code point, so an emoji such as 😀 counts once and
        // not as two UTF-16 units. A lone surrogate is counted by its own unit value, which is
        // above 0xFF.
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), text.at(i + 1).unicode());
            ++i;
        }
        if (c > 0xFF)
            ++counts[c];
    }
    return counts;
}

qint64 total(const CharCounts& counts) {
    qint64 sum = 0;
    for (const auto& [c, n] : counts)
        sum += n;
    return sum;
}

// Each character is capped at its expected count: expected {€: 3} against actual {€: 5} adds 3,
// and a character absent from `actual` adds 0. Characters found only in `actual` are ignored.
qint64 found(const CharCounts& expected, const CharCounts& actual) {
    qint64 sum = 0;
    for (const auto& [c, n] : expected) {
        const auto it = actual.find(c);
        if (it != actual.end())
            sum += std::min(n, it->second);
    }
    return sum;
}

void appendMixedParagraphs(QTextDocument& doc, int paragraphs, Words words) {
    Random r(0xC0FFEE);
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    // A QTextDocument always has one block. When the document starts empty, the first paragraph
    // reuses that block, through setBlockFormat, instead of leaving an empty paragraph ahead of
    // it.
    const bool wasEmpty = doc.isEmpty();
    for (int p = 0; p < paragraphs; ++p) {
        QTextBlockFormat block;
        block.setAlignment(r.pick(kAlignments));
        if (p == 0 && wasEmpty)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        // The skipped paragraph keeps its block and alignment but draws no further numbers, so
        // later paragraphs depend on this roll too.
        if (r.chance(3))
            continue; // an empty paragraph now and then, as letters have them
        const int runs = r.between(1, 4);
        for (int k = 0; k < runs; ++k) {
            QString text;
            const int count = r.between(1, 7);
            for (int w = 0; w < count; ++w) {
                if (w > 0)
                    text += r.chance(2) ? QChar(u'\t') : QChar(u' ');
                text += word(r, words);
            }
            // Runs inside a paragraph are joined by a space. The last run sometimes ends with a
            // line separator and one more word, which gives a line break inside the paragraph.
            if (k + 1 < runs)
                text += QLatin1Char(' ');
            else if (r.chance(5))
                text += QChar(QChar::LineSeparator) + word(r, words);
            cursor.insertText(text, runFormat(r));
        }
    }
    cursor.endEditBlock();
}

// The target is met only roughly, since the size per paragraph is an average over the sample.
LargeBody makeLargeBody(qint64 targetBytes, int minParagraphs, Words words) {
    // The RTF size per paragraph, from a sample, sets how many paragraphs reach the target.
    constexpr int kSample = 1000;
    QTextDocument sample;
    // No undo history is kept for these thousands of insertions.
    sample.setUndoRedoEnabled(false);
    appendMixedParagraphs(sample, kSample, words);
    const double perParagraph = double(rtf::write(sample).size()) / kSample;
    // Example: if the sample writes 250,000 bytes, perParagraph is 250, and 5,242,880 / 250 =
    // 20,971.52 rounds up to 20,972. The floor of 1.0 keeps an empty sample from dividing by zero.
    const int wanted = int(std::ceil(double(targetBytes) / std::max(perParagraph, 1.0)));

    LargeBody body;
    // A small target still gives at least `minParagraphs` paragraphs.
    body.paragraphs = std::max(minParagraphs, wanted);
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    appendMixedParagraphs(doc, body.paragraphs, words);
    body.rtf = rtf::write(doc);
    // The counts come from the text the document holds, so a reader of the RTF can be measured
    // against them with found.
    body.nonLatin1 = countNonLatin1(doc.toPlainText());
    return body;
}

void fillLetter(Document& doc) {
    // The fields are set by their control names. The values carry accented letters and "º", which
    // all lie within Latin-1.
    const std::pair<const char*, const char*> fields[] = {
        {"Edit2", "María Fernanda González"},
        {"Edit3", "Av. Corrientes 1234, 5.º B"},
        {"Edit4", "C1043AAZ"},
        {"Edit5", "Ciudad Autónoma de Buenos Aires"},
        {"Edit6", "CABA"},
        {"Edit11", "Distribuidora del Plata S.A."},
        {"Edit10", "Florida 537, piso 3"},
        {"Edit9", "C1005AAK"},
        {"Edit8", "Ciudad Autónoma de Buenos Aires"},
        {"Edit7", "CABA"},
    };
    for (const auto& [name, value] : fields)
        doc.setText(QString::fromLatin1(name), QString::fromUtf8(value));

    QTextDocument& body = *doc.body();
    // Clearing first makes repeated calls give the same letter and not an appended one.
    body.clear();
    QTextCursor cursor(&body);
    QTextCharFormat plain;
    // Each run uses the document's own body font family and size. The bold, italic and underline
    // formats copy `plain` and change one attribute each.
    plain.setFontFamilies({doc.bodyFont().family()});
    plain.setFontPointSize(doc.bodyFont().pointSizeF());
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic = plain;
    italic.setFontItalic(true);
    QTextCharFormat underline = plain;
    underline.setFontUnderline(true);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);

    // The first paragraph reuses the single block left by clear(), as appendMixedParagraphs does
    // for an empty document.
    const auto paragraph = [&](const QTextBlockFormat& block, bool first = false) {
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
    };
    const auto text = [&](const char* s, const QTextCharFormat& f) {
        cursor.insertText(QString::fromUtf8(s), f);
    };

    paragraph(centred, true);
    text("INTIMACIÓN FEHACIENTE", bold);
    paragraph(justified);
    text("Buenos Aires, 14 de marzo de 2024.", plain);
    paragraph(justified);
    text("Me dirijo a ustedes en mi carácter de trabajadora dependiente de la empresa desde el "
         "1 de febrero de 2019, con categoría de empleada administrativa y una jornada completa "
         "de lunes a viernes, a fin de intimarlos en forma fehaciente por el plazo de ",
         plain);
    // The underlined run and the plain text after it continue the same paragraph, because only
    // paragraph() starts a new block.
    text("dos (2) días hábiles", underline);
    text(" de recibida la presente para que procedan a registrar correctamente la relación "
         "laboral, consignando la fecha real de ingreso, la categoría y la remuneración que "
         "efectivamente percibo, bajo apercibimiento de considerarme gravemente injuriada y "
         "despedida por su exclusiva culpa.",
         plain);
    paragraph(justified);
    text("Asimismo los intimo para que en igual plazo me abonen las diferencias salariales "
         "adeudadas de los últimos doce meses, el sueldo anual complementario proporcional y "
         "las vacaciones no gozadas, conforme surge de los recibos firmados en disconformidad. "
         "Hago reserva expresa de reclamar las indemnizaciones previstas en los artículos 8, 9, "
         "10 y 15 de la ley 24.013, en el artículo 2 de la ley 25.323 y en los artículos 232, 233 "
         "y 245 de la Ley de Contrato de Trabajo, con más sus intereses.",
         plain);
    paragraph(justified);
    text("Intimo también a que en el plazo de treinta días corridos me hagan entrega de los "
         "certificados de trabajo y de servicios y remuneraciones previstos en el artículo 80 "
         "de la Ley de Contrato de Trabajo, bajo apercibimiento de reclamar la multa que la ley "
         "establece. ",
         plain);
    // This italic sentence ends the same justified paragraph that the plain text above began.
    text("Queda ustedes debidamente notificados.", italic);
    paragraph(justified);
    text("Por otra parte, comunico a ustedes que la presente se remite también a la "
         "Administración Federal de Ingresos Públicos en cumplimiento de lo dispuesto por el "
         "artículo 11 de la ley 24.013, a fin de que tome la intervención que le corresponde. "
         "Dejo constancia de que ante el silencio o la negativa a lo aquí requerido iniciaré las "
         "acciones legales pertinentes, con costas, sin perjuicio de las demás acciones que "
         "pudieran corresponder por los daños y perjuicios ocasionados. Cualquier comunicación "
         "podrá dirigirse al domicilio consignado en el encabezamiento de la presente carta, "
         "que constituyo a todos los efectos legales. Saludo a ustedes atentamente y quedo a la "
         "espera de una pronta respuesta dentro del plazo indicado.",
         plain);
    // The signature takes two right-aligned paragraphs: the name in bold, then the DNI line in
    // plain text.
    paragraph(right);
    text("María Fernanda González", bold);
    paragraph(right);
    text("DNI 30.123.456", plain);
}

} // namespace bench
