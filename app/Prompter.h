#pragma once

#include <QString>

class QDialog;
class QWidget;

// Every modal conversation the main window has with the user: file dialogs, message boxes and
// modal dialogs. The program uses QtPrompter, the real Qt dialogs; tests put in a scripted
// one that answers without a modal loop.
class Prompter {
public:
    virtual ~Prompter() = default;

    struct FileRequest {
        QString title;
        QString filter;        // "Texto|*.ext|Otro|*.*"
        QString defaultSuffix; // added to a typed name without extension
        QString fileName;      // offered; the chosen one comes back here
        int filterIndex = 0;   // offered; the chosen one comes back here
    };
    // Returns false when the user cancels.
    virtual bool openFile(QWidget* parent, FileRequest& request) = 0;
    virtual bool saveFile(QWidget* parent, FileRequest& request) = 0;

    virtual void warning(const QString& title, const QString& text) = 0;
    virtual void information(const QString& title, const QString& text) = 0;
    virtual void error(const QString& title, const QString& text) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool question(const QString& title, const QString& text) = 0;
    // A warning with a button to go on (`goOn`) and one to go back (`goBack`, the default);
    // true to go on.
    virtual bool confirm(const QString& title, const QString& text, const QString& goOn,
                         const QString& goBack) = 0;
    // What to do with changes not saved before they would be lost.
    enum class SaveChoice { Save, Discard, Cancel };
    // A question with "Guardar", "No guardar" and "Cancelar"; Cancelar is the default, so
    // Enter and Escape both keep everything as it is.
    virtual SaveChoice askToSave(const QString& title, const QString& text) = 0;
    // Shows a dialog modally and returns when it has closed.
    virtual void showModal(QDialog& dialog) = 0;
};

class QtPrompter : public Prompter {
public:
    bool openFile(QWidget* parent, FileRequest& request) override;
    bool saveFile(QWidget* parent, FileRequest& request) override;
    void warning(const QString& title, const QString& text) override;
    void information(const QString& title, const QString& text) override;
    void error(const QString& title, const QString& text) override;
    bool question(const QString& title, const QString& text) override;
    bool confirm(const QString& title, const QString& text, const QString& goOn,
                 const QString& goBack) override;
    SaveChoice askToSave(const QString& title, const QString& text) override;
    void showModal(QDialog& dialog) override;

    // "A|*.a|B|*.b;*.c" as QFileDialog name filters: "A (*.a)", "B (*.b *.c)". A description
    // that already ends with its patterns in parentheses is taken as it is: "A (*.a)|*.a" is
    // "A (*.a)".
    static QStringList nameFilters(const QString& filter);
};
