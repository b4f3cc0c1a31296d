#include "documents/spelling/SpellWords.h"

#include <QSet>
#include <QString>

namespace {

// Legal and postal words and abbreviations a letter of this kind uses, that a general
// dictionary lacks. Abbreviations carry their dot; capitals of up to five letters need no
// entry (they are never flagged).
// A table in groups, not one word a line:
// clang-format off
const char16_t* const kTradeWords[] = {
    // Identity and tax numbers, laws and agreements.
    u"CUIT", u"CUIL", u"L.C.T.", u"C.C.T.", u"CCyCN", u"C.C.C.N.", u"C.P.C.C.", u"C.P.C.C.N.",
    // Forms of address and titles.
    u"Sr.", u"Sra.", u"Sres.", u"Sras.", u"Srta.", u"Dr.", u"Dra.", u"Dres.", u"Dras.", u"Lic.",
    u"Ing.", u"Esc.", u"Cr.", u"Cra.", u"Ud.", u"Uds.", u"Vd.", u"Vds.", u"atte.", u"Atte.",
    // Citations.
    u"art.", u"arts.", u"inc.", u"incs.", u"ap.", u"cap.", u"Dec.", u"Res.", u"Disp.",
    u"expte.", u"Expte.", u"fs.", u"fjs.", u"pág.", u"págs.", u"ss.", u"sgtes.", u"nro.",
    u"núm.", u"Nº", u"N°", u"cód.", u"tel.", u"cel.",
    // Companies.
    u"S.A.", u"S.R.L.", u"S.A.S.", u"S.C.A.", u"S.H.", u"S.A.I.C.", u"S.A.C.I.", u"S.A.U.",
    u"Cía.", u"Hnos.", u"Coop.", u"Ltda.",
    // Addresses.
    u"Av.", u"Avda.", u"Bv.", u"Pje.", u"Dto.", u"Dpto.", u"depto.", u"Pcia.", u"Prov.",
    u"Cap.", u"Fed.", u"Bs.", u"As.", u"Esq.", u"esq.", u"Km.", u"Mz.", u"Lte.", u"Loc.",
    u"Pdo.", u"P.B.", u"C.P.", u"CABA", u"C.A.B.A.",
    // Carriers and bodies.
    u"Andreani", u"ANSES", u"AFIP", u"ARCA", u"SRT", u"SECLO", u"telegrama", u"colacionado",
};
// clang-format on

const QSet<QString>& tradeWords() {
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char16_t* word : kTradeWords)
            set.insert(QString::fromUtf16(word));
        return set;
    }();
    return words;
}

} // namespace

bool SpellWords::isTradeWord(QStringView word) {
    const QSet<QString>& words = tradeWords();
    if (words.contains(word.toString()))
        return true;
    // The same word opening a sentence.
    if (!word.isEmpty() && word.front().isUpper()) {
        QString lowered = word.toString();
        lowered[0] = lowered[0].toLower();
        return words.contains(lowered);
    }
    return false;
}
