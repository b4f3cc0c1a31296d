#include "assets/ImageList.h"

#include <QDir>
#include <QHash>
#include <QIconEngine>
#include <QMutex>
#include <QPainter>
#include <QPixmapCache>
#include <memory>

namespace ImageList {

namespace {

// The pictures of each set are drawn at one size.
QSize sizeOfSet(const QString& file) {
    static const QHash<QString, int> sizes{
        {kCommands32, 32}, {kMenu16, 16}, {kEdit24, 24}, {kPictures128, 128}};
    const int side = sizes.value(file.left(file.lastIndexOf(QLatin1Char('/'))), 0);
    return QSize(side, side);
}

// An icon that reads its picture files the first time it is drawn, not when it is made: the
// program starts without decoding the icons of menus and tabs nobody has opened yet.
class LazyIconEngine : public QIconEngine {
public:
    explicit LazyIconEngine(const QStringList& files)
        : m_shared(std::make_shared<Shared>(Shared{files, QIcon()})) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return loaded().pixmap(size, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // Known from the sets without reading the files: the smallest picture that fills the
        // size, else the largest, never larger than asked.
        QSize best;
        for (const QString& file : m_shared->files) {
            const QSize own = sizeOfSet(file);
            if (own.isEmpty())
                return loaded().actualSize(size, mode, state);
            const bool fills = own.width() >= size.width() && own.height() >= size.height();
            const bool bestFills =
                best.isValid() && best.width() >= size.width() && best.height() >= size.height();
            if (!best.isValid() || (fills && (!bestFills || own.width() < best.width())) ||
                (!fills && !bestFills && own.width() > best.width()))
                best = own;
        }
        return best.isValid() ? best.boundedTo(size) : QSize();
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const QString& file : m_shared->files)
            sizes << sizeOfSet(file);
        return sizes;
    }
    QIconEngine* clone() const override { return new LazyIconEngine(*this); }
    QString key() const override { return QStringLiteral("LazyIconEngine"); }
    bool isNull() override { return m_shared->files.isEmpty(); }

private:
    struct Shared {
        QStringList files;
        QIcon icon;
    };
    QIcon& loaded() {
        if (m_shared->icon.isNull())
            for (const QString& file : m_shared->files)
                m_shared->icon.addPixmap(ImageList::pixmap(file));
        return m_shared->icon;
    }
    std::shared_ptr<Shared> m_shared; // copies share one reading
};

} // namespace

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
        it = icons.insert(file, icon(QStringList{file}));
    return *it;
}

QIcon icon(const QStringList& files) {
    QStringList present;
    for (const QString& file : files)
        if (!file.isEmpty())
            present << file;
    return present.isEmpty() ? QIcon() : QIcon(new LazyIconEngine(present));
}

QPixmap pixmap(const QString& path) {
    QPixmap picture;
    if (!QPixmapCache::find(path, &picture)) {
        picture.load(path);
        QPixmapCache::insert(path, picture);
    }
    return picture;
}

QImage image(const QString& path) {
    static QMutex mutex;
    static QHash<QString, QImage> images;
    const QMutexLocker lock(&mutex);
    auto it = images.find(path);
    if (it == images.end())
        it = images.insert(path, QImage(path));
    return *it;
}

} // namespace ImageList
