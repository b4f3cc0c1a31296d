/*
 * Stands in for the user when the main window asks something. Each override adds one '|'-joined
 * entry to `shown` and returns the answer set beforehand: answerYes for questions and
 * confirmations, saveAnswer for the save prompt. This lets a test drive the window without
 * blocking and then check what was asked. Open and save dialogs share give, which records the
 * request and fills in the chosen name.
 */
#pragma once

#include "app/Prompter.h"

#include <QDialog>
#include <QStringList>
#include <functional>

// Answers the main window's questions from the test, without any modal loop, and keeps what
// it was shown.
class ScriptedPrompter : public Prompter {
public:
    QStringList shown; // "warning|title|text", "error|title|text", "open|title|filter", ...
    bool answerYes = true;
    SaveChoice saveAnswer = SaveChoice::Cancel;
    QString fileToGive;      // empty: the user cancels
    QStringList filesToGive; // given one a dialog, in turn, before fileToGive
    QString offeredFile;     // the name the last file dialog opened with
    // When set, runs with each dialog passed to showModal in place of a modal loop, so the test
    // can fill it in or close it; when empty, the dialog is only recorded.
    std::function<void(QDialog&)> onModal;

    bool openFile(QWidget*, FileRequest& request) override { return give("open", request); }
    bool saveFile(QWidget*, FileRequest& request) override { return give("save", request); }
    void warning(const QString& title, const QString& text) override {
        shown << "warning|" + title + "|" + text;
    }
    void information(const QString& title, const QString& text) override {
        shown << "information|" + title + "|" + text;
    }
    void error(const QString& title, const QString& text) override {
        shown << "error|" + title + "|" + text;
    }
    bool question(const QString& title, const QString& text) override {
        shown << "question|" + title + "|" + text;
        return answerYes;
    }
    bool confirm(const QString& title, const QString& text, const QString& goOn,
                 const QString& goBack) override {
        shown << "confirm|" + title + "|" + text + "|" + goOn + "|" + goBack;
        return answerYes;
    }
    SaveChoice askToSave(const QString& title, const QString& text) override {
        shown << "askToSave|" + title + "|" + text;
        return saveAnswer;
    }
    void showModal(QDialog& dialog) override {
        shown << "modal|" + dialog.objectName();
        if (onModal)
            onModal(dialog);
    }

private:
    bool give(const char* kind, FileRequest& request) {
        offeredFile = request.fileName;
        shown << QString::fromLatin1(kind) + "|" + request.title + "|" + request.filter + "|" +
                     request.defaultSuffix;
        // Queued names go first, one per call: with filesToGive {a, b} and fileToGive c, three
        // dialogs get a, b, then c, and c every time after; an empty result leaves the request's
        // name untouched and reads as a cancel.
        const QString given = filesToGive.isEmpty() ? fileToGive : filesToGive.takeFirst();
        if (given.isEmpty())
            return false;
        request.fileName = given;
        return true;
    }
};
