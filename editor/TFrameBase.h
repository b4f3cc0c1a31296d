#pragma once

#include "documents/Document.h"
#include "editor/PanelLayout.h"

#include <QHash>
#include <QScrollArea>

class BodyEditor;
class QButtonGroup;
class DateField;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTextCharFormat;
class QToolButton;
class SpellChecker;

// What the four editor panels share: a scrollable surface of the form's designed size with
// the document's entry fields, the formatting toolbar, the body editor with its word count,
// and the postal-code button. The panels differ only by their layout data.
class TFrameBase : public QScrollArea {
    Q_OBJECT
public:
    TFrameBase(DocumentKind kind, QWidget* parent = nullptr);

    Document& document() { return *m_document; }
    const PanelLayout& layout() const { return m_layout; }

    // The entry field of a text field of the document.
    QLineEdit* field(const QString& name) const { return m_fields.value(name); }

    // Takes what is typed but not yet taken (the telegram's date) into the document; every
    // save, print and export does this first.
    void commitTypedInput();

    // Puts the keyboard in the first field, as a form opens.
    void focusFirstField();

    // Underlines misspelt words in the fields and the body (none when null).
    void setSpellChecker(SpellChecker* checker);

    void SaveToFile(const QString& aFn);
    void LoadFromFile(const QString& aFn);

    // The file the letter was last opened from or saved to; empty while it has none.
    const QString& fileName() const { return m_fileName; }
    // Whether the letter changed since it was last opened or saved, or since the start.
    bool isModified() const { return m_modified; }
    // Marks the letter changed or not, and names its file (a recovered letter is changed and
    // keeps the file it came from).
    void setFileState(const QString& fileName, bool modified);

    // What the window finds of the printed form, which the panel does not know: whether the
    // body fits its box ("Entra en el formulario", "Sobran 7 líneas"), and the fields whose
    // value will not fit theirs, each with the reason (framed in red, the reason as tooltip).
    void showBodyFit(const QString& text, bool fits);
    void markFieldsThatDoNotFit(const QHash<QString, QString>& reasons);
    // Whether a field is framed for not fitting its printed box.
    bool fieldDoesNotFit(const QString& name) const { return m_cutFields.contains(name); }
    // A field whose value holds characters the file cannot keep is framed the same way, what a
    // save would make of them in its tooltip ("王 → ?, Ł → L").

    // The controls, named as on the form.
    QWidget* Surface = nullptr;
    DateField* RzDateTimeEdit1 = nullptr; // the telegram only
    BodyEditor* Editor = nullptr;
    QWidget* RzToolbar1 = nullptr;
    QToolButton* BoldBtn = nullptr;
    QToolButton* ItalicBtn = nullptr;
    QToolButton* UnderlineBtn = nullptr;
    QToolButton* BtnLeft = nullptr;
    QToolButton* BtnCenter = nullptr;
    QToolButton* BtnRight = nullptr;
    QToolButton* BtnJustify = nullptr; // named BtnJust on the OCA and Andreani panels
    QToolButton* BtnCopy = nullptr;
    QToolButton* BtnPaste = nullptr;
    QFontComboBox* FontName = nullptr;
    QSpinBox* FontSize = nullptr;
    QLabel* LblPalEt = nullptr;
    QLabel* LblPal = nullptr;
    QLabel* fitLabel = nullptr; // whether the body fits the printed form, beside the count
    QToolButton* Button1 = nullptr;
    bool FUpdating = false;

signals:
    // A field, the date or the body changed (typing, formatting, a paste, a load).
    void contentChanged();
    // isModified() or fileName() changed.
    void fileStateChanged();

public slots:
    void BoldBtnClick();
    void ItalicBtnClick();
    void UnderlineBtnClick();
    // `tag`: the clicked alignment button's tag, 0 left, 1 right, 2 centred, 3 justified.
    void BtnAlign(int tag);
    void BtnCopyClick();
    void BtnPasteClick();
    void FontNameChange();
    void FontSizeChange();
    void EditorSelectionChange();
    void EditorChange();
    void Button1Click();

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createFields();
    void createToolbar();
    void createEditor();
    void setTabOrder();
    QToolButton* toolButton(const QString& name, int left, int icon, const QString& hint,
                            bool checkable);

    // The formatting target: the selection, or the word at the caret, or the text typed next.
    QTextCharFormat CurrentAttributes() const;
    void applyToTarget(const QTextCharFormat& format);
    void writeStyle(QFont::Weight weight, bool italic, bool underline);
    void FocusEditor();
    // Puts the target's font and whole size in points into the font boxes; returns the font.
    QFont showTargetFont();
    void setWordCountLook(const QString& caption, const QColor& colour);
    // Scrolls the panel so that the body's caret shows.
    void showCaret();
    // Frames a field, with the reasons as tooltip, while it will not fit or not save whole.
    void showFieldMark(const QString& name);

    Document* m_document;
    const PanelLayout& m_layout;
    QHash<QString, QLineEdit*> m_fields;
    QWidget* m_firstField = nullptr;
    QHash<QString, QString> m_cutFields;
    QHash<QString, QString> m_lostCharacters; // field -> what a save makes of its characters
    QString m_fileName;
    bool m_modified = false;
    QButtonGroup* m_alignButtons = nullptr; // exclusive; a button's id is its tag
};
