#include "BodyEditor.h"

#include <QMimeData>
#include <QPalette>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QWheelEvent>

BodyEditor::BodyEditor(QWidget* parent) : QTextEdit(parent) {
    setTabChangesFocus(false);
    setAcceptRichText(true);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The selection stays visible while the toolbar or a field has the focus.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);
}

bool BodyEditor::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText() || source->hasHtml();
}

void BodyEditor::insertFromMimeData(const QMimeData* source) {
    if (!source->hasHtml()) {
        if (source->hasText())
            textCursor().insertText(source->text());
        return;
    }
    // Read the HTML into a scratch document, drop every object (pictures included), and insert
    // what remains with its formatting.
    QTextDocument scratch;
    scratch.setHtml(source->html());
    QTextCursor finder(&scratch);
    while (!(finder = scratch.find(QString(QChar::ObjectReplacementCharacter), finder)).isNull())
        finder.removeSelectedText();
    textCursor().insertFragment(QTextDocumentFragment(&scratch));
    ensureCursorVisible();
}

void BodyEditor::wheelEvent(QWheelEvent* event) {
    // The panel scrolls as a whole, also while the body has the focus.
    event->ignore();
}
