#include "forms/output/ImageFile.h"

#include "documents/AppError.h"
#include "forms/FormRenderer.h"

#include <QBuffer>
#include <QImage>

namespace FormOutput {

void writeImage(const FormTemplate& form, int dpi, const SafeWrite::Target& target) {
    const QString& name = target.name();
    const QByteArray format = name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
                                      name.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive)
                                  ? QByteArrayLiteral("JPEG")
                                  : QByteArrayLiteral("PNG");
    // Encoded in memory first: the PNG encoder, hit by a failed write, loses a buffer and
    // its own message ("Write Error") goes to the terminal; the disk is then written once.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!FormRenderer::renderImage(form, dpi).save(&buffer, format.constData()))
        throw AppError(QStringLiteral("No se pudo crear la imagen «%1».").arg(target.path()));
    SafeWrite::writeFile(target, encoded);
}

} // namespace FormOutput
