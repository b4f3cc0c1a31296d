#include "app/Screenshots.h"

#include "app/AboutFrm.h"
#include "app/MainFrm.h"
#include "app/SelEmpresaFrm.h"
#include "editor/DocumentoAndreaniFrame.h"
#include "editor/DocumentoFrame.h"
#include "editor/DocumentoOCAFrame.h"
#include "editor/TelegramaFrame.h"
#include "forms/FormRenderer.h"
#include "forms/FormTemplate.h"
#include "forms/output/PdfBook.h"
#include "positions/Margenes2Frm.h"
#include "positions/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

// Shows a widget and writes what it draws to DIR/<name>.png.
bool save(QWidget& window, const QDir& dir, const QString& name) {
    window.show();
    // Deferred layouts (scroll bars shown or hidden, say) settle before the picture is taken.
    QApplication::processEvents();
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "No se pudo escribir %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The main window on the welcome tab and on each form's tab, and its two dialogs.
bool shootWindows(const QDir& dir) {
    QtPrompter prompter;
    TfrmMain main(prompter);
    TfrmSelEmpresa selEmpresa(&main);
    TfrmAbout about(&main);
    main.setDialogs(&selEmpresa, &about);
    main.show();
    bool ok = save(main, dir, QStringLiteral("TfrmMain-Bienvenido"));
    for (const TfrmMain::FormTab& tab : main.formTabs()) {
        tab.command->trigger();
        ok = save(main, dir, QStringLiteral("TfrmMain-") + tab.page->objectName()) && ok;
    }
    ok = save(selEmpresa, dir, selEmpresa.objectName()) && ok;
    ok = save(about, dir, about.objectName()) && ok;
    // The position dialog with the forms' default positions, from a scratch store.
    QTemporaryDir scratch;
    SettingsStore store(scratch.filePath(QStringLiteral("VELDORAN.conf")));
    TfrmConfigCarta2 positions(
        store,
        [&main](DocumentKind kind) -> const FormTemplate& { return main.formTemplate(kind); },
        &main);
    positions.LevantaMargenes();
    ok = save(positions, dir, positions.objectName()) && ok;
    main.hide();
    return ok;
}

// Each printable form, empty, con and sin fondo: a PNG at 150 dpi and a PDF.
bool renderForms(const QDir& dir) {
    bool ok = true;
    for (DocumentKind kind : kAllKinds) {
        FormTemplate form = FormTemplate::forKind(kind);
        for (bool fondo : {true, false}) {
            form.MuestraFondo(fondo);
            const QString base = dir.filePath(
                form.Name + (fondo ? QStringLiteral("-con-fondo") : QStringLiteral("-sin-fondo")));
            if (!FormRenderer::renderImage(form, 150).save(base + QStringLiteral(".png"))) {
                std::fprintf(stderr, "No se pudo escribir %s.png\n", qPrintable(base));
                ok = false;
                continue;
            }
            FormOutput::writePdf(form, base + QStringLiteral(".pdf"));
            std::printf("%s.png\n%s.pdf\n", qPrintable(base), qPrintable(base));
        }
    }
    return ok;
}

} // namespace

int runScreenshots(const QString& directory) {
    QDir dir(directory);
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "No se pudo crear %s\n", qPrintable(directory));
        return 1;
    }
    TFrameTelegrama telegrama;
    TFrameDocumento correo;
    TFrameDocumentoOCA oca;
    TFrameDocumentoAndreani andreani;
    bool ok = true;
    for (TFrameBase* panel :
         std::initializer_list<TFrameBase*>{&telegrama, &correo, &oca, &andreani}) {
        // The panel's whole surface, not only what its tab would show.
        panel->resize(panel->Surface->size());
        panel->show();
        ok = save(*panel->Surface, dir, panel->objectName()) && ok;
    }
    ok = shootWindows(dir) && ok;
    ok = renderForms(dir) && ok;
    return ok ? 0 : 1;
}
