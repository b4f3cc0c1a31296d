// Misspelt words underlined in the letter as it is typed, through the real panel: the red
// wave under the word in the body and in a field (and nowhere else), the right-click choices,
// the switch, and only the lines that show are checked.

#include "documents/Fonts.h"
#include "documents/spelling/SpellChecker.h"
#include "editor/BodyEditor.h"
#include "editor/DocumentoFrame.h"
#include "editor/FieldEdit.h"
#include "tests/support/Dictionaries.h"

#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <memory>

namespace {

bool isWaveRed(QRgb pixel) {
    return qRed(pixel) > 150 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
}

// Whether `image` has a red pixel in `area`.
bool redIn(const QImage& image, const QRect& area) {
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (isWaveRed(image.pixel(x, y)))
                return true;
    return false;
}

QStringList flaggedIn(const QString& text, const QList<WordSpan>& spans) {
    QStringList words;
    for (const WordSpan& span : spans)
        words << text.mid(span.start, span.length);
    return words;
}

struct Panel {
    QTemporaryDir user;
    SpellChecker checker{user.path(), {kSystemDictionaries}};
    std::unique_ptr<TFrameBase> frame = std::make_unique<TFrameDocumento>();
    Panel() {
        checker.waitUntilReady();
        frame->setSpellChecker(&checker);
        frame->resize(900, 700);
        frame->show();
        frame->activateWindow();
        if (!QTest::qWaitForWindowActive(frame.get()))
            qWarning("panel window did not become active");
    }
    BodyEditor* editor() const { return frame->Editor; }
    FieldEdit* field(const char* name) const {
        return qobject_cast<FieldEdit*>(frame->field(QString::fromLatin1(name)));
    }
    QStringList bodyMarks() const {
        return flaggedIn(editor()->toPlainText(), editor()->misspeltWords());
    }
    QStringList fieldMarks(const char* name) const {
        return flaggedIn(field(name)->text(), field(name)->misspeltWords());
    }
    // The rectangle the body's characters [from, to) take in the editor's viewport, with the
    // room below the line where a wave goes.
    QRect bodySpan(int from, int to) const {
        QTextCursor start(editor()->document()), end(editor()->document());
        start.setPosition(from);
        end.setPosition(to);
        const QRect a = editor()->cursorRect(start), b = editor()->cursorRect(end);
        return QRect(QPoint(a.left() + 1, a.top()), QPoint(b.left() - 1, a.bottom() + 4));
    }
    // Right-clicks the body at `position` and picks the menu entry `choice` (an object name),
    // telling what the menu offered.
    void pickFromBodyMenu(int position, const QString& choice, QStringList& offered) {
        QTextCursor at(editor()->document());
        at.setPosition(position);
        pickFromMenu(editor()->viewport(), editor()->cursorRect(at).center() + QPoint(2, 0), choice,
                     offered);
    }
    void pickFromMenu(QWidget* target, QPoint point, const QString& choice, QStringList& offered) {
        bool picked = false;
        QTimer::singleShot(0, [&] { pickWhenOpen(choice, offered, picked); });
        // A right-click on the window, as the platform delivers it: Qt turns it into the
        // widget's context menu event.
        QTest::mouseClick(target->window()->windowHandle(), Qt::RightButton, {},
                          target->mapTo(target->window(), point));
        QTRY_VERIFY(picked);
    }
    void pickWhenOpen(const QString& choice, QStringList& offered, bool& picked) {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            QTimer::singleShot(10, [&, choice] { pickWhenOpen(choice, offered, picked); });
            return;
        }
        for (QAction* action : menu->actions())
            offered << (action->isSeparator() ? QStringLiteral("—") : action->text());
        QAction* wanted = nullptr;
        for (QAction* action : menu->actions())
            if (!choice.isEmpty() && action->objectName() == choice && !wanted)
                wanted = action;
        if (wanted) {
            menu->setActiveAction(wanted);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
        picked = true;
    }
};

} // namespace

class TestSpellingPanels : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerFormFonts(); }

    void bodyUnderlinesWhatIsMisspelt() {
        Panel panel;
        panel.editor()->setFocus();
        QTest::keyClicks(panel.editor(), "La informacion llega hoy.");
        QTRY_COMPARE(panel.bodyMarks(), QStringList{"informacion"});
        const QList<QTextEdit::ExtraSelection> marks = panel.editor()->extraSelections();
        QCOMPARE(marks.size(), 1);
        QCOMPARE(marks[0].format.underlineStyle(), QTextCharFormat::SpellCheckUnderline);
        // The document itself carries no underline: it is what prints.
        QTextCursor inWord(panel.editor()->document());
        inWord.setPosition(5);
        QVERIFY(!inWord.charFormat().fontUnderline());
        QCOMPARE(inWord.charFormat().underlineStyle(), QTextCharFormat::NoUnderline);

        const QImage shown = panel.editor()->viewport()->grab().toImage();
        QVERIFY2(redIn(shown, panel.bodySpan(3, 14)), "no wave under «informacion»");
        QVERIFY2(!redIn(shown, panel.bodySpan(0, 2)), "a wave under «La»");
        QVERIFY2(!redIn(shown, panel.bodySpan(15, 24)), "a wave under «llega hoy»");

        // Mended by hand, the mark goes.
        QTextCursor fix(panel.editor()->document());
        fix.setPosition(13);
        panel.editor()->setTextCursor(fix);
        QTest::keyClick(panel.editor(), Qt::Key_Backspace);
        QTest::sendKeyEvent(QTest::Click, panel.editor(), Qt::Key_unknown, QStringLiteral("ó"),
                            Qt::NoModifier);
        QTRY_COMPARE(panel.bodyMarks(), QStringList());
        QCOMPARE(panel.editor()->extraSelections().size(), 0);
    }

    void fieldUnderlinesWhatIsMisspelt() {
        Panel panel;
        FieldEdit* name = panel.field("Edit2");
        QVERIFY(name);
        name->setFocus();
        QTest::keyClicks(name, "Ana Gomes CUIT 27-1234");
        QCOMPARE(panel.fieldMarks("Edit2"), QStringList{"Gomes"});
        // The lower copy follows, and is checked as well.
        QCOMPARE(panel.fieldMarks("Edit16"), QStringList{"Gomes"});

        // The columns within the characters [from, to), as the field places its caret.
        const auto columns = [name](int from, int to) {
            QRect area(0, 0, 0, name->height());
            for (int x = 0; x < name->width(); ++x) {
                const int position = name->cursorPositionAt(QPoint(x, name->height() / 2));
                if (position > from && position < to)
                    area = area.isEmpty() ? QRect(x, 0, 1, name->height())
                                          : area.united(QRect(x, 0, 1, name->height()));
            }
            return area;
        };
        const QImage shown = name->grab().toImage();
        QVERIFY2(redIn(shown, columns(4, 9)), "no wave under «Gomes»");
        QVERIFY2(!redIn(shown, columns(0, 3)), "a wave under «Ana»");
        QVERIFY2(!redIn(shown, columns(10, 22)), "a wave under the number");

        // A value far wider than the field: only what shows is checked.
        name->setText(QString("informacion ").repeated(2000));
        QVERIFY(!panel.field("Edit2")->misspeltWords().isEmpty());
        QVERIFY2(panel.field("Edit2")->misspeltWords().size() < 20,
                 qPrintable(QString::number(panel.field("Edit2")->misspeltWords().size())));
        // The caret taken to the start scrolls the field there; the marks follow as it paints.
        name->grab();
        QVERIFY(name->misspeltWords().first().start > 20'000);
        name->home(false);
        name->grab();
        QCOMPARE(name->misspeltWords().first().start, 0);
        // One word of a million letters: flagged, and waved as far as it shows.
        name->setText(QString(1'000'000, 'a'));
        name->end(false);
        QCOMPARE(name->misspeltWords().size(), 1);
        QVERIFY(redIn(name->grab().toImage(), name->rect()));
    }

    // "Revisar ortografía" off takes every mark away; on again, they come back.
    void switchTakesMarksAway() {
        Panel panel;
        panel.editor()->setPlainText("Una remuneracion");
        panel.field("Edit3")->setText("Calle Falsa, departameto");
        QTRY_COMPARE(panel.bodyMarks(), QStringList{"remuneracion"});
        QCOMPARE(panel.fieldMarks("Edit3"), QStringList{"departameto"});
        panel.checker.setEnabled(false);
        QTRY_COMPARE(panel.editor()->extraSelections().size(), 0);
        QCOMPARE(panel.fieldMarks("Edit3"), QStringList());
        panel.checker.setEnabled(true);
        QTRY_COMPARE(panel.bodyMarks(), QStringList{"remuneracion"});
        QCOMPARE(panel.fieldMarks("Edit3"), QStringList{"departameto"});
    }

    void rightClickOffersChoices_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("flaggedAfter");
        QTest::addColumn<bool>("inPersonalList");
        QTest::newRow("first suggestion") << "spellSuggestion"
                                          << "Su remuneración mensual" << false << false;
        QTest::newRow("add to the dictionary") << "spellAdd"
                                               << "Su remuneracion mensual" << false << true;
        QTest::newRow("ignore") << "spellIgnore"
                                << "Su remuneracion mensual" << false << false;
        QTest::newRow("closed without a choice") << ""
                                                 << "Su remuneracion mensual" << true << false;
    }
    void rightClickOffersChoices() {
        QFETCH(QString, choice);
        QFETCH(QString, text);
        QFETCH(bool, flaggedAfter);
        QFETCH(bool, inPersonalList);
        Panel panel;
        panel.editor()->setPlainText("Su remuneracion mensual");
        QTRY_COMPARE(panel.bodyMarks(), QStringList{"remuneracion"});
        QStringList offered;
        panel.pickFromBodyMenu(7, choice, offered);
        QVERIFY2(offered.size() >= 4, qPrintable(offered.join(" | ")));
        QCOMPARE(offered.first(), QString("remuneración"));
        const qsizetype add = offered.indexOf("Agregar al diccionario");
        QVERIFY2(add >= 1 && add <= 5, qPrintable(offered.join(" | ")));
        QCOMPARE(offered.value(add + 1), QString("Ignorar"));
        QCOMPARE(offered.value(add + 2), QString("—"));
        QCOMPARE(panel.editor()->toPlainText(), text);
        QTRY_COMPARE(panel.bodyMarks().contains("remuneracion"), flaggedAfter);
        QFile list(panel.checker.wordListFile());
        QCOMPARE(list.exists(), inPersonalList);
        if (inPersonalList) {
            QVERIFY(list.open(QIODevice::ReadOnly));
            QCOMPARE(list.readAll(), QByteArray("remuneracion\n"));
        }
    }

    // In a field too; the lower copy follows the mended value.
    void rightClickInAField() {
        Panel panel;
        FieldEdit* name = panel.field("Edit2");
        name->setText("Ana Gomes");
        QCOMPARE(panel.fieldMarks("Edit2"), QStringList{"Gomes"});
        int inWord = 0;
        while (name->cursorPositionAt(QPoint(inWord, name->height() / 2)) < 6)
            ++inWord;
        QStringList offered;
        panel.pickFromMenu(name, QPoint(inWord, name->height() / 2), "spellSuggestion", offered);
        QVERIFY2(offered.contains("Ignorar"), qPrintable(offered.join(" | ")));
        QCOMPARE(name->text(), "Ana " + offered.first());
        QCOMPARE(panel.frame->field("Edit16")->text(), name->text());
        QCOMPARE(panel.fieldMarks("Edit2"), QStringList());
    }

    // A right-click on a word that is not flagged offers the editing entries only.
    void rightClickElsewhereOffersNoChoices() {
        Panel panel;
        panel.editor()->setPlainText("Su remuneracion mensual");
        QTRY_COMPARE(panel.bodyMarks(), QStringList{"remuneracion"});
        QStringList offered;
        panel.pickFromBodyMenu(19, QString(), offered);
        QVERIFY2(!offered.contains("Ignorar"), qPrintable(offered.join(" | ")));
        QVERIFY(!offered.isEmpty());
    }

    // A long letter is checked where it shows, and again where it is scrolled to.
    void checksOnlyTheLinesThatShow() {
        Panel panel;
        QStringList lines;
        for (int i = 0; i < 400; ++i)
            lines << QString("linea %1 con informacion").arg(i);
        panel.editor()->setPlainText(lines.join('\n'));
        QTRY_VERIFY(!panel.editor()->misspeltWords().isEmpty());
        const int shownAtTop = panel.editor()->misspeltWords().size();
        QVERIFY2(shownAtTop < 100, qPrintable(QString::number(shownAtTop)));
        QVERIFY(panel.editor()->misspeltWords().first().start < 40);

        panel.editor()->moveCursor(QTextCursor::End);
        panel.editor()->ensureCursorVisible();
        const int lastLine = panel.editor()->document()->lastBlock().position();
        QTRY_VERIFY(!panel.editor()->misspeltWords().isEmpty() &&
                    panel.editor()->misspeltWords().last().start > lastLine);
        QVERIFY(panel.editor()->misspeltWords().size() < 100);
    }
};

QTEST_MAIN(TestSpellingPanels)
#include "tst_spelling_panels.moc"
