// The four editor panels, driven through their real widgets on the offscreen platform.
#include "BodyEditor.h"
#include "DateField.h"
#include "DocumentFile.h"
#include "DocumentoAndreaniFrame.h"
#include "DocumentoFrame.h"
#include "DocumentoOCAFrame.h"
#include "Fonts.h"
#include "TelegramaFrame.h"
#include "WebLinks.h"
#include "WordCount.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDesktopServices>
#include <QFontComboBox>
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

// Drives each of the four editor panel kinds through its live widgets with QTest and reads back
// what a user would see: widget geometry, label text and colour, button check states, focus,
// scroll position and the character and block formats of the body's QTextDocument. makePanel
// builds a fresh panel for each test, shows it and waits until it is the active window, because
// key clicks go to QApplication::focusWidget and focus only settles in an active window. Expected
// values come mostly from the shared tables panelLayout and kindSpec, so the panels are checked
// against the same data the rest of the program uses. Data-driven slots get one row per kind from
// addKinds, which is why DocumentKind is registered as a metatype here. The clipboard is the only
// state shared between slots; the fonts are registered once before the first slot.
Q_DECLARE_METATYPE(DocumentKind)

namespace {

// Chooses the concrete frame for the kind, then gives it a fixed 900x500 size, shows it and
// activates it. A failed wait for activation only prints a warning, so in that case the first
// focus-dependent check is the one that fails.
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
    if (!QTest::qWaitForWindowActive(panel.get()))
        qWarning("panel window did not become active");
    return panel;
}

// The word-count labels are compared by the Window role of their palette, so that role is where
// their band colour is expected.
QColor labelColour(const QLabel* label) {
    return label->palette().color(QPalette::Window);
}

// Characters [from, to) of the body, with the format each carries.
QList<QTextCharFormat> formatsAt(QTextDocument* doc, int from, int to) {
    QList<QTextCharFormat> out;
    for (int pos = from; pos < to; ++pos) {
        QTextCursor c(doc);
        // QTextCursor::charFormat reports the format of the character just before the cursor,
        // hence pos + 1: for from 5 and to 10 the cursor stands at 6 through 10 and yields the
        // formats of characters 5 through 9.
        c.setPosition(pos + 1);
        out << c.charFormat();
    }
    return out;
}

// Adds a single column named kind and one row per entry of kAllKinds, named by kindName, so a slot
// using it fetches only that column.
void addKinds() {
    QTest::addColumn<DocumentKind>("kind");
    for (DocumentKind kind : kAllKinds)
        QTest::newRow(qPrintable(kindName(kind))) << kind;
}

// Registered with QDesktopServices as the handler for a URL scheme, it receives each opened URL
// through the slot named at registration, which must therefore stay the slot open; the URLs
// collect in order of arrival.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

} // namespace

class TestPanels : public QObject {
    Q_OBJECT
private slots:
    // Runs registerFormFonts once, before the first panel is built.
    void initTestCase() { registerFormFonts(); }

    void everyControlStandsAtItsPlace_data() { addKinds(); }
    void everyControlStandsAtItsPlace() {
        QFETCH(DocumentKind, kind);
        const auto panel = makePanel(kind);
        const PanelLayout& layout = panelLayout(kind);
        for (const ControlPlacement& place : layout.controls) {
            // findChild searches all descendants of Surface, so a control may sit at any depth,
            // but its geometry is then relative to its own parent.
            auto* widget = panel->Surface->findChild<QWidget*>(place.name);
            QVERIFY2(widget, qPrintable(place.name));
            QCOMPARE(widget->geometry(), place.rect);
        }
        // The body editor the command line counts words for is the one on the panel.
        QCOMPARE(layout.control("Editor")->rect.size(), kindSpec(kind).editorSize);
        // Every field of the document has its place, and the toolbar items theirs.
        for (const FieldSpec& field : kindSpec(kind).fields)
            QVERIFY2(layout.control(field.name), qPrintable(field.name));
        for (const ToolbarItemPlacement& item : layout.toolbarItems) {
            // The layout table uses BtnJustify for every kind, while some kinds give the widget
            // another object name (BtnJust in the rows of startsEmptyWithItsInitialLook), so the
            // name is mapped through justifyButtonName before the lookup.
            const QString name = item.name == "BtnJustify" ? layout.justifyButtonName : item.name;
            auto* widget = panel->RzToolbar1->findChild<QWidget*>(name);
            QVERIFY2(widget, qPrintable(name));
            // Toolbar items are checked by left edge only; sizes are checked separately for the
            // bold button and the two font boxes.
            QCOMPARE(widget->x(), item.left);
        }
        QCOMPARE(panel->BoldBtn->size(), layout.toolbarButtonSize);
        QCOMPARE(panel->FontName->size(), QSize(175, 25));
        QCOMPARE(panel->FontSize->size(), QSize(42, 26));
        QCOMPARE(panel->LblPalEt->width(), layout.wordLabelWidth);
        // QRect::right() is x + width - 1, so right() + 1 is the first column past the caption:
        // the count label must touch it with no gap and no overlap.
        QCOMPARE(panel->LblPal->x(), panel->LblPalEt->geometry().right() + 1);
        QCOMPARE(panel->LblPal->width(), layout.wordCountWidth);
        // The scroll range covers the whole form, the body editor included.
        QVERIFY(panel->Surface->height() >= panel->Editor->geometry().bottom());
        QVERIFY(panel->Surface->width() >= layout.designSize.width());
    }

    void startsEmptyWithItsInitialLook_data() {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("justifyName");
        QTest::addColumn<QString>("leftHint");
        // Caption, label colour, justify button name and left-align tooltip differ between kinds;
        // the tooltips are compared character for character, spelling included.
        QTest::newRow("telegram") << DocumentKind::Telegrama << "-----" << QColor(255, 128, 128)
                                  << "BtnJustify"
                                  << "Alineación a la iquierda";
        QTest::newRow("correo") << DocumentKind::CartaDocumentoCA << "--" << QColor(255, 128, 128)
                                << "BtnJustify"
                                << "Alineado a la izquierda";
        QTest::newRow("oca") << DocumentKind::CartaDocumentoOCA << "--" << QColor(64, 128, 128)
                             << "BtnJust"
                             << "Alineación a la izquierda";
        QTest::newRow("andreani") << DocumentKind::CartaDocumentoAndreani << "--"
                                  << QColor(255, 128, 128) << "BtnJust"
                                  << "Alineación a la izquierda";
    }
    void startsEmptyWithItsInitialLook() {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, caption);
        QFETCH(QColor, colour);
        QFETCH(QString, justifyName);
        QFETCH(QString, leftHint);
        const auto panel = makePanel(kind);
        // Before anything is typed the count label shows dashes rather than 0, in the kind's
        // starting colour.
        QCOMPARE(panel->LblPal->text(), caption);
        QCOMPARE(labelColour(panel->LblPal), colour);
        QCOMPARE(labelColour(panel->LblPalEt), colour);
        QCOMPARE(panel->LblPalEt->text(), QString("Palabras Redactadas"));
        QCOMPARE(panel->BtnJustify->objectName(), justifyName);
        QCOMPARE(panel->BtnLeft->toolTip(), leftHint);
        QCOMPARE(panel->FontName->currentText(), QString("FrankRuehl"));
        QCOMPARE(panel->FontSize->value(), 9);
        // Every toolbar button, alignment buttons included, starts unchecked, and each must carry
        // an icon.
        for (QToolButton* b : panel->RzToolbar1->findChildren<QToolButton*>()) {
            QVERIFY2(!b->isChecked(), qPrintable(b->objectName()));
            QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
        }
        QVERIFY(!panel->Button1->icon().isNull());
        for (const FieldSpec& field : kindSpec(kind).fields) {
            auto* edit = panel->Surface->findChild<QLineEdit*>(field.name);
            QVERIFY(edit->text().isEmpty());
            if (field.name != kDateFieldName)
                QCOMPARE(edit->placeholderText(), field.hint);
        }
        // The body's default family comes from the kind's spec, independent of the FrankRuehl
        // entry shown in the font box.
        QCOMPARE(panel->Editor->document()->defaultFont().family(), kindSpec(kind).bodyFontFamily);
    }

    // Starts at Edit2 and presses Tab 22 times, so visited ends with 23 names. The expected list
    // is this kind's fields in spec order plus FontName, FontSize and Editor, so it matches only
    // if the kind has 20 fields, the first of them Edit2, and no toolbar button takes Tab focus.
    void tabVisitsFieldsThenToolbarThenBody() {
        const auto panel = makePanel(DocumentKind::CartaDocumentoCA);
        panel->field("Edit2")->setFocus();
        QStringList visited{"Edit2"};
        for (int i = 0; i < 22; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            // The font list's inner line edit stands for the list itself.
            if (focus->parentWidget() == panel->FontName ||
                focus->parentWidget() == panel->FontSize)
                focus = focus->parentWidget();
            visited << focus->objectName();
        }
        QStringList expected;
        for (const FieldSpec& f : kindSpec(DocumentKind::CartaDocumentoCA).fields)
            expected << f.name;
        expected << "FontName"
                 << "FontSize"
                 << "Editor";
        QCOMPARE(visited, expected);
        // In the body, Tab is text.
        QTest::keyClick(panel->Editor, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), panel->Editor);
        // Inside the body Tab inserts a tab character and focus stays put, so the editor ends the
        // chain.
        QCOMPARE(panel->Editor->toPlainText(), QString("\t"));
    }

    // Copying runs one way: text typed into Edit2 also appears in Edit16, text typed into Edit16
    // does not go back, and the next change to Edit2 overwrites Edit16 whole, so after the suffix
    // and one Backspace Edit16 equals Edit2 again. The document model holds the same text as the
    // widget.
    void typingALeadingFieldFillsItsCopy() {
        const auto panel = makePanel(DocumentKind::CartaDocumentoOCA);
        QTest::keyClicks(panel->field("Edit2"), "Ana Gomez");
        QCOMPARE(panel->field("Edit16")->text(), QString("Ana Gomez"));
        QTest::keyClicks(panel->field("Edit16"), " (hija)");
        QCOMPARE(panel->field("Edit2")->text(), QString("Ana Gomez"));
        QTest::keyClick(panel->field("Edit2"), Qt::Key_Backspace);
        QCOMPARE(panel->field("Edit16")->text(), QString("Ana Gome"));
        QCOMPARE(panel->document().text("Edit16"), QString("Ana Gome"));
    }

    // In "hola mundo cruel", caret 7 lies in "mundo" (characters 5 to 9). With no selection Bold
    // applies to that whole word and leaves "hola " alone. The button then follows the caret:
    // caret 2 reads character 1 of "hola" and unchecks it, caret 8 reads character 7 and checks it
    // again.
    void boldFollowsTheWordAtTheCaret() {
        const auto panel = makePanel(DocumentKind::CartaDocumentoCA);
        panel->Editor->setPlainText("hola mundo cruel");
        QTextCursor c = panel->Editor->textCursor();
        c.setPosition(7); // inside "mundo"
        panel->Editor->setTextCursor(c);
        QTest::mouseClick(panel->BoldBtn, Qt::LeftButton);
        for (const QTextCharFormat& f : formatsAt(panel->Editor->document(), 5, 10))
            QCOMPARE(f.fontWeight(), int(QFont::Bold));
        for (const QTextCharFormat& f : formatsAt(panel->Editor->document(), 0, 5))
            QVERIFY(f.fontWeight() != QFont::Bold);
        QVERIFY(panel->BoldBtn->isChecked());
        c.setPosition(2);
        panel->Editor->setTextCursor(c);
        QVERIFY(!panel->BoldBtn->isChecked());
        c.setPosition(8);
        panel->Editor->setTextCursor(c);
        QVERIFY(panel->BoldBtn->isChecked());
    }

    void italicAppliesToExactlyTheSelection() {
        const auto panel = makePanel(DocumentKind::CartaDocumentoAndreani);
        panel->Editor->setPlainText("hola mundo");
        QTextCursor c = panel->Editor->textCursor();
        c.setPosition(2);
        // Anchor 2 and position 7 select characters 2 to 6, so formats[i] must be italic exactly
        // for i in [2, 7).
        c.setPosition(7, QTextCursor::KeepAnchor); // "la mu"
        panel->Editor->setTextCursor(c);
        QTest::mouseClick(panel->ItalicBtn, Qt::LeftButton);
        const QList<QTextCharFormat> formats = formatsAt(panel->Editor->document(), 0, 10);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(formats[i].fontItalic(), i >= 2 && i < 7);
        QVERIFY(panel->ItalicBtn->isChecked());
        // Caret 9 reads the format of character 8, which is outside the italic run, so the button
        // unchecks.
        c.setPosition(9);
        panel->Editor->setTextCursor(c);
        QVERIFY(!panel->ItalicBtn->isChecked());
    }

    // In "primero\nsegundo" the first block holds positions 0 to 6, the separator is at 7 and the
    // second block starts at 8, so caret 10 and caret 12 lie in the last block and caret 1 in the
    // first.
    void alignmentButtonsFollowTheParagraph() {
        const auto panel = makePanel(DocumentKind::Telegrama);
        panel->Editor->setPlainText("primero\nsegundo");
        QTextCursor c = panel->Editor->textCursor();
        c.setPosition(10);
        panel->Editor->setTextCursor(c);
        QTest::mouseClick(panel->BtnJustify, Qt::LeftButton);
        // Masking with AlignHorizontal_Mask drops any vertical bits, so only the horizontal
        // alignment is compared.
        QCOMPARE(panel->Editor->document()->lastBlock().blockFormat().alignment() &
                     Qt::AlignHorizontal_Mask,
                 Qt::AlignJustify);
        // A pressed alignment button stays pressed when clicked again.
        QTest::mouseClick(panel->BtnJustify, Qt::LeftButton);
        QVERIFY(panel->BtnJustify->isChecked());
        c.setPosition(1);
        panel->Editor->setTextCursor(c);
        // The first block was never aligned explicitly, yet the left button reports it; the
        // alignment buttons behave as one exclusive set.
        QVERIFY(panel->BtnLeft->isChecked());
        QVERIFY(!panel->BtnJustify->isChecked());
        c.setPosition(12);
        panel->Editor->setTextCursor(c);
        QVERIFY(panel->BtnJustify->isChecked());
        for (QToolButton* b : {panel->BtnLeft, panel->BtnCenter, panel->BtnRight})
            QVERIFY(!b->isChecked());
    }

    // Selects "hola" (0 to 4) and types sizes into the line edit inside the spin box, as a user
    // would.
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
        // fontPointSize() returns 0.0 when the format carries no size at all, so this proves that
        // entering 0 set nothing on the selection.
        QCOMPARE(formatsAt(panel->Editor->document(), 0, 1)[0].fontPointSize(), 0.0); // untouched
        sizeText->selectAll();
        // keyClicks types "1" and then "4"; only the state after both keys is checked.
        QTest::keyClicks(sizeText, "14");
        for (const QTextCharFormat& f : formatsAt(panel->Editor->document(), 0, 4))
            QCOMPARE(f.fontPointSize(), 14.0);
        // Character 5 is the "m" after the selection, so it must not have received 14.
        QVERIFY(formatsAt(panel->Editor->document(), 5, 6)[0].fontPointSize() != 14.0);
    }

    void fontGoesToTheTextTypedNext() {
        const auto panel = makePanel(DocumentKind::CartaDocumentoOCA);
        // With no selection, the family chosen in the box goes to the text typed next: "hola "
        // keeps the old family and "mundo", characters 5 to 9, gets the new one.
        QTest::keyClicks(panel->Editor, "hola ");
        QLineEdit* nameText = panel->FontName->lineEdit();
        nameText->selectAll();
        QTest::keyClicks(nameText, "DejaVu Serif");
        QTest::keyClick(nameText, Qt::Key_Return);
        QTest::keyClicks(panel->Editor, "mundo");
        const QList<QTextCharFormat> formats = formatsAt(panel->Editor->document(), 0, 10);
        // fontFamilies() is a QVariant; value(0) of its string list is empty when no family was
        // set, so this check passes whether character 0 has another family or none at all.
        QVERIFY(formats[0].fontFamilies().toStringList().value(0) != "DejaVu Serif");
        for (int i = 5; i < 10; ++i)
            QCOMPARE(formats[i].fontFamilies().toStringList().value(0), QString("DejaVu Serif"));
        QCOMPARE(panel->FontName->currentText(), QString("DejaVu Serif"));
    }

    void wheelScrollsThePanelAlsoFromTheBody() {
        const auto panel = makePanel(DocumentKind::CartaDocumentoOCA);
        // The body holds the focus during the whole test, yet wheel turns over it must still move
        // the panel's own scroll bar.
        panel->Editor->setFocus();
        QScrollBar* bar = panel->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        // Builds a wheel event at local point (10, 10) of the target with an angle delta of (0,
        // delta) and no pixel delta; one notch is 120.
        auto turn = [&](QWidget* target, int delta) {
            QWheelEvent event(QPointF(10, 10), target->mapToGlobal(QPointF(10, 10)), QPoint(),
                              QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            // As from a real wheel: only spontaneous wheel events travel up to the parents.
            QSpontaneKeyEvent::setSpontaneous(&event);
            qApp->notify(target, &event);
        };
        // A delta of -120 moves the bar by 120, whether the wheel turns over the body's viewport
        // or over a field, and +120 moves it back by the same amount.
        turn(panel->Editor->viewport(), -120);
        QCOMPARE(bar->value(), 120);
        turn(panel->field("Edit2"), -120);
        QCOMPARE(bar->value(), 240);
        turn(panel->Editor->viewport(), 120);
        QCOMPARE(bar->value(), 120);
        // At the maximum a further notch leaves the value at the maximum.
        bar->setValue(bar->maximum());
        turn(panel->Editor->viewport(), -120);
        QCOMPARE(bar->value(), bar->maximum());
    }

    // The body selects "mundo" (5 to 10) while Edit3 has the focus and all of its own text
    // selected: Copy must take the body's selection, not the field's.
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
        QCOMPARE(QApplication::clipboard()->text(), QString("mundo"));
        QVERIFY(panel->field("Edit3")->hasFocus()); // the button takes no focus
        // Paste replaces the body's selection with the clipboard, which holds that same word, so
        // the body text comes out unchanged and the field is untouched.
        QTest::mouseClick(panel->BtnPaste, Qt::LeftButton);
        QCOMPARE(panel->Editor->toPlainText(), QString("hola mundo"));
        QCOMPARE(panel->field("Edit3")->text(), QString("Calle Falsa"));
    }

    void pastedPicturesAreLeftOut() {
        const auto panel = makePanel(DocumentKind::CartaDocumentoCA);
        // QClipboard::setMimeData takes ownership of the object, so it is never deleted here. The
        // data carries HTML with an inline image and an object element, plus separate image data.
        auto* mime = new QMimeData;
        mime->setHtml("<p>hola <b>mundo</b><img src=\"data:image/png;base64,iVBORw0KGgo=\" "
                      "width=10 height=10>"
                      "<object data=\"x.bin\"></object> fin</p>");
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        mime->setImageData(image);
        QApplication::clipboard()->setMimeData(mime);
        panel->Editor->setFocus();
        QTest::keyClick(panel->Editor, Qt::Key_V, Qt::ControlModifier);
        const QString text = panel->Editor->toPlainText();
        // QTextDocument marks an inline image or object with the object replacement character, so
        // its absence shows that none was inserted.
        QVERIFY2(!text.contains(QChar::ObjectReplacementCharacter), qPrintable(text));
        QVERIFY2(text.startsWith("hola mundo"), qPrintable(text));
        // Character 5 is the "m" of "mundo", which was inside the <b> element of the pasted HTML.
        QCOMPARE(formatsAt(panel->Editor->document(), 5, 6)[0].fontWeight(), int(QFont::Bold));

        // A bare picture inserts nothing.
        auto* picture = new QMimeData;
        picture->setImageData(image);
        QApplication::clipboard()->setMimeData(picture);
        QTest::keyClick(panel->Editor, Qt::Key_V, Qt::ControlModifier);
        // After a paste of image data alone the text must equal what the first paste left.
        QCOMPARE(panel->Editor->toPlainText(), text);
    }

    void wordCountBands_data() {
        QTest::addColumn<int>("words");
        QTest::addColumn<QColor>("colour");
        // The rows sit on both edges of the middle band: 15 and 16, then 25 and 26.
        QTest::newRow("15") << 15 << QColor(128, 255, 128);
        QTest::newRow("16") << 16 << QColor(239, 194, 16);
        QTest::newRow("25") << 25 << QColor(239, 194, 16);
        QTest::newRow("26") << 26 << QColor(255, 128, 128);
    }
    void wordCountBands() {
        QFETCH(int, words);
        QFETCH(QColor, colour);
        const auto panel = makePanel(DocumentKind::CartaDocumentoOCA);
        // words - 1 copies of "la " plus "fin" make exactly the requested count; for 16 that is 15
        // times "la" and then "fin".
        QTest::keyClicks(panel->Editor, QString("la ").repeated(words - 1) + "fin");
        QCOMPARE(panel->LblPal->text(), QString::number(words));
        QCOMPARE(labelColour(panel->LblPal), colour);
        QCOMPARE(labelColour(panel->LblPalEt), colour);
    }

    void wordCountFollowsTheDisplayedLines_data() { addKinds(); }
    void wordCountFollowsTheDisplayedLines() {
        QFETCH(DocumentKind, kind);
        const auto panel = makePanel(kind);
        // The command line counts at the width the editor lays its text out at.
        QCOMPARE(qreal(panel->Editor->viewport()->width()), bodyLayoutWidth(kind));
        // A 300-character word with no space and 100 copies of "palabra " make 101 words when
        // split at spaces.
        panel->Editor->setPlainText(QString("x").repeated(300) + " " +
                                    QString("palabra ").repeated(100));
        const int shown = panel->LblPal->text().toInt();
        QVERIFY(shown > 101); // the long word wraps inside itself
        // countBodyWords, given the same document and layout width, must reach the number shown,
        // so the panel and the command line agree on every kind.
        QCOMPARE(shown, countBodyWords(*panel->Editor->document(), bodyLayoutWidth(kind)));
    }

    void loadingRecountsAndPutsTheCaretAtTheStart() {
        QTemporaryDir dir;
        Document doc(DocumentKind::CartaDocumentoCA);
        doc.setText("Edit2", "Remitente");
        // Nineteen "uno " plus "fin" make 20 words, inside the band that wordCountBands gives for
        // 16 to 25.
        QTextCursor(doc.body()).insertText(QString("uno ").repeated(19) + "fin");
        const QString path = dir.filePath("carta.frd");
        DocumentFile::SaveToFile(doc, path);

        // The file is loaded into a panel of another kind than it was saved from; the label must
        // be recounted from the loaded body and the caret must end at 0 with no selection.
        const auto panel = makePanel(DocumentKind::CartaDocumentoAndreani);
        panel->LoadFromFile(path);
        QCOMPARE(panel->LblPal->text(), QString("20"));
        QCOMPARE(labelColour(panel->LblPal), QColor(239, 194, 16));
        QCOMPARE(panel->field("Edit2")->text(), QString("Remitente"));
        QCOMPARE(panel->Editor->textCursor().position(), 0);
        QVERIFY(!panel->Editor->textCursor().hasSelection());
    }

    void telegramDateField() {
        const auto panel = makePanel(DocumentKind::Telegrama);
        // The locale is set before anything is typed; the expected QDate shows that the typed text
        // is read day first.
        panel->document().setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
        DateField* date = panel->RzDateTimeEdit1;
        QVERIFY(date->text().isEmpty());
        date->setFocus();
        QTest::keyClicks(date, "9/12/2026");
        QTest::keyClick(date, Qt::Key_Return);
        QCOMPARE(panel->document().date(), QDate(2026, 12, 9));
        date->selectAll();
        // Text that is not a date clears both the document's date and the field text, rather than
        // keeping the previous value.
        QTest::keyClicks(date, "nada");
        QTest::keyClick(date, Qt::Key_Return);
        QVERIFY(panel->document().date().isNull());
        QVERIFY(date->text().isEmpty());

        // The drop-down calendar: pick a day with the keyboard.
        date->showCalendar();
        auto* calendar = panel->findChild<QCalendarWidget*>("Calendar");
        QVERIFY(calendar);
        calendar->setSelectedDate(QDate(2027, 3, 15));
        // Return on the calendar's inner table view commits the selected day, and the field then
        // shows the document's own date text.
        QTest::keyClick(calendar->findChild<QTableView*>(), Qt::Key_Return);
        QCOMPARE(panel->document().date(), QDate(2027, 3, 15));
        QCOMPARE(date->text(), panel->document().dateText());
    }

    void postalCodeButtonOpensTheLookupPage() {
        UrlCatcher catcher;
        // The catcher handles https only between registration and the click's completion, so the
        // click's URL reaches it and no browser; exactly one URL, built from
        // WebLinks::kPostalServiceHost, must have arrived.
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        const auto panel = makePanel(DocumentKind::CartaDocumentoOCA);
        QTest::mouseClick(panel->Button1, Qt::LeftButton);
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(catcher.urls,
                 QList<QUrl>{QUrl("https://" + WebLinks::kPostalServiceHost + "/formularios/cpa")});
    }
};

// QTEST_MAIN creates the QApplication that the widgets need and runs the private slots in the
// order they are declared.
QTEST_MAIN(TestPanels)
#include "tst_panels.moc"
