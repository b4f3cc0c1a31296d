#include "editor/TFrameBase.h"

#include "assets/ImageList.h"
#include "documents/DocumentFile.h"
#include "documents/WebLinks.h"
#include "documents/Windows1252.h"
#include "documents/WordCount.h"
#include "editor/BodyEditor.h"
#include "editor/DateField.h"
#include "editor/DecorationPainter.h"
#include "editor/FieldEdit.h"
#include "editor/WheelNeedsFocus.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QFontComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QWheelEvent>
#include <climits>

namespace {

// The surface the form is drawn on; the controls sit on it at their designed places.
class PanelSurface : public QWidget {
public:
    PanelSurface(const QList<Decoration>& decoration, QWidget* parent)
        : QWidget(parent), m_decoration(decoration) {
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        DecorationPainter::paint(painter, m_decoration);
    }

private:
    const QList<Decoration>& m_decoration;
};

// The toolbar strip: a grooved line along its top edge only.
class ToolbarStrip : public QWidget {
public:
    explicit ToolbarStrip(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, 0, width() - 1, 0);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(0, 1, width() - 1, 1);
    }
};

// Alignment tags of the alignment buttons: 0 left, 1 right, 2 centred, 3 justified.
const Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                                     Qt::AlignJustify};

int alignmentTag(Qt::Alignment alignment) {
    if (alignment & Qt::AlignJustify)
        return 3;
    if (alignment & Qt::AlignHCenter)
        return 2;
    if (alignment & Qt::AlignRight)
        return 1;
    return 0;
}

} // namespace

TFrameBase::TFrameBase(DocumentKind kind, QWidget* parent)
    : QScrollArea(parent), m_document(new Document(kind, this)), m_layout(panelLayout(kind)) {
    setObjectName(m_layout.panelClass);
    setFrameShape(QFrame::NoFrame);
    // A click on the panel's free space or on a button that takes no focus leaves the keyboard
    // where it was; the panel itself is never a place to type.
    setFocusPolicy(Qt::NoFocus);
    setFont(m_layout.panelFont.toFont());

    Surface = new PanelSurface(m_layout.decoration, this);
    Surface->setObjectName(QStringLiteral("Surface"));
    createFields();
    createToolbar();
    createEditor();
    setTabOrder();

    // The surface, and so the scroll range, covers what is drawn and placed on it, no more.
    QRect covered(0, 0, 1, 1);
    for (const Decoration& element : m_layout.decoration)
        if (!element.rect.isEmpty())
            covered = covered.united(element.rect);
    for (QWidget* child : Surface->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        covered = covered.united(child->geometry());
    Surface->resize(covered.right() + 1, covered.bottom() + 1);
    setWidget(Surface);
    setWidgetResizable(false);

    setWordCountLook(m_layout.initialWordCount, m_layout.initialWordColour);
    // Every change of the letter, wherever it comes from, marks it changed.
    const auto changed = [this] {
        emit contentChanged();
        if (!m_modified)
            setFileState(m_fileName, true);
    };
    connect(m_document, &Document::fieldChanged, this, changed);
    connect(m_document, &Document::dateChanged, this, changed);
    const auto watchBody = [this, changed] {
        connect(m_document->body(), &QTextDocument::contentsChanged, this, changed);
    };
    watchBody();
    connect(m_document, &Document::bodyReplaced, this, [watchBody, changed] {
        watchBody();
        changed();
    });

    // The font boxes show, from the first moment, what the first character typed will be.
    FUpdating = true;
    showTargetFont();
    FUpdating = false;
}

void TFrameBase::createFields() {
    for (const FieldInfo& field : m_document->kindInfo().fields) {
        const ControlPlacement* place = m_layout.control(field.name);
        Q_ASSERT(place);
        QLineEdit* edit = nullptr;
        if (field.name == kDateFieldName) {
            RzDateTimeEdit1 = new DateField(*m_document, Surface);
            edit = RzDateTimeEdit1;
        } else {
            edit = new FieldEdit(Surface);
            edit->setPlaceholderText(field.hint);
            edit->setMaxLength(INT_MAX); // a field has no maximum length
            m_fields.insert(field.name, edit);
            // Typing, pasting or any other change goes to the document, which writes the
            // lower copy; the document's changes come back to the field.
            connect(edit, &QLineEdit::textChanged, m_document,
                    [this, name = field.name](const QString& text) {
                        m_document->setText(name, text);
                    });
        }
        edit->setObjectName(field.name);
        edit->installEventFilter(this);
        edit->setGeometry(place->rect);
        edit->setFont(place->font.isSet() ? place->font.toFont() : m_layout.fieldFont.toFont());
    }
    connect(m_document, &Document::fieldChanged, this,
            [this](const QString& name, const QString& text) {
                if (QLineEdit* edit = m_fields.value(name); edit && edit->text() != text)
                    edit->setText(text);
                // The file keeps its fields in Windows-1252: what it cannot hold is shown
                // before a save changes it.
                const QString lost = cp1252::lostCharacters(text);
                if (lost != m_lostCharacters.value(name)) {
                    if (lost.isEmpty())
                        m_lostCharacters.remove(name);
                    else
                        m_lostCharacters.insert(name, lost);
                    showFieldMark(name);
                }
            });

    Button1 = new QToolButton(Surface);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setIcon(ImageList::icon(ImageList::kMenu16, 16));
    Button1->setIconSize(QSize(16, 16));
    Button1->setGeometry(m_layout.control(QStringLiteral("Button1"))->rect);
    Button1->setToolTip(QStringLiteral("Buscar código postal"));
    connect(Button1, &QToolButton::clicked, this, &TFrameBase::Button1Click);
}

QToolButton* TFrameBase::toolButton(const QString& name, int left, int icon, const QString& hint,
                                    bool checkable) {
    auto* button = new QToolButton(RzToolbar1);
    button->setObjectName(name);
    button->setIcon(ImageList::icon(ImageList::kEdit24, icon));
    button->setIconSize(QSize(24, 24) * qMin(1.0, (m_layout.toolbarButtonSize.width() - 1) / 24.0));
    button->setToolTip(hint);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(
        QRect(QPoint(left, (kToolbarHeight - m_layout.toolbarButtonSize.height()) / 2),
              m_layout.toolbarButtonSize));
    return button;
}

void TFrameBase::createToolbar() {
    RzToolbar1 = new ToolbarStrip(Surface);
    RzToolbar1->setObjectName(QStringLiteral("RzToolbar1"));
    RzToolbar1->setGeometry(m_layout.control(QStringLiteral("RzToolbar1"))->rect);

    QHash<QString, int> left;
    for (const ToolbarItemPlacement& item : m_layout.toolbarItems)
        left.insert(item.name, item.left);

    BoldBtn =
        toolButton(QStringLiteral("BoldBtn"), left["BoldBtn"], 0, QStringLiteral("Negritas"), true);
    ItalicBtn = toolButton(QStringLiteral("ItalicBtn"), left["ItalicBtn"], 1,
                           QStringLiteral("Itálicas"), true);
    UnderlineBtn = toolButton(QStringLiteral("UnderlineBtn"), left["UnderlineBtn"], 2,
                              QStringLiteral("Subrayado"), true);
    BtnLeft = toolButton(QStringLiteral("BtnLeft"), left["BtnLeft"], 5, m_layout.leftHint, true);
    BtnCenter = toolButton(QStringLiteral("BtnCenter"), left["BtnCenter"], 3,
                           QStringLiteral("Centrado"), true);
    BtnRight =
        toolButton(QStringLiteral("BtnRight"), left["BtnRight"], 6, m_layout.rightHint, true);
    BtnJustify = toolButton(m_layout.justifyButtonName, left["BtnJustify"], 4,
                            QStringLiteral("Justificado"), true);
    BtnCopy =
        toolButton(QStringLiteral("BtnCopy"), left["BtnCopy"], 7, QStringLiteral("Copiar"), false);
    BtnPaste =
        toolButton(QStringLiteral("BtnPaste"), left["BtnPaste"], 8, QStringLiteral("Pegar"), false);

    connect(BoldBtn, &QToolButton::clicked, this, &TFrameBase::BoldBtnClick);
    connect(ItalicBtn, &QToolButton::clicked, this, &TFrameBase::ItalicBtnClick);
    connect(UnderlineBtn, &QToolButton::clicked, this, &TFrameBase::UnderlineBtnClick);
    connect(BtnCopy, &QToolButton::clicked, this, &TFrameBase::BtnCopyClick);
    connect(BtnPaste, &QToolButton::clicked, this, &TFrameBase::BtnPasteClick);

    // One exclusive group: pressing a button releases the others, a pressed one stays pressed
    // when clicked again; none pressed at start.
    m_alignButtons = new QButtonGroup(this);
    m_alignButtons->setExclusive(true);
    const QList<QToolButton*> alignButtons{BtnLeft, BtnRight, BtnCenter, BtnJustify};
    for (int tag = 0; tag < 4; ++tag)
        m_alignButtons->addButton(alignButtons[tag], tag);
    connect(m_alignButtons, &QButtonGroup::idClicked, this, &TFrameBase::BtnAlign);

    FontName = new QFontComboBox(RzToolbar1);
    FontName->setObjectName(QStringLiteral("FontName"));
    FontName->setToolTip(QStringLiteral("Selecciona fuente"));
    FontName->setGeometry(QRect(
        QPoint(left["FontName"], (kToolbarHeight - kFontNameSize.height()) / 2), kFontNameSize));
    FontName->setEditText(QStringLiteral("FrankRuehl"));
    // The wheel turns the boxes only once they have the focus; passing over them, it scrolls
    // the panel.
    const auto scrollPanel = [this](QWheelEvent* event) { wheelEvent(event); };
    wheelNeedsFocus(FontName, scrollPanel);
    FontName->installEventFilter(this);
    connect(FontName, &QFontComboBox::activated, this, &TFrameBase::FontNameChange);

    FontSize = new QSpinBox(RzToolbar1);
    FontSize->setObjectName(QStringLiteral("FontSize"));
    FontSize->setToolTip(QStringLiteral("Tamaño de fuente"));
    FontSize->setRange(1, INT_MAX);
    FontSize->setValue(9);
    FontSize->setAlignment(Qt::AlignRight);
    wheelNeedsFocus(FontSize, scrollPanel);
    FontSize->installEventFilter(this);
    FontSize->setGeometry(
        QRect(QPoint(left["FontSize"], (kToolbarHeight - kFontSizeBoxSize.height()) / 2),
              kFontSizeBoxSize));
    // Follows the text, so a 0 typed on the way to another number is seen and ignored.
    connect(FontSize, &QSpinBox::textChanged, this, &TFrameBase::FontSizeChange);

    const int labelTop = (kToolbarHeight - kWordLabelHeight) / 2;
    LblPalEt = new QLabel(QStringLiteral("Palabras Redactadas"), RzToolbar1);
    LblPalEt->setObjectName(QStringLiteral("LblPalEt"));
    LblPalEt->setFont(FontInfo{QStringLiteral("Tahoma"), 11, true}.toFont());
    LblPalEt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblPalEt->setWordWrap(true);
    LblPalEt->setGeometry(left["LblPalEt"], labelTop, m_layout.wordLabelWidth, kWordLabelHeight);
    LblPal = new QLabel(RzToolbar1);
    LblPal->setObjectName(QStringLiteral("LblPal"));
    LblPal->setFont(FontInfo{QStringLiteral("Tahoma"), 15, true}.toFont());
    LblPal->setAlignment(Qt::AlignCenter);
    LblPal->setGeometry(LblPalEt->geometry().right() + 1, labelTop, m_layout.wordCountWidth,
                        kWordLabelHeight);
    fitLabel = new QLabel(RzToolbar1);
    fitLabel->setObjectName(QStringLiteral("fitLabel"));
    fitLabel->setFont(FontInfo{QStringLiteral("Tahoma"), 11, true}.toFont());
    fitLabel->setAlignment(Qt::AlignCenter);
    fitLabel->setWordWrap(true);
    const int fitLeft = LblPal->geometry().right() + 4;
    fitLabel->setGeometry(fitLeft, labelTop, RzToolbar1->width() - fitLeft - 2, kWordLabelHeight);
    for (QLabel* label : {LblPalEt, LblPal}) {
        label->setAutoFillBackground(true);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(pal);
    }
}

void TFrameBase::createEditor() {
    Editor = new BodyEditor(Surface);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->setDocument(m_document->body());
    Editor->setFont(m_document->bodyFont());
    m_document->body()->setDefaultFont(m_document->bodyFont());
    Editor->setGeometry(m_layout.control(QStringLiteral("Editor"))->rect);
    Editor->setFrameShape(QFrame::Panel);
    Editor->setFrameShadow(QFrame::Sunken);
    Editor->setLineWidth(kEditorFrameWidth);
    // The body wraps at the kind's line width, the width the command line counts words at,
    // whatever the style makes of the frame and the scroll bar.
    Editor->setLineWrapMode(QTextEdit::FixedPixelWidth);
    Editor->setLineWrapColumnOrWidth(int(bodyLayoutWidth(m_document->kind())));
    if (m_layout.editorScrollBars) {
        Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else {
        Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // A loaded file brings a body of its own, read apart and laid out once, here.
    connect(m_document, &Document::bodyReplaced, Editor, [this] {
        Editor->setDocument(m_document->body());
        Editor->checkSpellingSoon();
    });
    Editor->installEventFilter(this);
    connect(Editor, &QTextEdit::textChanged, this, &TFrameBase::EditorChange);
    connect(Editor, &QTextEdit::cursorPositionChanged, this, &TFrameBase::EditorSelectionChange);
    connect(Editor, &QTextEdit::selectionChanged, this, &TFrameBase::EditorSelectionChange);

    // The word processor's keys for the three styles, while the body has the focus; the
    // buttons follow as for a click.
    const std::pair<QKeySequence::StandardKey, QToolButton*> styleKeys[] = {
        {QKeySequence::Bold, BoldBtn},
        {QKeySequence::Italic, ItalicBtn},
        {QKeySequence::Underline, UnderlineBtn}};
    for (const auto& [key, button] : styleKeys) {
        auto* shortcut = new QShortcut(key, Editor, nullptr, nullptr, Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, button, &QToolButton::click);
    }
}

void TFrameBase::setTabOrder() {
    // The upper fields as the paper has them, then the letter; a carta's lower copy (written
    // as the upper fields are typed) and the font boxes come after the letter.
    QStringList lowerCopies;
    for (const FieldInfo& field : m_document->kindInfo().fields)
        if (!field.leads.isEmpty())
            lowerCopies << field.leads;
    QList<QWidget*> upper;
    QList<QWidget*> lower;
    for (const FieldInfo& field : m_document->kindInfo().fields) {
        QWidget* widget = field.name == kDateFieldName ? static_cast<QWidget*>(RzDateTimeEdit1)
                                                       : m_fields.value(field.name);
        (lowerCopies.contains(field.name) ? lower : upper) << widget;
    }
    m_firstField = upper.first();
    const QList<QWidget*> order =
        upper + QList<QWidget*>{Editor} + lower + QList<QWidget*>{FontName, FontSize, Button1};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TFrameBase::focusFirstField() {
    m_firstField->setFocus(Qt::OtherFocusReason);
}

void TFrameBase::showCaret() {
    // The caret where the editor shows it: an editor that is about to scroll its own text
    // keeps the caret within its frame.
    const QRect frame = Editor->viewport()->rect();
    QRect caret = Editor->cursorRect();
    caret.moveTop(
        qBound(frame.top(), caret.top(), qMax(frame.top(), frame.bottom() - caret.height())));
    caret.moveLeft(qBound(frame.left(), caret.left(), frame.right()));
    const QPoint centre = Editor->viewport()->mapTo(Surface, caret.center());
    constexpr int kMargin = 8;
    ensureVisible(centre.x(), centre.y(), caret.width() / 2 + kMargin,
                  caret.height() / 2 + kMargin);
}

QTextCharFormat TFrameBase::CurrentAttributes() const {
    const QTextCursor cursor = Editor->textCursor();
    if (cursor.hasSelection()) {
        // What the selection's first character carries.
        QTextCursor first(Editor->document());
        first.setPosition(cursor.selectionStart() + 1);
        return first.charFormat();
    }
    return Editor->currentCharFormat();
}

void TFrameBase::applyToTarget(const QTextCharFormat& format) {
    QTextCursor cursor = Editor->textCursor();
    if (!cursor.hasSelection()) {
        // The word the caret stands inside; at a word's edge or between words, nothing but
        // the text typed next.
        const int caret = cursor.position();
        cursor.select(QTextCursor::WordUnderCursor);
        if (!(cursor.selectionStart() < caret && caret < cursor.selectionEnd()))
            cursor.clearSelection();
    }
    if (cursor.hasSelection())
        cursor.mergeCharFormat(format);
    Editor->mergeCurrentCharFormat(format);
}

void TFrameBase::writeStyle(QFont::Weight weight, bool italic, bool underline) {
    // All four style flags go back to the whole target, as read, with the one toggled.
    const QTextCharFormat read = CurrentAttributes();
    QTextCharFormat format;
    format.setFontWeight(weight);
    format.setFontItalic(italic);
    format.setFontUnderline(underline);
    format.setFontStrikeOut(read.fontStrikeOut());
    applyToTarget(format);
}

void TFrameBase::BoldBtnClick() {
    if (FUpdating)
        return;
    const QTextCharFormat read = CurrentAttributes();
    writeStyle(BoldBtn->isChecked() ? QFont::Bold : QFont::Normal, read.fontItalic(),
               read.fontUnderline());
}

void TFrameBase::ItalicBtnClick() {
    if (FUpdating)
        return;
    const QTextCharFormat read = CurrentAttributes();
    writeStyle(read.fontWeight() > QFont::Medium ? QFont::Bold : QFont::Normal,
               ItalicBtn->isChecked(), read.fontUnderline());
}

void TFrameBase::UnderlineBtnClick() {
    if (FUpdating)
        return;
    const QTextCharFormat read = CurrentAttributes();
    writeStyle(read.fontWeight() > QFont::Medium ? QFont::Bold : QFont::Normal, read.fontItalic(),
               UnderlineBtn->isChecked());
}

void TFrameBase::BtnAlign(int tag) {
    if (FUpdating || tag < 0 || tag > 3)
        return;
    Editor->setAlignment(kAlignments[tag]);
}

void TFrameBase::BtnCopyClick() {
    Editor->copy();
}

void TFrameBase::BtnPasteClick() {
    Editor->paste();
}

void TFrameBase::FontNameChange() {
    if (FUpdating)
        return;
    QTextCharFormat format;
    format.setFontFamilies({FontName->currentText()});
    applyToTarget(format);
}

void TFrameBase::FontSizeChange() {
    if (FUpdating)
        return;
    bool ok = false;
    const int size = FontSize->cleanText().toInt(&ok);
    if (!ok || size <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(size);
    applyToTarget(format);
}

void TFrameBase::EditorSelectionChange() {
    FUpdating = true;
    const auto reset = qScopeGuard([this] { FUpdating = false; });

    const QFont font = showTargetFont();
    BoldBtn->setChecked(font.bold());
    ItalicBtn->setChecked(font.italic());
    UnderlineBtn->setChecked(font.underline());

    // The group releases the other three.
    m_alignButtons->button(alignmentTag(Editor->textCursor().blockFormat().alignment()))
        ->setChecked(true);
    FocusEditor();
}

QFont TFrameBase::showTargetFont() {
    const QFont font = CurrentAttributes().font().resolve(Editor->document()->defaultFont());
    // Text sized in pixels (pasted from a web page) shows its size in points too.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    FontSize->setValue(int(points));
    FontName->setEditText(font.family());
    return font;
}

void TFrameBase::FocusEditor() {
    if (Editor->isVisible() && Editor->isEnabled())
        Editor->setFocus();
}

void TFrameBase::EditorChange() {
    const int words = CountWords(displayedText(*Editor->document()));
    setWordCountLook(QString::number(words), wordBandInfo(wordBand(words)).colour);
}

void TFrameBase::setWordCountLook(const QString& caption, const QColor& colour) {
    LblPal->setText(caption);
    for (QLabel* label : {LblPalEt, LblPal}) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, colour);
        label->setPalette(pal);
    }
}

void TFrameBase::showBodyFit(const QString& text, bool fits) {
    fitLabel->setText(text);
    QPalette pal = fitLabel->palette();
    pal.setColor(QPalette::WindowText, fits ? QColor(0, 110, 0) : QColor(200, 0, 0));
    fitLabel->setPalette(pal);
}

void TFrameBase::markFieldsThatDoNotFit(const QHash<QString, QString>& reasons) {
    const QHash<QString, QString> before = std::exchange(m_cutFields, reasons);
    for (auto it = m_fields.constBegin(); it != m_fields.constEnd(); ++it)
        if (before.value(it.key()) != reasons.value(it.key()))
            showFieldMark(it.key());
}

void TFrameBase::showFieldMark(const QString& name) {
    QLineEdit* field = m_fields.value(name);
    // The date field frames text that is no date itself.
    if (!field || field == RzDateTimeEdit1)
        return;
    QStringList reasons;
    if (const QString cut = m_cutFields.value(name); !cut.isEmpty())
        reasons << cut;
    if (const QString lost = m_lostCharacters.value(name); !lost.isEmpty())
        reasons << QStringLiteral("Al guardar, estos caracteres cambiarían: %1").arg(lost);
    field->setStyleSheet(reasons.isEmpty()
                             ? QString()
                             : QStringLiteral("QLineEdit { border: 2px solid rgb(200, 0, 0); }"));
    field->setToolTip(reasons.join(QLatin1Char('\n')));
}

void TFrameBase::Button1Click() {
    QDesktopServices::openUrl(WebLinks::postalCodeLookup());
}

void TFrameBase::wheelEvent(QWheelEvent* event) {
    // FrameMouseWheel: one notch (120) scrolls 120 pixels, within the scroll range.
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() - event->angleDelta().y());
    event->accept();
}

bool TFrameBase::eventFilter(QObject* watched, QEvent* event) {
    // An Alt chord is a command (a menu's access key) and never types into a field or the
    // letter, also where no command takes it. AltGr, which types characters, is no Alt.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier) &&
            !key->text().isEmpty())
            return true;
    }
    // Typing past the part of the panel that shows scrolls the panel with the caret, once the
    // key has done its work in the letter.
    if (event->type() == QEvent::KeyRelease && watched == Editor)
        showCaret();
    return QScrollArea::eventFilter(watched, event);
}

void TFrameBase::setSpellChecker(SpellChecker* checker) {
    Editor->setSpellChecker(checker);
    for (QLineEdit* field : std::as_const(m_fields))
        if (auto* edit = qobject_cast<FieldEdit*>(field))
            edit->setSpellChecker(checker);
}

void TFrameBase::commitTypedInput() {
    if (RzDateTimeEdit1)
        RzDateTimeEdit1->commitText();
}

void TFrameBase::SaveToFile(const QString& aFn) {
    commitTypedInput();
    DocumentFile::SaveToFile(*m_document, aFn);
    setFileState(aFn, false);
}

void TFrameBase::setFileState(const QString& fileName, bool modified) {
    if (fileName == m_fileName && modified == m_modified)
        return;
    m_fileName = fileName;
    m_modified = modified;
    emit fileStateChanged();
}

void TFrameBase::LoadFromFile(const QString& aFn) {
    // One recount and one toolbar update for the whole load, not one per inserted run.
    const QSignalBlocker blocker(Editor);
    DocumentFile::LoadFromFile(*m_document, aFn);
    if (RzDateTimeEdit1)
        RzDateTimeEdit1->showDocumentDate();
    Editor->moveCursor(QTextCursor::Start);
    EditorChange();
    EditorSelectionChange();
    setFileState(aFn, false);
}
