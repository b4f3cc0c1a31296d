#include "Screenshots.h"

#include "DocumentoAndreaniFrame.h"
#include "DocumentoFrame.h"
#include "DocumentoOCAFrame.h"
#include "TelegramaFrame.h"

#include <QDir>
#include <QPixmap>
#include <cstdio>
#include <memory>

namespace {

// Renders the panel's whole surface, not only what its tab would show.
bool shoot(TFrameBase& panel, const QDir& dir) {
    panel.resize(panel.Surface->size());
    panel.show();
    const QString path = dir.filePath(panel.objectName() + QStringLiteral(".png"));
    if (!panel.Surface->grab().save(path)) {
        std::fprintf(stderr, "No se pudo escribir %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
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
         std::initializer_list<TFrameBase*>{&telegrama, &correo, &oca, &andreani})
        ok = shoot(*panel, dir) && ok;
    return ok ? 0 : 1;
}
