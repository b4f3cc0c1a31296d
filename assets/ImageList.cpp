#include "ImageList.h"

#include <QDir>
#include <QHash>
#include <QPixmapCache>

namespace ImageList {

// Folders are listed and pictures loaded once: the four panels share one icon set.
QString path(const QString& folder, int index) {
    static QHash<QString, QStringList> listings;
    if (index < 0)
        return QString();
    auto it = listings.find(folder);
    if (it == listings.end())
        it = listings.insert(folder, QDir(folder).entryList(QDir::Files, QDir::Name));
    const QString prefix = QStringLiteral("%1-").arg(index, 2, 10, QLatin1Char('0'));
    for (const QString& file : *it)
        if (file.startsWith(prefix))
            return folder + QLatin1Char('/') + file;
    return QString();
}

QIcon icon(const QString& folder, int index) {
    static QHash<QString, QIcon> icons;
    const QString file = path(folder, index);
    if (file.isEmpty())
        return QIcon();
    auto it = icons.find(file);
    if (it == icons.end())
        it = icons.insert(file, QIcon(file));
    return *it;
}

QPixmap pixmap(const QString& path) {
    QPixmap picture;
    if (!QPixmapCache::find(path, &picture)) {
        picture.load(path);
        QPixmapCache::insert(path, picture);
    }
    return picture;
}

} // namespace ImageList
