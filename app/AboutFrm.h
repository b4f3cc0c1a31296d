#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLabel;

// The version words of a program file: the most and least significant 32-bit halves of its
// file version, each holding two 16-bit numbers.
struct FileVersion {
    quint32 mostSignificant = 0;
    quint32 leastSignificant = 0;
};

// The version of this program: the project version and the build number, built in when the
// program is compiled.
FileVersion programFileVersion();

// Reads a file version into "%d.%d (B %d.%d)" and its four numbers (major, minor, release,
// build). Returns false, with an empty text, for a file without a version.
bool LeeVersionArchivo(const FileVersion& version, QString& text, quint16& major, quint16& minor,
                       quint16& release, quint16& build);

// "Acerca de": the program's name, version, the maker's web site and logo.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* LblVer = nullptr;
    QLabel* LinkLabel1 = nullptr;
    QLabel* Image1 = nullptr;
    QDialogButtonBox* RzDialogButtons1 = nullptr;

public slots:
    void LinkLabel1LinkClick(const QString& link);

private:
    void FormCreate();
};
