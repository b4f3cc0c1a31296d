#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

// Pictures by index, as the windows' icon sets number them: the file of index N in a folder
// of the embedded assets is the one whose name starts with N in two digits ("07-print.png").
namespace ImageList {

inline const QString kCommands32 = QStringLiteral(":/icons/cmd32");
inline const QString kMenu16 = QStringLiteral(":/icons/menu16");
inline const QString kEdit24 = QStringLiteral(":/icons/edit24");
inline const QString kPictures128 = QStringLiteral(":/pictures");

// The resource path of picture `index` in `folder`, or an empty string when there is none.
QString path(const QString& folder, int index);
// Icons read their files when first drawn.
QIcon icon(const QString& folder, int index);
// One icon from pictures of several sets (a 32×32 and a 16×16 one, say); empty paths skipped.
QIcon icon(const QStringList& files);

// A picture by resource path, loaded once and then shared by every drawing of it.
QPixmap pixmap(const QString& path);
// The same as an image, for painting from any thread (pages of a PDF painted in parallel);
// pixmaps belong to the thread that shows windows.
QImage image(const QString& path);

} // namespace ImageList
