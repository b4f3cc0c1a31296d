// Typing and formatting a letter from the keyboard, through the real panel: the formatting
// shortcuts, undo and redo, toolbar clicks that leave the keyboard in the letter, the font
// boxes telling the truth from the first moment, and the wheel that leaves the boxes alone.

#include "documents/Fonts.h"
#include "editor/BodyEditor.h"
#include "editor/DocumentoFrame.h"
#include "editor/TelegramaFrame.h"

#include <QApplication>
#include <QFontComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QWheelEvent>
#include <memory>

namespace {

// The format of the character `offset` characters into the body.
QTextCharFormat formatAt(const TFrameBase& panel, int offset) {
    // QTextCursor::charFormat gives the format of the character just before the cursor, so the
    // cursor goes one past `offset`. For example, offset 0 puts it at position 1 and reports the
    // first character.
    QTextCursor cursor(panel.Editor->document());
    cursor.setPosition(offset + 1);
    return cursor.charFormat();
}

// Builds a fresh carta documento panel for each test, shown, made active and with the letter
// focused. It is owned through the base type, so the tests reach the members they share.
struct Panel {
    std::unique_ptr<TFrameBase> frame = std::make_unique<TFrameDocumento>();
    Panel() {
        frame->resize(900, 600);
        frame->show();
        frame->activateWindow();
        // The tests that send keys to QApplication::focusWidget() need an active window. A failure
        // here only warns, so those tests fail at their own checks.
        if (!QTest::qWaitForWindowActive(frame.get()))
            qWarning("panel window did not become active");
        frame->Editor->setFocus();
    }
    // Lets `panel->Editor` read as the frame's member; `panel.frame` is used where a reference is
    // needed.
    TFrameBase* operator->() const { return frame.get(); }
};

// One notch down at the widget's centre: the angle delta of -120 is one step, and the pixel delta
// is left empty. The event is sent straight to the widget, so it reaches the box whether or not it
// has the focus.
void sendWheel(QWidget* target) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

} // namespace

class TestTyping : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerFormFonts(); }

    // Ctrl+B, Ctrl+I and Ctrl+U format what is typed next, and the buttons follow.
    void formattingShortcuts_data() {
        // Qt::Key is carried as an int and cast back when the key is clicked.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("button");
        QTest::newRow("Ctrl+B") << int(Qt::Key_B) << "BoldBtn";
        QTest::newRow("Ctrl+I") << int(Qt::Key_I) << "ItalicBtn";
        QTest::newRow("Ctrl+U") << int(Qt::Key_U) << "UnderlineBtn";
    }
    void formattingShortcuts() {
        QFETCH(int, key);
        QFETCH(QString, button);
        Panel panel;
        // Looked up by object name, so a renamed button fails here rather than later.
        auto* toggle = panel->findChild<QToolButton*>(button);
        QVERIFY(toggle);
        QTest::keyClicks(panel->Editor, "uno ");
        // The shortcut comes after "uno " with nothing selected, so it only sets the style for
        // what is typed next, and the toggle must already show it.
        QTest::keyClick(panel->Editor, Qt::Key(key), Qt::ControlModifier);
        QVERIFY(toggle->isChecked());
        QTest::keyClicks(panel->Editor, "dos");
        QTest::keyClick(panel->Editor, Qt::Key(key), Qt::ControlModifier);
        QVERIFY(!toggle->isChecked());
        QTest::keyClicks(panel->Editor, " tres");
        // The plain text proves that no keystroke was lost and that the shortcuts typed nothing.
        QCOMPARE(panel->Editor->toPlainText(), QString("uno dos tres"));
        // Bold counts as any weight above QFont::Medium, so Normal and Medium both read as not
        // bold.
        const auto styled = [&](int offset) {
            const QTextCharFormat format = formatAt(*panel.frame, offset);
            return key == Qt::Key_B   ? format.fontWeight() > QFont::Medium
                   : key == Qt::Key_I ? format.fontItalic()
                                      : format.fontUnderline();
        };
        // In "uno dos tres", offsets 4 and 6 are the first and last letters of "dos". Offset 3 is
        // the space typed before the first shortcut, and offset 8 is the "t" typed after the
        // second.
        QVERIFY(!styled(0)); // "uno"
        QVERIFY(styled(4));  // "dos"
        QVERIFY(styled(6));
        QVERIFY(!styled(8)); // "tres"
    }

    // Ctrl+Z takes back the typing, Ctrl+Y brings it again.
    void undoAndRedo() {
        Panel panel;
        QTest::keyClicks(panel->Editor, "Intimo");
        // A single Ctrl+Z must take back all six letters, so the typing has to count as one undo
        // step.
        QTest::keyClick(panel->Editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(panel->Editor->toPlainText(), QString());
        QTest::keyClick(panel->Editor, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(panel->Editor->toPlainText(), QString("Intimo"));
    }

    // An Alt chord no command takes types nothing into the letter or a field.
    void altChordsNeverType_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("letter") << "Editor";
        QTest::newRow("field") << "Edit2";
    }
    void altChordsNeverType() {
        QFETCH(QString, target);
        Panel panel;
        QWidget* widget = panel->findChild<QWidget*>(target);
        QVERIFY(widget);
        // The panel focuses the letter, so the field needs the focus moved to it before typing.
        widget->setFocus();
        QTest::keyClicks(widget, "ab");
        // Alt+Q and Alt+Shift+A are chords that no command takes. The "c" typed after them shows
        // the keyboard still types.
        QTest::keyClick(widget, Qt::Key_Q, Qt::AltModifier);
        QTest::keyClick(widget, Qt::Key_A, Qt::AltModifier | Qt::ShiftModifier);
        QTest::keyClicks(widget, "c");
        const QString typed =
            target == "Editor" ? panel->Editor->toPlainText() : panel->field(target)->text();
        QCOMPARE(typed, QString("abc"));
    }

    // A click on any toolbar button leaves the keyboard in the letter: B pressed, typing,
    // B again, typing, and every keystroke lands.
    void toolbarClicksKeepTheKeyboardInTheLetter_data() {
        QTest::addColumn<QString>("button");
        // Covers the style toggles, the four alignments and the clipboard buttons.
        for (const char* name : {"BoldBtn", "ItalicBtn", "UnderlineBtn", "BtnLeft", "BtnCenter",
                                 "BtnRight", "BtnJustify", "BtnCopy", "BtnPaste"})
            QTest::newRow(name) << name;
    }
    void toolbarClicksKeepTheKeyboardInTheLetter() {
        QFETCH(QString, button);
        Panel panel;
        auto* clicked = panel->findChild<QToolButton*>(button);
        QVERIFY(clicked);
        QTest::keyClicks(panel->Editor, "a");
        QTest::mouseClick(clicked, Qt::LeftButton);
        // Keys go to whatever holds the focus, not to the editor. A click that took the focus
        // would send "b" to the button, where it would not land.
        QTest::keyClicks(QApplication::focusWidget(), "b");
        QTest::mouseClick(clicked, Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), "c");
        QCOMPARE(QApplication::focusWidget(), panel->Editor);
        // Only the end is compared, since a click such as paste can put text in before the later
        // keystrokes.
        QVERIFY(panel->Editor->toPlainText().endsWith("bc"));
    }
    void boldOnThenOffForWhatIsTypedNext() {
        Panel panel;
        // The mouse click on bold comes before any text, so it must style what is typed next, as
        // the shortcut does.
        QTest::mouseClick(panel->BoldBtn, Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), "negra");
        QVERIFY(panel->BoldBtn->isChecked());
        QTest::mouseClick(panel->BoldBtn, Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), " fina");
        QVERIFY(!panel->BoldBtn->isChecked());
        QCOMPARE(panel->Editor->toPlainText(), QString("negra fina"));
        QVERIFY(formatAt(*panel.frame, 0).fontWeight() > QFont::Medium);
        // Offset 7 falls in "fina" (n0 … a4, space 5, f6, i7), which was typed after the second
        // click.
        QVERIFY(formatAt(*panel.frame, 7).fontWeight() <= QFont::Medium);
    }

    // On an empty body the boxes show the font the first character will have.
    void fontBoxesShowWhatTypingGives_data() {
        QTest::addColumn<bool>("telegram");
        QTest::newRow("carta documento (Tahoma)") << false;
        QTest::newRow("telegram (Arial)") << true;
    }
    void fontBoxesShowWhatTypingGives() {
        QFETCH(bool, telegram);
        // Built directly rather than through Panel, because the frame's type depends on the row.
        std::unique_ptr<TFrameBase> frame;
        if (telegram)
            frame = std::make_unique<TFrameTelegrama>();
        else
            frame = std::make_unique<TFrameDocumento>();
        frame->show();
        // Both boxes are read before any focus or typing, so what they show comes from the empty
        // body alone.
        const QString shownFamily = frame->FontName->currentText();
        const int shownSize = frame->FontSize->value();
        frame->Editor->setFocus();
        QTest::keyClicks(frame->Editor, "x");
        // The typed character's format may carry only some properties. Resolving it against the
        // document's default font fills in the rest, giving the family and size that would
        // actually render.
        const QFont typed =
            formatAt(*frame, 0).font().resolve(frame->Editor->document()->defaultFont());
        QCOMPARE(shownFamily, typed.family());
        // The spin box holds whole numbers, so the point size is cut to an int: 10.5 would compare
        // as 10.
        QCOMPARE(shownSize, int(typed.pointSizeF()));
        QCOMPARE(shownFamily, telegram ? QString("Arial") : QString("Tahoma"));
    }

    // The wheel over the font boxes scrolls the panel unless the box has the focus.
    void wheelChangesABoxOnlyWithTheFocus_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("font") << "FontName";
        QTest::newRow("size") << "FontSize";
    }
    void wheelChangesABoxOnlyWithTheFocus() {
        QFETCH(QString, box);
        Panel panel;
        QWidget* widget = panel->findChild<QWidget*>(box);
        QVERIFY(widget);
        // Reads either box as a string, so one comparison serves both. Any box that is not a font
        // combo is taken to be a QSpinBox.
        const auto value = [&] {
            if (auto* combo = qobject_cast<QFontComboBox*>(widget))
                return combo->currentText();
            return QString::number(static_cast<QSpinBox*>(widget)->value());
        };
        const QString before = value();
        sendWheel(widget);
        QCOMPARE(value(), before);
        // The wheel must neither change the box nor take the focus from the letter.
        QCOMPARE(QApplication::focusWidget(), panel->Editor);
        widget->setFocus();
        sendWheel(widget);
        // The same notch changes the box once the box has the focus.
        QVERIFY(value() != before);
    }
};

QTEST_MAIN(TestTyping)
#include "tst_typing.moc"
