/*
 * Builds the fixed-size "Acerca de" dialog from hand-placed labels, a logo and an OK button, then
 * fills in the version text. The version comes from programFileVersion, which packs four
 * build-time numbers into two 32-bit words; LeeVersionArchivo unpacks them into text. The
 * constructor must create LblVer before FormCreate writes to it. Clicking the maker's link hands
 * the address to the shell opener.
 */
#include "app/AboutFrm.h"

#include "app/ShellOpen.h"
#include "app/Version.h"
#include "documents/Fonts.h"
#include "documents/WebLinks.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

FileVersion programFileVersion() {
    // Major and release take the high 16 bits of their word, minor and build the low: 1.2 with
    // release 3 and build 40 packs as 0x00010002 and 0x00030028.
    return {quint32(CORREO_VERSION_MAJOR) << 16 | quint32(CORREO_VERSION_MINOR),
            quint32(CORREO_VERSION_RELEASE) << 16 | quint32(CORREO_VERSION_BUILD)};
}

bool LeeVersionArchivo(const FileVersion& version, QString& text, quint16& major, quint16& minor,
                       quint16& release, quint16& build) {
    text.clear();
    // Both words zero counts as no version, and the four numbers are then left as the caller set
    // them.
    if (version.mostSignificant == 0 && version.leastSignificant == 0)
        return false;
    // Each 16-bit half on its own: 40000 stays 40000.
    major = quint16(version.mostSignificant >> 16);
    minor = quint16(version.mostSignificant & 0xFFFF);
    release = quint16(version.leastSignificant >> 16);
    build = quint16(version.leastSignificant & 0xFFFF);
    // The example words above read back as "1.2 (B 3.40)".
    text = QString::asprintf("%d.%d (B %d.%d)", major, minor, release, build);
    return true;
}

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmAbout"));
    setWindowTitle(QStringLiteral("Acerca de "));
    setFont(pixelFont(QStringLiteral("Tahoma"), 13));
    setFixedSize(274, 286);

    Label1 = new QLabel(QStringLiteral("CORREO - VELDORAN"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(pixelFont(QStringLiteral("Tahoma"), 21, true));
    Label1->move(9, 16);
    Label1->adjustSize();

    LblVer = new QLabel(this);
    LblVer->setObjectName(QStringLiteral("LblVer"));
    LblVer->setFont(pixelFont(QStringLiteral("Tahoma"), 15));
    LblVer->move(8, 47);

    LinkLabel1 = new QLabel(this);
    LinkLabel1->setObjectName(QStringLiteral("LinkLabel1"));
    LinkLabel1->setText(QStringLiteral("<a href=\"http://%1\">%1</a>").arg(WebLinks::kMakerHost));
    LinkLabel1->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    LinkLabel1->move(8, 79);
    LinkLabel1->adjustSize();
    connect(LinkLabel1, &QLabel::linkActivated, this, &TfrmAbout::LinkLabel1LinkClick);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/maker-logo.png")));
    Image1->setScaledContents(true);
    Image1->setGeometry(8, 116, 250, 95);

    RzDialogButtons1 = new QDialogButtonBox(this);
    RzDialogButtons1->setObjectName(QStringLiteral("RzDialogButtons1"));
    QPushButton* ok =
        RzDialogButtons1->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OK"));
    connect(RzDialogButtons1, &QDialogButtonBox::accepted, this, &QDialog::accept);
    const int buttonsHeight = RzDialogButtons1->sizeHint().height() + 16;
    // width() and height() already hold the fixed 274×286 here. The box spans the dialog less 8 px
    // on each side and sits 8 px above its bottom: a 30 px hint gives buttonsHeight 46, top 248
    // and height 30.
    RzDialogButtons1->setGeometry(8, height() - buttonsHeight + 8, width() - 16,
                                  buttonsHeight - 16);

    FormCreate();
}

void TfrmAbout::FormCreate() {
    QString version;
    quint16 major = 0, minor = 0, release = 0, build = 0;
    // The return value is ignored: with no version the text stays empty and the label reads just
    // "Versión:".
    LeeVersionArchivo(programFileVersion(), version, major, minor, release, build);
    LblVer->setText(QStringLiteral("Versión:") + version);
    LblVer->adjustSize();
}

void TfrmAbout::LinkLabel1LinkClick(const QString& link) {
    shellOpen(shellQuoted(link));
}
