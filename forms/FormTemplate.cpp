/*
 * Reads form templates from a line-based text format and answers lookups on the list of objects
 * read. fromData splits each line that is neither blank nor a # comment into fields and acts on
 * the first word: template, bottom-margin, band-height, font or object. At the first bad record it
 * throws an AppError naming the source and line. An object sees only the fonts declared above it.
 * forKind reads each kind's built-in template once, under a mutex, and hands out copies. require
 * and the setters find objects by name without regard to case and throw when none matches;
 * MuestraFondo and setVisible change the visibility flags that the renderer and the fit check
 * read.
 */
#include "forms/FormTemplate.h"

#include "documents/AppError.h"
#include "documents/Fonts.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <map>

namespace {

// Splits a record into fields: blanks separate them, double quotes keep blanks inside ("" is
// a quote).
QStringList fields(const QString& line) {
    QStringList out;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        while (i < n && line.at(i).isSpace())
            ++i;
        if (i >= n)
            break;
        QString field;
        // A quoted field runs to the next single quote, and a doubled quote adds one quote; an
        // unclosed quote takes the rest of the line. For example, "a ""b"" c" gives a "b" c.
        if (line.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (line.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && line.at(i + 1) == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line.at(i++);
            }
            // The mark keeps a quoted word apart from a bare one, so a quoted fit is a caption,
            // not a picture mode.
            out << QLatin1Char('"') + field; // marked as quoted
        } else {
            // A bare field runs to the next blank, and any quote inside it is kept as it is.
            while (i < n && !line.at(i).isSpace())
                field += line.at(i++);
            out << field;
        }
    }
    return out;
}

bool isQuoted(const QString& field) {
    return field.startsWith(QLatin1Char('"'));
}

QString unquoted(const QString& field) {
    return isQuoted(field) ? field.mid(1) : field;
}

struct Parser {
    QString source;
    int lineNumber = 0;

    // Messages read source:line: what, where line is the number of the record being read.
    [[noreturn]] void fail(const QString& what) const {
        throw AppError(QStringLiteral("%1:%2: %3").arg(source).arg(lineNumber).arg(what));
    }

    // Millimetres, or report units with a "u" suffix.
    double length(const QString& field) const {
        bool ok = false;
        // "12u" is 12 units, and "12" is 12 millimetres converted to units; anything else, "u"
        // alone included, fails.
        if (field.endsWith(QLatin1Char('u'))) {
            const double value = field.chopped(1).toDouble(&ok);
            if (ok)
                return value;
        } else {
            const double value = field.toDouble(&ok);
            if (ok)
                return units::fromMillimetres(value);
        }
        fail(QStringLiteral("not a length: ") + field);
    }

    QColor colour(const QString& field) const {
        // Only colours written with # are accepted, so a colour name fails even where QColor would
        // know it.
        const QColor c = QColor::fromString(field);
        if (!field.startsWith(QLatin1Char('#')) || !c.isValid())
            fail(QStringLiteral("not a colour: ") + field);
        return c;
    }
};

const QHash<QString, ObjectKind>& objectKinds() {
    // Built on first use; the keys are the words that object records use for their kind.
    static const QHash<QString, ObjectKind> kinds = {
        {QStringLiteral("memo"), ObjectKind::Memo},
        {QStringLiteral("richtext"), ObjectKind::RichText},
        {QStringLiteral("picture"), ObjectKind::Picture},
        {QStringLiteral("shape"), ObjectKind::Shape},
        {QStringLiteral("line"), ObjectKind::Line},
        {QStringLiteral("gradient"), ObjectKind::Gradient},
    };
    return kinds;
}

const QHash<QString, PictureMode>& pictureModes() {
    static const QHash<QString, PictureMode> modes = {
        {QStringLiteral("sized"), PictureMode::SizedToImage},
        {QStringLiteral("fit"), PictureMode::ScaledToFit},
        {QStringLiteral("centred"), PictureMode::UnscaledCentred},
        {QStringLiteral("topleft"), PictureMode::UnscaledTopLeft},
    };
    return modes;
}

// The drawing options after the geometry, by kind.
void readDrawing(const Parser& p, FormObject& o, const QStringList& options,
                 const QHash<QString, TemplateFont>& fonts) {
    // Options apply in order, so a later option of the same sort replaces an earlier one.
    for (const QString& option : options) {
        // Captions are tested first, so a quoted caption can read like any option.
        if (isQuoted(option)) {
            if (o.kind != ObjectKind::Memo)
                p.fail(QStringLiteral("only memos have captions"));
            o.text = unquoted(option);
        } else if (option.startsWith(QLatin1String("fill="))) {
            const QString value = option.mid(5);
            // fill=none sets an invalid colour, which the renderer's memo and shape painting
            // treats as no fill.
            o.fill = value == QLatin1String("none") ? QColor() : p.colour(value);
        } else if (option.startsWith(QLatin1String("outline="))) {
            o.outline = p.colour(option.mid(8));
        } else if (option == QLatin1String("align=center")) {
            o.alignment = Qt::AlignHCenter;
        } else if (option == QLatin1String("align=right")) {
            o.alignment = Qt::AlignRight;
        } else if (option == QLatin1String("rotate=90")) {
            o.rotation = 90;
        } else if (fonts.contains(option) && o.kind == ObjectKind::Memo) {
            o.font = fonts.value(option);
        } else if (pictureModes().contains(option) && o.kind == ObjectKind::Picture) {
            o.pictureMode = pictureModes().value(option);
        } else if (option.startsWith(QLatin1String(":/")) && o.kind == ObjectKind::Picture) {
            o.image = option;
        } else if (option == QLatin1String("rectangle") || option == QLatin1String("rounded")) {
            // Any kind accepts rectangle or rounded; only the renderer's shape painting reads it.
            o.rounded = option == QLatin1String("rounded");
        } else if (option == QLatin1String("horizontal") || option == QLatin1String("vertical") ||
                   option == QLatin1String("solid")) {
            // Told by the geometry and the kind already.
        } else if (option.startsWith(QLatin1Char('#'))) {
            // A line's colour, a gradient's solid colour.
            (o.kind == ObjectKind::Gradient ? o.fill : o.outline) = p.colour(option);
        } else {
            p.fail(QStringLiteral("unknown option %1 for %2").arg(option, o.Name));
        }
    }
    // Checked after all the options: a memo whose font height is still 0, or a picture with no
    // image, is refused.
    if (o.kind == ObjectKind::Memo && o.font.heightUnits == 0)
        p.fail(QStringLiteral("memo %1 has no font").arg(o.Name));
    if (o.kind == ObjectKind::Picture && o.image.isEmpty())
        p.fail(QStringLiteral("picture %1 has no image").arg(o.Name));
}

} // namespace

QFont TemplateFont::toFont() const {
    return pixelFont(family, heightUnits, bold, italic);
}

FormTemplate FormTemplate::fromData(const QString& text, const QString& source) {
    FormTemplate t;
    Parser p{source};
    QHash<QString, TemplateFont> fonts;
    bool named = false;
    // Every line is counted, blank and comment lines included, so error numbers match the source
    // lines.
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        ++p.lineNumber;
        const QString line = raw.trimmed();
        // Lines are trimmed first, so an indented # line is also a comment.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = fields(line);
        const QString& record = f.first();
        // A record is known by its first word together with its exact field count; a wrong count
        // falls through to "cannot read". A repeated template record overwrites the name and kind
        // set earlier.
        if (record == QLatin1String("template") && f.size() == 3) {
            t.Name = f.at(1);
            const std::optional<DocumentKind> kind = kindFromName(f.at(2));
            if (!kind)
                p.fail(QStringLiteral("unknown kind ") + f.at(2));
            t.kind = *kind;
            named = true;
        } else if (record == QLatin1String("bottom-margin") && f.size() == 2) {
            t.bottomMargin = p.length(f.at(1));
        } else if (record == QLatin1String("band-height") && f.size() == 2) {
            t.bandHeight = p.length(f.at(1));
        } else if (record == QLatin1String("font") && f.size() == 6) {
            TemplateFont font;
            font.family = unquoted(f.at(2));
            // A height that is not a number reads as 0 and fails below. A style such as bolditalic
            // sets both bold and italic.
            font.heightUnits = f.at(3).toInt();
            font.bold = f.at(4).contains(QLatin1String("bold"));
            font.italic = f.at(4).contains(QLatin1String("italic"));
            font.colour = p.colour(f.at(5));
            if (font.heightUnits <= 0)
                p.fail(QStringLiteral("bad font height"));
            fonts.insert(f.at(1), font);
        } else if (record == QLatin1String("object") && f.size() >= 8) {
            FormObject o;
            o.Name = f.at(1);
            if (!objectKinds().contains(f.at(2)))
                p.fail(QStringLiteral("unknown object kind ") + f.at(2));
            o.kind = objectKinds().value(f.at(2));
            // A tag that is not a number reads as 0, which isDataObject takes as a data memo.
            o.Tag = f.at(3).toInt();
            o.Left = p.length(f.at(4));
            o.Top = p.length(f.at(5));
            o.Width = p.length(f.at(6));
            o.Height = p.length(f.at(7));
            readDrawing(p, o, f.mid(8), fonts);
            // find ignores case, so names that differ only in case count as duplicates.
            if (t.find(o.Name))
                p.fail(QStringLiteral("duplicate object ") + o.Name);
            t.m_objects.append(o);
        } else {
            p.fail(QStringLiteral("cannot read: ") + line);
        }
    }
    // A file without a template record is refused only after the whole file has parsed.
    if (!named)
        throw AppError(source + QStringLiteral(": no template record"));
    return t;
}

FormTemplate FormTemplate::forKind(DocumentKind kind) {
    // The templates are built into the program and never change: each is read once, and
    // every form starts as a copy (a merge makes hundreds).
    static QMutex mutex;
    static std::map<DocumentKind, FormTemplate> read;
    // The lock covers both the lookup and the first read, so two threads never parse one kind at
    // the same time.
    const QMutexLocker lock(&mutex);
    if (const auto found = read.find(kind); found != read.end())
        return found->second;
    const QString path = QStringLiteral(":/templates/%1.txt").arg(kindInfo(kind).templateName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("No se pudo abrir el formulario «%1» del programa: la "
                                      "instalación está incompleta.")
                           .arg(path));
    // Only a parse that succeeds is stored; a failure throws, and the next call reads the file
    // again. The caller gets a copy of the stored template.
    return read.emplace(kind, fromData(QString::fromUtf8(file.readAll()), path)).first->second;
}

FormObject* FormTemplate::find(QStringView name) {
    // Returns the first object in list order whose name matches without regard to case, by a
    // linear search.
    for (FormObject& o : m_objects)
        if (QStringView(o.Name).compare(name, Qt::CaseInsensitive) == 0)
            return &o;
    return nullptr;
}

const FormObject* FormTemplate::find(QStringView name) const {
    return const_cast<FormTemplate*>(this)->find(name);
}

FormObject& FormTemplate::require(QStringView name) {
    FormObject* o = find(name);
    if (!o)
        throw AppError(QStringLiteral("No hallado ") + name.toString() + QStringLiteral(" en ") +
                       Name);
    return *o;
}

void FormTemplate::setMemoText(QStringView name, const QString& text) {
    require(name).text = text;
}

void FormTemplate::setRichText(QByteArrayView rtf, double width) {
    // The body is always the object named RTFCarta; its width is replaced so the text breaks at
    // the given width.
    FormObject& body = require(u"RTFCarta");
    body.rtf = rtf.toByteArray();
    body.Width = width;
}

void FormTemplate::setPosition(QStringView name, double left, double top) {
    FormObject& o = require(name);
    o.Left = left;
    o.Top = top;
}

void FormTemplate::setVisible(QStringView name, bool visible) {
    require(name).visible = visible;
}

bool FormTemplate::isDataObject(const FormObject& o) {
    // Data objects are memos tagged 0 and the body; a memo with any other tag is not.
    return (o.kind == ObjectKind::Memo && o.Tag == 0) || o.kind == ObjectKind::RichText;
}

bool FormTemplate::isBackgroundObject(const FormObject& o) {
    // Background objects are pictures and memos tagged 1, and every shape, line and gradient; the
    // body never is.
    switch (o.kind) {
    case ObjectKind::Memo:
    case ObjectKind::Picture:
        return o.Tag == 1;
    case ObjectKind::Shape:
    case ObjectKind::Line:
    case ObjectKind::Gradient:
        return true;
    case ObjectKind::RichText:
        return false;
    }
    // Reached only for a kind value outside the enumerators.
    return false;
}

QList<const FormObject*> FormTemplate::dataMemos() const {
    QList<const FormObject*> out;
    // Uses the same test as isDataObject without the body, and keeps list order.
    for (const FormObject& o : m_objects)
        if (o.kind == ObjectKind::Memo && o.Tag == 0)
            out << &o;
    return out;
}

void FormTemplate::MuestraFondo(bool show) {
    // Shows or hides every background object at once; data memos and the body keep their own
    // visibility.
    for (FormObject& o : m_objects)
        if (isBackgroundObject(o))
            o.visible = show;
}
