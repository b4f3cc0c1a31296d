#include "ImageFile.h"

#include "AppError.h"
#include "FormRenderer.h"
#include "SafeWrite.h"

#include <QFileDevice>
#include <QImage>

namespace FormOutput {

void writeImage(const FormTemplate& form, int dpi, const QString& path) {
    const QByteArray format = path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
                                      path.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive)
                                  ? QByteArrayLiteral("JPEG")
                                  : QByteArrayLiteral("PNG");
    const QImage image = FormRenderer::renderImage(form, dpi);
    SafeWrite::writeFile(path, [&](QFileDevice& file) {
        if (!image.save(&file, format.constData()))
            throw AppError(QStringLiteral("No se pudo escribir la imagen «%1».").arg(path));
    });
}

} // namespace FormOutput
