#include "ImageList.h"

#include <QDir>

namespace ImageList {

QString path(const QString& folder, int index) {
    if (index < 0)
        return QString();
    const QString prefix = QStringLiteral("%1-").arg(index, 2, 10, QLatin1Char('0'));
    const QStringList files = QDir(folder).entryList({prefix + QLatin1Char('*')}, QDir::Files);
    return files.isEmpty() ? QString() : folder + QLatin1Char('/') + files.first();
}

QIcon icon(const QString& folder, int index) {
    const QString file = path(folder, index);
    return file.isEmpty() ? QIcon() : QIcon(file);
}

} // namespace ImageList
