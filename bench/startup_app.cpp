// The program's own start-up: fonts, translations, the main window with its four panels and
// the dialogs, up to the main window shown.
#include "AboutFrm.h"
#include "ErrorBox.h"
#include "Fonts.h"
#include "MainFrm.h"
#include "SelEmpresaFrm.h"
#include "StartupProbe.h"
#include "Translations.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    registerFormFonts();
    installSpanishTranslations();
    QtPrompter prompter;
    TfrmMain window(prompter);
    TfrmSelEmpresa selEmpresa(&window);
    TfrmAbout about(&window);
    window.setDialogs(&selEmpresa, &about);
    return finishAfterShown(app, window);
}
