// The four editor panels, driven through their real widgets on the offscreen platform.
#include "documents/DocumentFile.h"
#include "documents/Fonts.h"
#include "documents/WebLinks.h"
#include "documents/WordCount.h"
#include "editor/BodyEditor.h"
#include "editor/DateField.h"
#include "editor/DocumentoAndreaniFrame.h"
#include "editor/DocumentoFrame.h"
#include "editor/DocumentoOCAFrame.h"
#include "editor/TelegramaFrame.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDesktopServices>
#include <QFontComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QtTest/qtestspontaneevent.h>
#include <memory>

// Builds each of the four document panels as real top-level widgets and drives them through Qt
// Test, checking several things: where every control sits and which font it shows, the boxes and
// captions the panel's layout lists, tab order, scrolling, formatting from the toolbar, word-count
// colouring, loading and saving, the date field and the postal-code button. Every test gets its
// panel from makePanel, which builds a fresh panel for each test function or data row, so nothing
// carries over between rows except the application clipboard and the fonts registered once in
// initTestCase. Data-driven tests pair a `_data` slot that fills a table with the slot of the same
// name that fetches its columns. The lookup helpers resolve controls and decorations by their form
// names so rows can name them as strings. The metatype declaration is what lets DocumentKind be a
// QTest column.
Q_DECLARE_METATYPE(DocumentKind)

namespace {

// Picks the concrete panel class for the kind and shows it at 900 × 500. That is smaller than the
// forms' surfaces (the CartaDocumentoCA editor alone reaches down to y 1186), so the panel has to
// scroll.
std::unique_ptr<TFrameBase> makePanel(DocumentKind kind) {
    std::unique_ptr<TFrameBase> panel;
    switch (kind) {
    case DocumentKind::Telegrama:
        panel = std::make_unique<TFrameTelegrama>();
        break;
    case DocumentKind::CartaDocumentoCA:
        panel = std::make_unique<TFrameDocumento>();
        break;
    case DocumentKind::CartaDocumentoOCA:
        panel = std::make_unique<TFrameDocumentoOCA>();
        break;
    case DocumentKind::CartaDocumentoAndreani:
        panel = std::make_unique<TFrameDocumentoAndreani>();
        break;
    }
    panel->resize(900, 500);
    panel->show();
    panel->activateWindow();
    // Focus, key clicks and window grabs need an active window. A failed wait only warns, so the
    // test's own checks report what then goes wrong.
    if (!QTest::qWaitForWindowActive(panel.get()))
        qWarning("panel window did not become active");
    return panel;
}

// The tests read a label's band colour from the Window role of its palette, so a colour set only
// through a style sheet would not be seen here.
QColor labelColour(const QLabel* label) {
    return label->palette().color(QPalette::Window);
}

// Characters [from, to) of the body, with the format each carries.
QList<QTextCharFormat> formatsAt(QTextDocument* doc, int from, int to) {
    // Collects one format per character, in order, so index 0 of the result is character `from`.
    QList<QTextCharFormat> out;
    for (int pos = from; pos < to; ++pos) {
        QTextCursor c(doc);
        // A cursor without a selection reports the format of the character before it, so position
        // pos + 1 yields character pos. For example, formatsAt(doc, 5, 10) places cursors at 6 to
        // 10 and returns the formats of characters 5 to 9.
        c.setPosition(pos + 1);
        out << c.charFormat();
    }
    return out;
}

// Gives one row per kind in kAllKinds, named by kindName, for tests that must hold on every panel.
void addKinds() {
    QTest::addColumn<DocumentKind>("kind");
    for (DocumentKind kind : kAllKinds)
        QTest::newRow(qPrintable(kindName(kind))) << kind;
}

// A control of the panel by its name on the form.
QWidget* controlNamed(const TFrameBase& panel, const QString& name) {
    // Fields are looked up first through the panel's own field(name). The few controls that are
    // not line edits come from a fixed name-to-member map. An unknown name falls through to
    // QHash::value and yields nullptr, so the caller's QVERIFY fails instead of dereferencing it.
    if (QLineEdit* edit = panel.field(name))
        return edit;
    const QHash<QString, QWidget*> others{{"RzDateTimeEdit1", panel.RzDateTimeEdit1},
                                          {"Button1", panel.Button1},
                                          {"RzToolbar1", panel.RzToolbar1},
                                          {"Editor", panel.Editor}};
    return others.value(name);
}

// Scans the layout's decoration list in order and returns the first element with that name, or
// nullptr. The pointer refers into the panel's layout, so it is only used while the panel is
// alive.
const Decoration* decorationNamed(const TFrameBase& panel, const QString& name) {
    for (const Decoration& element : panel.layout().decoration)
        if (element.name == name)
            return &element;
    return nullptr;
}

// "Tahoma 13 bold": the family, the character height in pixels and the style.
QString describe(const QString& family, int pixels, bool bold, bool italic) {
    // Builds the text that rows compare against. A family F at 11 pixels, bold and italic, gives
    // "F 11 bold italic"; with neither flag set, nothing follows the size.
    return QString("%1 %2%3%4")
        .arg(family)
        .arg(pixels)
        .arg(bold ? " bold" : "")
        .arg(italic ? " italic" : "");
}

QString describe(const QFont& font) {
    // The size comes from QFontInfo, the font as actually resolved, so point-sized widget fonts
    // are compared in pixels as the rows give them. Bold and italic come from the requested font.
    return describe(font.family(), QFontInfo(font).pixelSize(), font.bold(), font.italic());
}

// A decoration caption's FontInfo already stores its pixel height, so no font has to be resolved
// to describe it.
QString describe(const FontInfo& font) {
    return describe(font.family, font.pixelHeight, font.bold, font.italic);
}

// Receives the URLs that QDesktopServices routes to it once it is registered as a scheme handler,
// and records them instead of opening anything. The handler is invoked by slot name, so `open`
// must stay a slot and keep the name passed to setUrlHandler.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // URLs in the order they arrived.
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

} // namespace

// Each private slot is a test function, run by QTEST_MAIN in declaration order. A slot ending in
// `_data` supplies the rows for the slot of the same name, which then runs once per row with a
// newly built panel.
class TestPanels : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every other test function, so the form fonts are registered before the
    // first panel is built and before any font is described.
    void initTestCase() { registerFormFonts(); }

    // Where each form puts every field, its postal-code button, its toolbar and its body
    // editor, and the type its fields show, on the real widgets.
    void controlsStandWhereTheFormPutsThem_data() {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("font"); // empty: not checked
        // Short local names keep the long row list readable. Each rect is geometry in Surface
        // coordinates (left, top, width, height); for example QRect(88, 160, 315, 24) spans x 88
        // to 402 and y 160 to 183.
        const auto ca = DocumentKind::CartaDocumentoCA, oca = DocumentKind::CartaDocumentoOCA,
                   andreani = DocumentKind::CartaDocumentoAndreani,
                   telegram = DocumentKind::Telegrama;
        QTest::newRow("correo Edit2")
            << ca << "Edit2" << QRect(88, 160, 315, 24) << "Tahoma 13 bold";
        QTest::newRow("correo Edit3") << ca << "Edit3" << QRect(88, 207, 315, 22) << "Tahoma 12";
        QTest::newRow("correo Edit4") << ca << "Edit4" << QRect(88, 242, 71, 22) << "Tahoma 12";
        // Button rows carry an empty font, so only their placement is checked.
        QTest::newRow("correo Button1") << ca << "Button1" << QRect(158, 242, 25, 22) << "";
        QTest::newRow("correo Edit5") << ca << "Edit5" << QRect(185, 242, 110, 22) << "Tahoma 12";
        QTest::newRow("correo Edit6") << ca << "Edit6" << QRect(312, 242, 91, 22) << "Tahoma 12";
        QTest::newRow("correo Edit11")
            << ca << "Edit11" << QRect(416, 160, 315, 24) << "Tahoma 13 bold";
        QTest::newRow("correo Edit10") << ca << "Edit10" << QRect(416, 207, 315, 22) << "Tahoma 12";
        QTest::newRow("correo Edit9") << ca << "Edit9" << QRect(416, 242, 96, 22) << "Tahoma 12";
        QTest::newRow("correo Edit8") << ca << "Edit8" << QRect(523, 242, 110, 22) << "Tahoma 12";
        QTest::newRow("correo Edit7") << ca << "Edit7" << QRect(643, 242, 87, 22) << "Tahoma 12";
        QTest::newRow("correo Edit16")
            << ca << "Edit16" << QRect(88, 474, 315, 24) << "Tahoma 13 bold";
        QTest::newRow("correo Edit15") << ca << "Edit15" << QRect(88, 520, 315, 22) << "Tahoma 12";
        QTest::newRow("correo Edit14") << ca << "Edit14" << QRect(88, 556, 96, 22) << "Tahoma 12";
        QTest::newRow("correo Edit13") << ca << "Edit13" << QRect(185, 556, 110, 22) << "Tahoma 12";
        QTest::newRow("correo Edit12") << ca << "Edit12" << QRect(312, 556, 91, 22) << "Tahoma 12";
        QTest::newRow("correo Edit21")
            << ca << "Edit21" << QRect(416, 474, 315, 24) << "Tahoma 13 bold";
        QTest::newRow("correo Edit20") << ca << "Edit20" << QRect(417, 520, 315, 22) << "Tahoma 12";
        QTest::newRow("correo Edit19") << ca << "Edit19" << QRect(416, 556, 96, 22) << "Tahoma 12";
        QTest::newRow("correo Edit18") << ca << "Edit18" << QRect(523, 556, 110, 22) << "Tahoma 12";
        QTest::newRow("correo Edit17") << ca << "Edit17" << QRect(643, 556, 81, 22) << "Tahoma 12";
        QTest::newRow("correo RzToolbar1") << ca << "RzToolbar1" << QRect(47, 597, 731, 29) << "";
        // The editor row is 694 wide, so the bodyWidth check in the test expects 683.
        QTest::newRow("correo Editor") << ca << "Editor" << QRect(56, 629, 694, 558) << "Tahoma 13";

        // CartaDocumentoOCA rows: name fields are 12 pixels bold, and the postal-code row uses 11
        // pixels.
        QTest::newRow("oca Edit2") << oca << "Edit2" << QRect(51, 109, 352, 22) << "Tahoma 12 bold";
        QTest::newRow("oca Edit3") << oca << "Edit3" << QRect(51, 144, 352, 22) << "Tahoma 12";
        QTest::newRow("oca Edit4") << oca << "Edit4" << QRect(51, 179, 83, 21) << "Tahoma 11";
        QTest::newRow("oca Button1") << oca << "Button1" << QRect(134, 178, 25, 24) << "";
        QTest::newRow("oca Edit5") << oca << "Edit5" << QRect(164, 179, 110, 21) << "Tahoma 11";
        QTest::newRow("oca Edit6") << oca << "Edit6" << QRect(291, 179, 112, 21) << "Tahoma 11";
        QTest::newRow("oca Edit11")
            << oca << "Edit11" << QRect(449, 109, 336, 22) << "Tahoma 12 bold";
        QTest::newRow("oca Edit10") << oca << "Edit10" << QRect(449, 144, 336, 22) << "Tahoma 12";
        QTest::newRow("oca Edit9") << oca << "Edit9" << QRect(449, 179, 107, 21) << "Tahoma 11";
        QTest::newRow("oca Edit8") << oca << "Edit8" << QRect(564, 179, 110, 21) << "Tahoma 11";
        QTest::newRow("oca Edit7") << oca << "Edit7" << QRect(684, 179, 101, 21) << "Tahoma 11";
        QTest::newRow("oca Edit16")
            << oca << "Edit16" << QRect(51, 402, 352, 22) << "Tahoma 12 bold";
        QTest::newRow("oca Edit15") << oca << "Edit15" << QRect(51, 440, 352, 22) << "Tahoma 12";
        QTest::newRow("oca Edit14") << oca << "Edit14" << QRect(51, 472, 107, 21) << "Tahoma 11";
        QTest::newRow("oca Edit13") << oca << "Edit13" << QRect(164, 472, 110, 21) << "Tahoma 11";
        QTest::newRow("oca Edit12") << oca << "Edit12" << QRect(291, 472, 112, 21) << "Tahoma 11";
        QTest::newRow("oca Edit21")
            << oca << "Edit21" << QRect(449, 402, 336, 22) << "Tahoma 12 bold";
        QTest::newRow("oca Edit20") << oca << "Edit20" << QRect(450, 440, 335, 22) << "Tahoma 12";
        QTest::newRow("oca Edit19") << oca << "Edit19" << QRect(449, 472, 107, 21) << "Tahoma 11";
        QTest::newRow("oca Edit18") << oca << "Edit18" << QRect(564, 472, 110, 21) << "Tahoma 11";
        QTest::newRow("oca Edit17") << oca << "Edit17" << QRect(683, 472, 102, 21) << "Tahoma 11";
        QTest::newRow("oca RzToolbar1") << oca << "RzToolbar1" << QRect(47, 517, 731, 29) << "";
        QTest::newRow("oca Editor") << oca << "Editor" << QRect(74, 550, 679, 627) << "Arial 11";

        // CartaDocumentoAndreani rows: every field is 12 pixels and regular, and no field is bold
        // here.
        QTest::newRow("andreani Edit2")
            << andreani << "Edit2" << QRect(48, 93, 360, 22) << "Tahoma 12";
        QTest::newRow("andreani Edit3")
            << andreani << "Edit3" << QRect(48, 128, 360, 22) << "Tahoma 12";
        QTest::newRow("andreani Edit4")
            << andreani << "Edit4" << QRect(48, 163, 43, 22) << "Tahoma 12";
        QTest::newRow("andreani Button1") << andreani << "Button1" << QRect(92, 163, 25, 23) << "";
        QTest::newRow("andreani Edit5")
            << andreani << "Edit5" << QRect(120, 163, 97, 22) << "Tahoma 12";
        QTest::newRow("andreani Edit6")
            << andreani << "Edit6" << QRect(223, 163, 185, 22) << "Tahoma 12";
        QTest::newRow("andreani Edit11")
            << andreani << "Edit11" << QRect(463, 93, 346, 22) << "Tahoma 12";
        QTest::newRow("andreani Edit10")
            << andreani << "Edit10" << QRect(463, 128, 346, 22) << "Tahoma 12";
        QTest::newRow("andreani Edit9")
            << andreani << "Edit9" << QRect(463, 163, 50, 22) << "Tahoma 12";
        QTest::newRow("andreani Edit8")
            << andreani << "Edit8" << QRect(519, 163, 110, 22) << "Tahoma 12";
        QTest::newRow("andreani Edit7")
            << andreani << "Edit7" << QRect(635, 163, 174, 22) << "Tahoma 12";
        QTest::newRow("andreani Edit16")
            << andreani << "Edit16" << QRect(48, 382, 315, 22) << "Tahoma 12";
        QTest::newRow("andreani Edit15")
            << andreani << "Edit15" << QRect(48, 420, 315, 22) << "Tahoma 12";
        QTest::newRow("andreani Edit14")
            << andreani << "Edit14" << QRect(48, 452, 53, 22) << "Tahoma 12";
        QTest::newRow("andreani Edit13")
            << andreani << "Edit13" << QRect(107, 452, 110, 22) << "Tahoma 12";
        QTest::newRow("andreani Edit12")
            << andreani << "Edit12" << QRect(223, 452, 140, 22) << "Tahoma 12";
        QTest::newRow("andreani Edit21")
            << andreani << "Edit21" << QRect(462, 382, 315, 22) << "Tahoma 12";
        QTest::newRow("andreani Edit20")
            << andreani << "Edit20" << QRect(463, 420, 315, 22) << "Tahoma 12";
        QTest::newRow("andreani Edit19")
            << andreani << "Edit19" << QRect(462, 452, 51, 22) << "Tahoma 12";
        QTest::newRow("andreani Edit18")
            << andreani << "Edit18" << QRect(519, 452, 110, 22) << "Tahoma 12";
        QTest::newRow("andreani Edit17")
            << andreani << "Edit17" << QRect(635, 452, 143, 22) << "Tahoma 12";
        QTest::newRow("andreani RzToolbar1")
            << andreani << "RzToolbar1" << QRect(47, 493, 731, 29) << "";
        QTest::newRow("andreani Editor")
            << andreani << "Editor" << QRect(41, 528, 737, 449) << "Arial 11";

        // Telegrama rows: two columns of 345-pixel fields at x 32 and 416, with smaller 11-pixel
        // fields lower down.
        QTest::newRow("telegram Edit2")
            << telegram << "Edit2" << QRect(32, 106, 345, 24) << "Tahoma 13";
        QTest::newRow("telegram Edit3")
            << telegram << "Edit3" << QRect(416, 106, 345, 24) << "Tahoma 13";
        QTest::newRow("telegram Edit4")
            << telegram << "Edit4" << QRect(32, 148, 345, 24) << "Tahoma 13";
        QTest::newRow("telegram Edit5")
            << telegram << "Edit5" << QRect(416, 148, 241, 24) << "Tahoma 13";
        // The date control is no plain line edit; controlNamed reaches it through its member map.
        QTest::newRow("telegram RzDateTimeEdit1")
            << telegram << "RzDateTimeEdit1" << QRect(663, 147, 115, 24) << "Tahoma 13";
        QTest::newRow("telegram Edit7")
            << telegram << "Edit7" << QRect(32, 190, 241, 21) << "Tahoma 11";
        QTest::newRow("telegram Edit13")
            << telegram << "Edit13" << QRect(279, 190, 74, 21) << "Tahoma 11";
        QTest::newRow("telegram Button1") << telegram << "Button1" << QRect(356, 190, 26, 22) << "";
        QTest::newRow("telegram Edit8")
            << telegram << "Edit8" << QRect(416, 190, 241, 21) << "Tahoma 11";
        QTest::newRow("telegram Edit6")
            << telegram << "Edit6" << QRect(663, 190, 98, 21) << "Tahoma 11";
        QTest::newRow("telegram Edit9")
            << telegram << "Edit9" << QRect(32, 232, 241, 21) << "Tahoma 11";
        QTest::newRow("telegram Edit10")
            << telegram << "Edit10" << QRect(279, 232, 98, 21) << "Tahoma 11";
        QTest::newRow("telegram Edit11")
            << telegram << "Edit11" << QRect(416, 232, 241, 21) << "Tahoma 11";
        QTest::newRow("telegram Edit12")
            << telegram << "Edit12" << QRect(663, 232, 98, 21) << "Tahoma 11";
        QTest::newRow("telegram RzToolbar1")
            << telegram << "RzToolbar1" << QRect(31, 285, 731, 29) << "";
        QTest::newRow("telegram Editor")
            << telegram << "Editor" << QRect(33, 318, 729, 610) << "Arial 11";
    }
    // One row checks one control of a freshly built panel: it must exist, be a direct child of
    // Surface, sit at exactly the listed rectangle and, where a font is given, show it.
    void controlsStandWhereTheFormPutsThem() {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, control);
        QFETCH(QRect, rect);
        QFETCH(QString, font);
        const auto panel = makePanel(kind);
        QWidget* widget = controlNamed(*panel, control);
        QVERIFY(widget);
        // Checking the object name confirms that the name lookup reached the right widget, so a
        // mix-up in field() or in the member map shows up here.
        QCOMPARE(widget->objectName(), control);
        // Positions count from the panel's top-left corner before scrolling.
        QCOMPARE(widget->parentWidget(), panel->Surface);
        // The comparison is exact, so moving a control by a single pixel fails its row.
        QCOMPARE(widget->geometry(), rect);
        if (!font.isEmpty())
            QCOMPARE(describe(widget->font()), font);
        // The scroll range covers the control.
        QVERIFY(panel->Surface->rect().contains(rect));
        // The body prints 11 units narrower than this editor.
        if (control == "Editor")
            QCOMPARE(kindInfo(kind).bodyWidth, rect.width() - 11);
    }

    // Every item of each toolbar, left to right: its left edge from the toolbar's left edge
    // and its size. The carriers' buttons have the standard size, 25 × 25, one step of their
    // spacing; the telegram's are 26 × 26. The word count stands right after its caption.
    void toolbarItemsStandAtTheirPlaces_data() {
        // Each toolbar item is checked by its left edge, measured from the toolbar's left edge,
        // and by its size.
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("left");
        QTest::addColumn<QSize>("size");
        // Describes one panel's toolbar. lefts holds the x of the twelve items from BoldBtn to
        // LblPalEt in the same order as the items list built below; LblPal's left is derived from
        // them.
        struct Toolbar {
            DocumentKind kind;
            const char* word;
            const char* justify;
            QList<int> lefts; // BoldBtn ... LblPalEt
            int button;
            int captionWidth; // LblPalEt
            int countWidth;   // LblPal
        };
        // Each button starts where the previous one ends, and each group of buttons is followed by
        // an 8-pixel gap. So BtnLeft starts at 54 + 25 + 8 = 87, FontName at 220 + 25 + 8 = 253,
        // FontSize at 253 + 175 + 8 = 436, and LblPalEt at 436 + 42 = 478.
        const QList<int> carrier{4, 29, 54, 87, 112, 137, 162, 195, 220, 253, 436, 478};
        // The justify button's name differs between panels, and so do the caption and count
        // widths.
        const Toolbar toolbars[] = {
            {DocumentKind::CartaDocumentoCA, "correo", "BtnJustify", carrier, 25, 131, 32},
            {DocumentKind::CartaDocumentoOCA, "oca", "BtnJust", carrier, 25, 123, 38},
            {DocumentKind::CartaDocumentoAndreani, "andreani", "BtnJust", carrier, 25, 139, 43},
            {DocumentKind::Telegrama,
             "telegram",
             "BtnJustify",
             {4, 30, 56, 90, 116, 142, 168, 202, 228, 262, 445, 487},
             26,
             122,
             40},
        };
        // Index i reads both items and lefts, so the two lists must keep the same order and both
        // have twelve entries.
        for (const Toolbar& t : toolbars) {
            const QSize button(t.button, t.button);
            const QList<std::pair<QString, QSize>> items{
                {"BoldBtn", button},         {"ItalicBtn", button},
                {"UnderlineBtn", button},    {"BtnLeft", button},
                {"BtnCenter", button},       {"BtnRight", button},
                {t.justify, button},         {"BtnCopy", button},
                {"BtnPaste", button},        {"FontName", QSize(175, 25)},
                {"FontSize", QSize(42, 26)}, {"LblPalEt", QSize(t.captionWidth, 25)}};
            for (qsizetype i = 0; i < items.size(); ++i)
                QTest::newRow(qPrintable(QString("%1 %2").arg(t.word, items[i].first)))
                    << t.kind << items[i].first << t.lefts[i] << items[i].second;
            // LblPal starts where its caption ends. For the CartaDocumentoCA toolbar that is 478 +
            // 131 = 609, with a count 32 wide.
            QTest::newRow(qPrintable(QString("%1 LblPal").arg(t.word)))
                << t.kind << "LblPal" << t.lefts.last() + t.captionWidth << QSize(t.countWidth, 25);
        }
    }
    void toolbarItemsStandAtTheirPlaces() {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, item);
        QFETCH(int, left);
        QFETCH(QSize, size);
        const auto panel = makePanel(kind);
        // Only direct children of RzToolbar1 are searched, so x() is measured from the toolbar's
        // left edge and nested widgets of the same name are ignored.
        auto* widget = panel->RzToolbar1->findChild<QWidget*>(item, Qt::FindDirectChildrenOnly);
        QVERIFY(widget);
        QCOMPARE(widget->x(), left);
        QCOMPARE(widget->size(), size);
    }

    // The coloured boxes that imitate each carrier's paper form, and the colour they show.
    void decorationBoxes_data() {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("element");
        QTest::addColumn<bool>("rounded");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("outline");
        QTest::addColumn<QPoint>("inside"); // shows the fill: no later element or control there
        // Fill and outline are the same colour on the CartaDocumentoCA boxes. On the other panels
        // they differ, so both are checked.
        const QColor white(255, 255, 255);
        // The Correo Argentino panel's sender box is pale cyan, the recipient's sand, the title
        // band navy; the lower copy repeats them 315 pixels further down.
        QTest::newRow("correo sender")
            << DocumentKind::CartaDocumentoCA << "Shape1" << false << QRect(76, 129, 334, 152)
            << QColor(203, 250, 245) << QColor(203, 250, 245) << QPoint(80, 275);
        QTest::newRow("correo lower recipient")
            << DocumentKind::CartaDocumentoCA << "Shape5" << false << QRect(409, 444, 334, 152)
            << QColor(238, 220, 147) << QColor(238, 220, 147) << QPoint(738, 590);
        QTest::newRow("correo lower title")
            << DocumentKind::CartaDocumentoCA << "Shape6" << false << QRect(76, 412, 667, 32)
            << QColor(0, 0, 160) << QColor(0, 0, 160) << QPoint(700, 428);
        // OCA: purple behind everything, an orange strip beside each recipient's cream area, a
        // light violet area beside each sender's light mauve one.
        QTest::newRow("oca lower background")
            << DocumentKind::CartaDocumentoOCA << "Shape9" << false << QRect(8, 296, 801, 905)
            << QColor(128, 60, 133) << white << QPoint(15, 1190);
        QTest::newRow("oca lower recipient strip")
            << DocumentKind::CartaDocumentoOCA << "Shape14" << true << QRect(413, 387, 383, 118)
            << QColor(255, 128, 0) << white << QPoint(416, 450);
        QTest::newRow("oca lower sender area")
            << DocumentKind::CartaDocumentoOCA << "Shape10" << true << QRect(74, 389, 333, 118)
            << QColor(231, 192, 245) << QColor(220, 193, 224) << QPoint(380, 500);
        // Andreani: red blocks with pink field areas outlined in a deeper red.
        QTest::newRow("andreani upper fields")
            << DocumentKind::CartaDocumentoAndreani << "Shape2" << true << QRect(18, 80, 815, 118)
            << QColor(230, 149, 155) << QColor(237, 61, 122) << QPoint(300, 190);
        QTest::newRow("andreani lower block")
            << DocumentKind::CartaDocumentoAndreani << "Shape6" << false << QRect(3, 311, 846, 178)
            << QColor(251, 86, 103) << QColor(237, 61, 122) << QPoint(10, 330);
        // The telegram's title band: dark indigo with a black outline.
        QTest::newRow("telegram title")
            << DocumentKind::Telegrama << "Shape1" << false << QRect(32, 8, 345, 41)
            << QColor(43, 33, 83) << QColor(0, 0, 0) << QPoint(36, 30);
    }
    // Checks a box first in the layout data (kind, rect, fill, outline), then in the rendered
    // surface.
    void decorationBoxes() {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, element);
        QFETCH(bool, rounded);
        QFETCH(QRect, rect);
        QFETCH(QColor, fill);
        QFETCH(QColor, outline);
        QFETCH(QPoint, inside);
        const auto panel = makePanel(kind);
        const Decoration* box = decorationNamed(*panel, element);
        QVERIFY(box);
        // A rounded row must be a RoundedBox and any other row a plain Box; a caption element
        // under the same name fails here.
        QVERIFY(box->kind == (rounded ? DecorationKind::RoundedBox : DecorationKind::Box));
        QCOMPARE(box->rect, rect);
        QCOMPARE(box->fill, fill);
        QCOMPARE(box->outline, outline);
        // Shrinking by one pixel on each side keeps the sampled point off the outline, so the
        // pixel should show the fill.
        QVERIFY(rect.adjusted(1, 1, -1, -1).contains(inside));
        // grab() renders Surface together with its child widgets. Building a QColor from a QRgb
        // ignores alpha, so only red, green and blue are compared.
        QCOMPARE(QColor(panel->Surface->grab().toImage().pixel(inside)), fill);
    }

    // Titles and captions printed on the panels, some turned to read upwards.
    void decorationCaptions_data() {
        // Captions are checked only against the layout's decoration data; nothing here is grabbed
        // from the screen.
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("element");
        QTest::addColumn<bool>("turned");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QSize>("size"); // invalid: sized to the text
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("font");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("background"); // invalid: none
        const QColor white(255, 255, 255), blue(0, 0, 255), indigo(43, 33, 83);
        // An invalid QSize means only the top-left corner is compared, since such captions take
        // the size of their text.
        QTest::newRow("correo title") << DocumentKind::CartaDocumentoCA << "Label1" << false
                                      << QPoint(87, 99) << QSize() << "A.R. CARTA DOCUMENTO"
                                      << "Roboto 24" << white << QColor();
        QTest::newRow("correo recipient") << DocumentKind::CartaDocumentoCA << "Label11" << false
                                          << QPoint(415, 135) << QSize() << "DESTINATARIO"
                                          << "Roboto 12" << blue << QColor();
        QTest::newRow("correo lower postal code")
            << DocumentKind::CartaDocumentoCA << "Label15" << false << QPoint(87, 544) << QSize()
            << "CÓDIGO POSTAL"
            << "Roboto 12" << blue << QColor();
        QTest::newRow("oca title") << DocumentKind::CartaDocumentoOCA << "RzLabel6" << false
                                   << QPoint(199, 35) << QSize() << "CARTA DOCUMENTO OCA"
                                   << "Arial Narrow 27 bold" << white << QColor();
        QTest::newRow("oca carta") << DocumentKind::CartaDocumentoOCA << "RzLabel10" << false
                                   << QPoint(31, 363) << QSize() << "CARTA"
                                   << "Arial Narrow 16" << white << QColor();
        // Turned captions have a narrow, tall box, 16 × 80 here, and are compared in full.
        QTest::newRow("oca recipient") << DocumentKind::CartaDocumentoOCA << "RzLabel3" << true
                                       << QPoint(420, 120) << QSize(16, 80) << "DESTINATARIO"
                                       << "Arial Narrow 13" << white << QColor();
        QTest::newRow("andreani sender") << DocumentKind::CartaDocumentoAndreani << "RzLabel4"
                                         << true << QPoint(26, 393) << QSize(16, 63) << "REMITENTE"
                                         << "Arial Narrow 13" << white << QColor();
        QTest::newRow("telegram title")
            << DocumentKind::Telegrama << "Label1" << false << QPoint(48, 16) << QSize(328, 33)
            << "Telegrama Ley Nº 23.789"
            << "Arial Narrow 29 italic" << white << QColor();
        QTest::newRow("telegram recipient") << DocumentKind::Telegrama << "Label2" << false
                                            << QPoint(32, 83) << QSize(344, 16) << "DESTINATARIO"
                                            << "Tahoma 13 bold" << indigo << QColor(255, 128, 0);
        QTest::newRow("telegram postal code") << DocumentKind::Telegrama << "Label12" << false
                                              << QPoint(663, 211) << QSize() << "cód. postal"
                                              << "Arial 12" << indigo << QColor();
    }
    // Every caption row also compares its colours: the text colour is held in the decoration's
    // outline and the background in its fill.
    void decorationCaptions() {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, element);
        QFETCH(bool, turned);
        QFETCH(QPoint, at);
        QFETCH(QSize, size);
        QFETCH(QString, text);
        QFETCH(QString, font);
        QFETCH(QColor, colour);
        QFETCH(QColor, background);
        const auto panel = makePanel(kind);
        const Decoration* caption = decorationNamed(*panel, element);
        QVERIFY(caption);
        QVERIFY(caption->kind ==
                (turned ? DecorationKind::TurnedCaption : DecorationKind::Caption));
        QCOMPARE(caption->rect.topLeft(), at);
        // When the row's size is invalid, the size check is skipped and the caption's own size
        // goes unchecked.
        if (size.isValid())
            QCOMPARE(caption->rect.size(), size);
        QCOMPARE(caption->text, text);
        QCOMPARE(describe(caption->font), font);
        QCOMPARE(caption->outline, colour);
        // A row with an invalid QColor passes only when the caption's fill is also the default,
        // invalid colour.
        QCOMPARE(caption->fill, background);
    }

    // The name fields of a carta documento stand out in bold where the carrier's form prints
    // them so (in larger type on the Correo Argentino panel); every other field is regular.
    void boldNameFields_data() {
        // pixels is the resolved size the four name fields must have on that panel.
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("pixels");
        QTest::newRow("correo") << DocumentKind::CartaDocumentoCA << true << 13;
        QTest::newRow("oca") << DocumentKind::CartaDocumentoOCA << true << 12;
        QTest::newRow("andreani") << DocumentKind::CartaDocumentoAndreani << false << 12;
    }
    // Checks the four name fields, then every other line edit placed directly on Surface.
    void boldNameFields() {
        QFETCH(DocumentKind, kind);
        QFETCH(bool, bold);
        QFETCH(int, pixels);
        const auto panel = makePanel(kind);
        const QStringList names{"Edit2", "Edit11", "Edit16", "Edit21"};
        for (const QString& name : names) {
            QLineEdit* edit = panel->field(name);
            QVERIFY2(edit, qPrintable(name));
            QVERIFY2(edit->font().bold() == bold, qPrintable(name));
            // QFontInfo checks the font actually resolved as well as the one requested, so a
            // family with no bold face fails here even though bold was asked for.
            QVERIFY2(QFontInfo(edit->font()).bold() == bold, qPrintable(name));
            QCOMPARE(QFontInfo(edit->font()).pixelSize(), pixels);
        }
        const QList<QLineEdit*> fields =
            panel->Surface->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
        // Each carta documento panel has exactly twenty line edits directly on Surface, Edit2 to
        // Edit21. A field added or re-parented changes this count.
        QCOMPARE(fields.size(), 20);
        for (QLineEdit* edit : fields)
            if (!names.contains(edit->objectName()))
                QVERIFY2(!edit->font().bold(), qPrintable(edit->objectName()));
    }

    // The rows differ in the initial word-count caption and its colour, the justify button's name,
    // the wording of the left-alignment tooltip, and the body's default font.
    void startsEmptyWithItsInitialLook_data() {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("justifyName");
        QTest::addColumn<QString>("leftHint");
        // The font boxes show what the first character typed will be: the body's default
        // font, Tahoma 10 on the Correo Argentino panel, Arial 8 on the others.
        QTest::addColumn<QString>("fontName");
        QTest::addColumn<int>("fontSize");
        QTest::newRow("telegram") << DocumentKind::Telegrama << "-----" << QColor(255, 128, 128)
                                  << "BtnJustify"
                                  << "Alineación a la izquierda"
                                  << "Arial" << 8;
        QTest::newRow("correo") << DocumentKind::CartaDocumentoCA << "--" << QColor(255, 128, 128)
                                << "BtnJustify"
                                << "Alineado a la izquierda"
                                << "Tahoma" << 10;
        QTest::newRow("oca") << DocumentKind::CartaDocumentoOCA << "--" << QColor(64, 128, 128)
                             << "BtnJust"
                             << "Alineación a la izquierda"
                             << "Arial" << 8;
        QTest::newRow("andreani") << DocumentKind::CartaDocumentoAndreani << "--"
                                  << QColor(255, 128, 128) << "BtnJust"
                                  << "Alineación a la izquierda"
                                  << "Arial" << 8;
    }
    // Checks the panel as makePanel leaves it, before any input.
    void startsEmptyWithItsInitialLook() {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, caption);
        QFETCH(QColor, colour);
        QFETCH(QString, justifyName);
        QFETCH(QString, leftHint);
        QFETCH(QString, fontName);
        QFETCH(int, fontSize);
        const auto panel = makePanel(kind);
        QCOMPARE(panel->LblPal->text(), caption);
        QCOMPARE(labelColour(panel->LblPal), colour);
        QCOMPARE(labelColour(panel->LblPalEt), colour);
        QCOMPARE(panel->LblPalEt->text(), QString("Palabras Redactadas"));
        // The member is always BtnJustify, but its object name follows the form, so the row gives
        // the name to expect.
        QCOMPARE(panel->BtnJustify->objectName(), justifyName);
        QCOMPARE(panel->BtnLeft->toolTip(), leftHint);
        QCOMPARE(panel->FontName->currentText(), fontName);
        QCOMPARE(panel->FontSize->value(), fontSize);
        // findChildren searches recursively, so every tool button anywhere inside the toolbar must
        // start unchecked and carry an icon.
        for (QToolButton* b : panel->RzToolbar1->findChildren<QToolButton*>()) {
            QVERIFY2(!b->isChecked(), qPrintable(b->objectName()));
            QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
        }
        QVERIFY(!panel->Button1->icon().isNull());
        // Every field listed for the kind must exist on Surface and be empty. The date field is
        // exempt from the hint check.
        for (const FieldInfo& field : kindInfo(kind).fields) {
            auto* edit = panel->Surface->findChild<QLineEdit*>(field.name);
            QVERIFY(edit->text().isEmpty());
            if (field.name != kDateFieldName)
                QCOMPARE(edit->placeholderText(), field.hint);
        }
        // The body's default family comes from the kind's information, the same source the font
        // box check above relies on.
        QCOMPARE(panel->Editor->document()->defaultFont().family(), kindInfo(kind).bodyFontFamily);
    }

    // Tab visits the upper fields as the paper has them, then the letter; a carta's lower copy
    // and the font boxes come after the letter. In the letter, Tab is text.
    void tabVisitsUpperFieldsThenTheBody_data() {
        // The expected focus order, from the first field up to the Tab press after the last listed
        // widget.
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QStringList>("order");
        // The telegram goes down its left column, then its right column, then the body and the
        // font boxes.
        QTest::newRow("telegrama")
            << DocumentKind::Telegrama
            << QStringList{"Edit2",  "Edit4",  "Edit7",           "Edit13",   "Edit9",  "Edit10",
                           "Edit3",  "Edit5",  "RzDateTimeEdit1", "Edit8",    "Edit6",  "Edit11",
                           "Edit12", "Editor", "FontName",        "FontSize", "Button1"};
        // Only the CartaDocumentoCA panel is run; its lower copy comes after the letter, as the
        // order shows.
        QTest::newRow("carta documento")
            << DocumentKind::CartaDocumentoCA
            << QStringList{"Edit2",  "Edit3",  "Edit4",  "Edit5",    "Edit6",    "Edit11",
                           "Edit10", "Edit9",  "Edit8",  "Edit7",    "Editor",   "Edit16",
                           "Edit15", "Edit14", "Edit13", "Edit12",   "Edit21",   "Edit20",
                           "Edit19", "Edit18", "Edit17", "FontName", "FontSize", "Button1"};
    }
    // Starts from the panel's first field. Each step records the focused widget and then presses
    // Tab, so the widget reached by the final press is never recorded.
    void tabVisitsUpperFieldsThenTheBody() {
        QFETCH(DocumentKind, kind);
        QFETCH(QStringList, order);
        const auto panel = makePanel(kind);
        panel->focusFirstField();
        QStringList visited;
        for (int i = 0; i < order.size(); ++i) {
            // The focus widget is read again each time because the previous step moved it.
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            // The font boxes' inner line edits stand for the boxes themselves.
            if (focus->parentWidget() == panel->FontName ||
                focus->parentWidget() == panel->FontSize)
                focus = focus->parentWidget();
            visited << focus->objectName();
            if (focus == panel->Editor) {
                // In the body, Tab is text; the keyboard goes on from the widget after it.
                QTest::keyClick(panel->Editor, Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), panel->Editor);
                QCOMPARE(panel->Editor->toPlainText(), QString("\t"));
                QWidget* next = panel->Editor->nextInFocusChain();
                // Steps along the focus chain as Tab would do outside the editor, skipping widgets
                // that take no tab focus and the editor's own inner widgets such as its viewport.
                while (!(next->focusPolicy() & Qt::TabFocus) || panel->Editor->isAncestorOf(next))
                    next = next->nextInFocusChain();
                // TabFocusReason makes the next widget receive focus as if Tab had reached it.
                next->setFocus(Qt::TabFocusReason);
            } else {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
        }
        QCOMPARE(visited, order);
    }

    // Typing past the part of the panel that shows scrolls the panel with the caret, line by
    // line, so what is typed is always in sight.
    void thePanelFollowsTheCaret() {
        // Shrinking the panel to 500 × 300 makes forty lines of typing run well past the visible
        // part.
        const auto panel = makePanel(DocumentKind::CartaDocumentoCA);
        panel->resize(500, 300);
        panel->Editor->setFocus();
        QCOMPARE(QApplication::focusWidget(), panel->Editor);
        for (int line = 0; line < 40; ++line) {
            QTest::keyClicks(panel->Editor, QString("renglon %1").arg(line));
            QTest::keyClick(panel->Editor, Qt::Key_Return);
            // The caret is mapped from the editor's viewport into the panel's viewport, so the
            // containment check judges what the panel actually shows.
            const QRect caret = panel->Editor->cursorRect();
            const QRect shown(panel->Editor->viewport()->mapTo(panel->viewport(), caret.topLeft()),
                              caret.size());
            QVERIFY2(
                panel->viewport()->rect().contains(shown),
                qPrintable(
                    QString("line %1: caret at %2,%3").arg(line).arg(shown.x()).arg(shown.y())));
        }
        // The panel's own scroll bar must have moved, not only the editor's contents.
        QVERIFY(panel->verticalScrollBar()->value() > 0);
    }

    // On the CartaDocumentoOCA panel, typing into Edit2 also fills Edit16. Text typed into Edit16
    // does not flow back to Edit2.
    void typingALeadingFieldFillsItsCopy() {
        const auto panel = makePanel(DocumentKind::CartaDocumentoOCA);
        QTest::keyClicks(panel->field("Edit2"), "Ana Gomez");
        QCOMPARE(panel->field("Edit16")->text(), QString("Ana Gomez"));
        QTest::keyClicks(panel->field("Edit16"), " (hija)");
        QCOMPARE(panel->field("Edit2")->text(), QString("Ana Gomez"));
        // Editing the leading field again overwrites the copy with its whole text, so the copy's
        // own addition is lost and both the widget and the document hold the shortened text.
        QTest::keyClick(panel->field("Edit2"), Qt::Key_Backspace);
        QCOMPARE(panel->field("Edit16")->text(), QString("Ana Gome"));
        QCOMPARE(panel->document().text("Edit16"), QString("Ana Gome"));
    }

    // Checks that with no selection, Bold acts on the whole word at the caret, and that the button
    // follows the word the caret is in.
    void boldFollowsTheWordAtTheCaret() {
        const auto panel = makePanel(DocumentKind::CartaDocumentoCA);
        panel->Editor->setPlainText("hola mundo cruel");
        QTextCursor c = panel->Editor->textCursor();
        // "mundo" is characters 5 to 9, so all five must turn bold while "hola " stays regular.
        c.setPosition(7); // inside "mundo"
        panel->Editor->setTextCursor(c);
        QTest::mouseClick(panel->BoldBtn, Qt::LeftButton);
        for (const QTextCharFormat& f : formatsAt(panel->Editor->document(), 5, 10))
            QCOMPARE(f.fontWeight(), int(QFont::Bold));
        for (const QTextCharFormat& f : formatsAt(panel->Editor->document(), 0, 5))
            QVERIFY(f.fontWeight() != QFont::Bold);
        QVERIFY(panel->BoldBtn->isChecked());
        // The cursor reports the character before it: position 2 reads the "o" of "hola", which is
        // not bold, while position 8 reads the "n" of "mundo", which is.
        c.setPosition(2);
        panel->Editor->setTextCursor(c);
        QVERIFY(!panel->BoldBtn->isChecked());
        c.setPosition(8);
        panel->Editor->setTextCursor(c);
        QVERIFY(panel->BoldBtn->isChecked());
    }

    // Italic must cover exactly the selected characters and nothing around them.
    void italicAppliesToExactlyTheSelection() {
        const auto panel = makePanel(DocumentKind::CartaDocumentoAndreani);
        panel->Editor->setPlainText("hola mundo");
        QTextCursor c = panel->Editor->textCursor();
        c.setPosition(2);
        // Selects characters 2 to 6, which are l, a, space, m and u, so formats 2 to 6 must be
        // italic and 0, 1 and 7 to 9 must not.
        c.setPosition(7, QTextCursor::KeepAnchor); // "la mu"
        panel->Editor->setTextCursor(c);
        QTest::mouseClick(panel->ItalicBtn, Qt::LeftButton);
        const QList<QTextCharFormat> formats = formatsAt(panel->Editor->document(), 0, 10);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(formats[i].fontItalic(), i >= 2 && i < 7);
        QVERIFY(panel->ItalicBtn->isChecked());
        // Position 9 reads character 8, the "d", which lies outside the selection, so the button
        // must drop.
        c.setPosition(9);
        panel->Editor->setTextCursor(c);
        QVERIFY(!panel->ItalicBtn->isChecked());
    }

    // "primero" is the first block, positions 0 to 7, and "segundo" starts at position 8, so
    // positions 10 and 12 are both in the last block.
    void alignmentButtonsFollowTheParagraph() {
        const auto panel = makePanel(DocumentKind::Telegrama);
        panel->Editor->setPlainText("primero\nsegundo");
        QTextCursor c = panel->Editor->textCursor();
        c.setPosition(10);
        panel->Editor->setTextCursor(c);
        QTest::mouseClick(panel->BtnJustify, Qt::LeftButton);
        // Only the horizontal part of the alignment is compared, so other alignment flags on the
        // block do not matter.
        QCOMPARE(panel->Editor->document()->lastBlock().blockFormat().alignment() &
                     Qt::AlignHorizontal_Mask,
                 Qt::AlignJustify);
        // A pressed alignment button stays pressed when clicked again.
        QTest::mouseClick(panel->BtnJustify, Qt::LeftButton);
        QVERIFY(panel->BtnJustify->isChecked());
        // Moving into the first block must switch the pressed button to BtnLeft, since that
        // paragraph was never justified.
        c.setPosition(1);
        panel->Editor->setTextCursor(c);
        QVERIFY(panel->BtnLeft->isChecked());
        QVERIFY(!panel->BtnJustify->isChecked());
        c.setPosition(12);
        panel->Editor->setTextCursor(c);
        QVERIFY(panel->BtnJustify->isChecked());
        // After returning to the justified block, only the justify button may be pressed.
        for (QToolButton* b : {panel->BtnLeft, panel->BtnCenter, panel->BtnRight})
            QVERIFY(!b->isChecked());
    }

    // Selects "hola", characters 0 to 3, and edits the size through the spin box's inner line
    // edit.
    void sizeBoxIgnoresZero() {
        const auto panel = makePanel(DocumentKind::CartaDocumentoCA);
        panel->Editor->setPlainText("hola mundo");
        QTextCursor c = panel->Editor->textCursor();
        c.setPosition(0);
        c.setPosition(4, QTextCursor::KeepAnchor);
        panel->Editor->setTextCursor(c);
        QLineEdit* sizeText = panel->FontSize->findChild<QLineEdit*>();
        sizeText->selectAll();
        QTest::keyClicks(sizeText, "0");
        // A point size of 0.0 means the character has no explicit size, so typing 0 left the
        // selection's format unchanged.
        QCOMPARE(formatsAt(panel->Editor->document(), 0, 1)[0].fontPointSize(), 0.0); // untouched
        sizeText->selectAll();
        QTest::keyClicks(sizeText, "14");
        for (const QTextCharFormat& f : formatsAt(panel->Editor->document(), 0, 4))
            QCOMPARE(f.fontPointSize(), 14.0);
        // Character 5, the "m", lies outside the selection and must not have taken the new size.
        QVERIFY(formatsAt(panel->Editor->document(), 5, 6)[0].fontPointSize() != 14.0);
    }

    // With nothing selected, a family chosen in the font box applies only to text typed
    // afterwards.
    void fontGoesToTheTextTypedNext() {
        const auto panel = makePanel(DocumentKind::CartaDocumentoOCA);
        QTest::keyClicks(panel->Editor, "hola ");
        QLineEdit* nameText = panel->FontName->lineEdit();
        nameText->selectAll();
        QTest::keyClicks(nameText, "DejaVu Serif");
        // Return commits the typed family name, so the editor picks it up before the next
        // keystrokes.
        QTest::keyClick(nameText, Qt::Key_Return);
        QTest::keyClicks(panel->Editor, "mundo");
        const QList<QTextCharFormat> formats = formatsAt(panel->Editor->document(), 0, 10);
        // fontFamilies holds a QVariant list, and its first entry is the family in effect.
        // Characters 0 to 4, "hola ", were typed before the change.
        QVERIFY(formats[0].fontFamilies().toStringList().value(0) != "DejaVu Serif");
        for (int i = 5; i < 10; ++i)
            QCOMPARE(formats[i].fontFamilies().toStringList().value(0), QString("DejaVu Serif"));
        QCOMPARE(panel->FontName->currentText(), QString("DejaVu Serif"));
    }

    // Wheel events must scroll the whole panel, even when they start over the body editor or a
    // field.
    void wheelScrollsThePanelAlsoFromTheBody() {
        const auto panel = makePanel(DocumentKind::CartaDocumentoOCA);
        panel->Editor->setFocus();
        QScrollBar* bar = panel->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        auto turn = [&](QWidget* target, int delta) {
            // The pixel delta is empty and the angle delta is (0, delta), so −120 is one notch
            // downwards.
            QWheelEvent event(QPointF(10, 10), target->mapToGlobal(QPointF(10, 10)), QPoint(),
                              QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            // As from a real wheel: only spontaneous wheel events travel up to the parents.
            QSpontaneKeyEvent::setSpontaneous(&event);
            // Delivering through notify runs the event synchronously, so the scroll bar can be
            // read immediately afterwards.
            qApp->notify(target, &event);
        };
        // One notch down over the editor moves the panel's bar from 0 to 120, rather than
        // scrolling the editor itself.
        turn(panel->Editor->viewport(), -120);
        QCOMPARE(bar->value(), 120);
        turn(panel->field("Edit2"), -120);
        QCOMPARE(bar->value(), 240);
        turn(panel->Editor->viewport(), 120);
        QCOMPARE(bar->value(), 120);
        // At the bottom of the range, a further notch leaves the bar at its maximum.
        bar->setValue(bar->maximum());
        turn(panel->Editor->viewport(), -120);
        QCOMPARE(bar->value(), bar->maximum());
    }

    // Selects "mundo", characters 5 to 9, in the body, then gives the focus to a field with its
    // own selection.
    void copyActsOnTheBodyWhateverHasTheFocus() {
        const auto panel = makePanel(DocumentKind::CartaDocumentoCA);
        panel->Editor->setPlainText("hola mundo");
        QTextCursor c = panel->Editor->textCursor();
        c.setPosition(5);
        c.setPosition(10, QTextCursor::KeepAnchor);
        panel->Editor->setTextCursor(c);
        QTest::keyClicks(panel->field("Edit3"), "Calle Falsa");
        panel->field("Edit3")->setFocus();
        panel->field("Edit3")->selectAll();
        QVERIFY(panel->field("Edit3")->hasFocus());
        QTest::mouseClick(panel->BtnCopy, Qt::LeftButton);
        // The clipboard receives the body's selection, not the field's text, although the field
        // holds the focus.
        QCOMPARE(QApplication::clipboard()->text(), QString("mundo"));
        QVERIFY(panel->field("Edit3")->hasFocus()); // the button takes no focus
        // Paste writes into the body over its selection "mundo" with the same text, so the body
        // reads as before and the field is left alone.
        QTest::mouseClick(panel->BtnPaste, Qt::LeftButton);
        QCOMPARE(panel->Editor->toPlainText(), QString("hola mundo"));
        QCOMPARE(panel->field("Edit3")->text(), QString("Calle Falsa"));
    }

    void pastedPicturesAreLeftOut() {
        const auto panel = makePanel(DocumentKind::CartaDocumentoCA);
        // The clipboard takes ownership of the data once it is set, so nothing deletes it here.
        auto* mime = new QMimeData;
        mime->setHtml("<p>hola <b>mundo</b><img src=\"data:image/png;base64,iVBORw0KGgo=\" "
                      "width=10 height=10>"
                      "<object data=\"x.bin\"></object> fin</p>");
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The mime data offers both HTML with an embedded image and an object, and a raw image.
        mime->setImageData(image);
        QApplication::clipboard()->setMimeData(mime);
        panel->Editor->setFocus();
        QTest::keyClick(panel->Editor, Qt::Key_V, Qt::ControlModifier);
        const QString text = panel->Editor->toPlainText();
        // Images and objects in a QTextDocument appear as the object replacement character, so its
        // absence shows both were dropped. The bold markup survives, as the check on character 5
        // shows.
        QVERIFY2(!text.contains(QChar::ObjectReplacementCharacter), qPrintable(text));
        QVERIFY2(text.startsWith("hola mundo"), qPrintable(text));
        QCOMPARE(formatsAt(panel->Editor->document(), 5, 6)[0].fontWeight(), int(QFont::Bold));

        // A bare picture inserts nothing.
        auto* picture = new QMimeData;
        picture->setImageData(image);
        QApplication::clipboard()->setMimeData(picture);
        QTest::keyClick(panel->Editor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(panel->Editor->toPlainText(), text);
    }

    // The colour bands meet at 15/16 and 25/26, and each edge is tested on both sides.
    void wordCountBands_data() {
        QTest::addColumn<int>("words");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("15") << 15 << QColor(128, 255, 128);
        QTest::newRow("16") << 16 << QColor(239, 194, 16);
        QTest::newRow("25") << 25 << QColor(239, 194, 16);
        QTest::newRow("26") << 26 << QColor(255, 128, 128);
    }
    void wordCountBands() {
        QFETCH(int, words);
        QFETCH(QColor, colour);
        const auto panel = makePanel(DocumentKind::CartaDocumentoOCA);
        // words − 1 copies of "la " followed by "fin" give exactly `words` words; for 3 that is
        // "la la fin".
        QTest::keyClicks(panel->Editor, QString("la ").repeated(words - 1) + "fin");
        QCOMPARE(panel->LblPal->text(), QString::number(words));
        QCOMPARE(labelColour(panel->LblPal), colour);
        // The caption label takes the same colour as the count.
        QCOMPARE(labelColour(panel->LblPalEt), colour);
    }

    void wordCountFollowsTheDisplayedLines_data() { addKinds(); }
    // Runs on every kind. The shown count must equal countBodyWords at the width the editor lays
    // out its text.
    void wordCountFollowsTheDisplayedLines() {
        QFETCH(DocumentKind, kind);
        const auto panel = makePanel(kind);
        // The command line counts at the width the editor lays its text out at.
        QCOMPARE(qreal(panel->Editor->viewport()->width()), bodyLayoutWidth(kind));
        // Three hundred x's cannot fit on one line. Together with one hundred "palabra", an
        // unwrapped count would be 101.
        panel->Editor->setPlainText(QString("x").repeated(300) + " " +
                                    QString("palabra ").repeated(100));
        const int shown = panel->LblPal->text().toInt();
        // A count above 101 shows that each wrapped piece of the long word is counted separately.
        QVERIFY(shown > 101); // the long word wraps inside itself
        QCOMPARE(shown, countBodyWords(*panel->Editor->document(), bodyLayoutWidth(kind)));
    }

    // Builds a CartaDocumentoCA document outside any panel and saves it, then loads it into a
    // panel of another kind.
    void loadingRecountsAndPutsTheCaretAtTheStart() {
        QTemporaryDir dir;
        Document doc(DocumentKind::CartaDocumentoCA);
        doc.setText("Edit2", "Remitente");
        // Nineteen "uno " followed by "fin" make 20 words, which falls in the 16–25 band, hence
        // the amber colour checked below.
        QTextCursor(doc.body()).insertText(QString("uno ").repeated(19) + "fin");
        const QString path = dir.filePath("carta.frd");
        DocumentFile::SaveToFile(doc, path);

        const auto panel = makePanel(DocumentKind::CartaDocumentoAndreani);
        panel->LoadFromFile(path);
        // The count and its colour must be refreshed by the load itself, with no typing.
        QCOMPARE(panel->LblPal->text(), QString("20"));
        QCOMPARE(labelColour(panel->LblPal), QColor(239, 194, 16));
        QCOMPARE(panel->field("Edit2")->text(), QString("Remitente"));
        // The caret must sit at the start of the body with nothing selected.
        QCOMPARE(panel->Editor->textCursor().position(), 0);
        QVERIFY(!panel->Editor->textCursor().hasSelection());
    }

    // A loaded body is the one the editor shows and edits: it wraps as the editor wraps typed
    // text, typing counts, and undo takes back the typing, not the loading.
    void loadedBodyIsTheEditorsOwn() {
        QTemporaryDir dir;
        Document doc(DocumentKind::CartaDocumentoCA);
        // Without wrapping, the loaded body would count as two words: the long word and "
        // cargado".
        QTextCursor(doc.body()).insertText(QString("x").repeated(300) + " cargado");
        const QString path = dir.filePath("carta.frd");
        DocumentFile::SaveToFile(doc, path);

        const auto panel = makePanel(DocumentKind::CartaDocumentoCA);
        // Text set before the load must be replaced, not kept.
        panel->Editor->setPlainText("antes");
        panel->LoadFromFile(path);
        // The editor must show the Document's own body object, compared by pointer, not a copy of
        // it.
        QCOMPARE(panel->Editor->document(), panel->document().body());
        QCOMPARE(panel->Editor->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        QCOMPARE(panel->Editor->document()->defaultFont(), panel->document().bodyFont());
        const int loaded = panel->LblPal->text().toInt();
        QVERIFY(loaded > 2); // the long word wraps inside itself, as the editor shows it
        QCOMPARE(loaded, countBodyWords(*panel->document().body(),
                                        bodyLayoutWidth(DocumentKind::CartaDocumentoCA)));

        panel->Editor->setFocus();
        panel->Editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(panel->Editor, " nuevo");
        // Typing " nuevo" adds exactly one word to the count the load produced.
        QCOMPARE(panel->LblPal->text().toInt(), loaded + 1);
        QVERIFY(panel->Editor->document()->isUndoAvailable());
        // Undo steps back through the typing until none remains. The loaded text is still there
        // afterwards, so the load itself was not on the undo stack.
        while (panel->Editor->document()->isUndoAvailable())
            panel->Editor->undo();
        QVERIFY(panel->Editor->toPlainText().endsWith(" cargado"));
        QCOMPARE(panel->LblPal->text().toInt(), loaded);
    }

    // Checks the telegram's date field through typing, invalid input and the drop-down calendar.
    void telegramDateField() {
        const auto panel = makePanel(DocumentKind::Telegrama);
        DateField* date = panel->RzDateTimeEdit1;
        QVERIFY(date->text().isEmpty());
        date->setFocus();
        // Text is read day first, so "9/12/2026" becomes 9 December 2026, and it is shown back
        // zero-padded.
        QTest::keyClicks(date, "9/12/2026");
        QTest::keyClick(date, Qt::Key_Return);
        QCOMPARE(panel->document().date(), QDate(2026, 12, 9));
        QCOMPARE(date->text(), QString("09/12/2026")); // shown the way the file stores it
        QVERIFY(!date->holdsInvalidText());

        // Text that is no date stays for the user to see and mend; the document holds no date.
        date->selectAll();
        QTest::keyClicks(date, "9 de dic");
        QTest::keyClick(date, Qt::Key_Return);
        QVERIFY(panel->document().date().isNull());
        QCOMPARE(date->text(), QString("9 de dic"));
        // The document's date is cleared while the field keeps the typed text, marked with a
        // border and a tooltip.
        QVERIFY(date->holdsInvalidText());
        QVERIFY(date->styleSheet().contains("border"));
        QVERIFY(date->toolTip().contains("No es una fecha"));
        date->selectAll();
        // A two-digit year, 26, is read as 2026. A valid entry removes both the border style and
        // the tooltip.
        QTest::keyClicks(date, "10/12/26");
        QTest::keyClick(date, Qt::Key_Return);
        QCOMPARE(panel->document().date(), QDate(2026, 12, 10));
        QCOMPARE(date->text(), QString("10/12/2026"));
        QVERIFY(date->styleSheet().isEmpty());
        QVERIFY(date->toolTip().isEmpty());

        // The drop-down calendar: pick a day with the keyboard.
        date->showCalendar();
        auto* calendar = panel->findChild<QCalendarWidget*>("Calendar");
        QVERIFY(calendar);
        calendar->setSelectedDate(QDate(2027, 3, 15));
        QTest::keyClick(calendar->findChild<QTableView*>(), Qt::Key_Return);
        QCOMPARE(panel->document().date(), QDate(2027, 3, 15));
        // After picking from the calendar, the field shows the same text as the document's own
        // date text.
        QCOMPARE(date->text(), panel->document().dateText());
    }

    // A save takes the date as typed, even while the caret is still in the field.
    void saveTakesTheTypedDate_data() {
        // line is the date line the saved file must contain; marked says whether the field must
        // then show its invalid-text mark.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("marked");
        QTest::newRow("a date") << "1/3/2027" << QByteArray("01/03/2027") << false;
        // Text that is no date saves as an empty date line and leaves the field marked. Clearing
        // the field saves an empty line with no mark.
        QTest::newRow("no date") << "manana" << QByteArray() << true;
        QTest::newRow("cleared") << "" << QByteArray() << false;
    }
    // A date from 2020 is set first, so a save that ignored the typed text would write that date
    // instead.
    void saveTakesTheTypedDate() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, line);
        QFETCH(bool, marked);
        QTemporaryDir dir;
        const auto panel = makePanel(DocumentKind::Telegrama);
        panel->document().setDate(QDate(2020, 1, 1));
        DateField* date = panel->RzDateTimeEdit1;
        date->setFocus();
        date->selectAll();
        // Delete clears the selected text before typing, so the "cleared" row ends with an empty
        // field.
        QTest::keyClick(date, Qt::Key_Delete);
        QTest::keyClicks(date, typed);
        // The focus is still in the field when the file is saved.
        QVERIFY(date->hasFocus());
        const QString path = dir.filePath("t.frt");
        panel->SaveToFile(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The first four bytes of the file are dropped before splitting into lines. The date is
        // expected on line index 10 of what remains, compared with surrounding whitespace trimmed.
        const QList<QByteArray> lines = file.readAll().mid(4).split('\n');
        QCOMPARE(lines.value(10).trimmed(), line);
        QCOMPARE(date->holdsInvalidText(), marked);
    }

    // Any https URL opened through QDesktopServices goes to the catcher instead of a browser.
    void postalCodeButtonOpensTheLookupPage() {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        const auto panel = makePanel(DocumentKind::CartaDocumentoOCA);
        QTest::mouseClick(panel->Button1, Qt::LeftButton);
        // The handler is removed before the comparison, so a failing comparison cannot leave it
        // registered after the catcher is destroyed.
        QDesktopServices::unsetUrlHandler("https");
        // The click must open exactly one URL: https, on WebLinks::kPostalServiceHost, with the
        // form path.
        QCOMPARE(catcher.urls,
                 QList<QUrl>{QUrl("https://" + WebLinks::kPostalServiceHost + "/formularios/cpa")});
    }
};

// QTEST_MAIN creates the QApplication and runs every test slot. The moc include that follows is
// needed because both Q_OBJECT classes are defined in this .cpp file.
QTEST_MAIN(TestPanels)
#include "tst_panels.moc"
