#include "skin/Skin_windowshape.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QMovie>
#include <QPixmap>
#include <QResource>
#include <QWidget>

#include <algorithm>
#include <vector>

void InitPictureResources();

namespace {

// The names in an embedded folder, read from the resource tree alone. Going
// through QDir would open every entry to learn its type, and opening an
// embedded file reads the size stored before its data: with some thousand
// pictures that pages the whole picture set into memory at start.
class EmbeddedFolder : public QResource {
public:
    using QResource::QResource;
    using QResource::children;
    using QResource::isDir;
};

QStringList filesIn(const QString& path)
{
    if (path.startsWith(QLatin1Char(':'))) {
        const EmbeddedFolder folder(path);
        return folder.isValid() && folder.isDir() ? folder.children() : QStringList();
    }
    return QDir(path).entryList(QDir::Files);
}

// Resource names are matched without regard to case, as the platform's
// resource lookup does; Qt's resource paths are case-sensitive, so the
// picture folders are indexed by lower-case file name. The folders are the
// "pictures" search path when one is set (tests put fixtures in front of
// the embedded pictures that way), else the embedded folder.
const QHash<QString, QString>& pictureIndex()
{
    static const bool registered = (InitPictureResources(), true);
    Q_UNUSED(registered);
    static QStringList indexedFolders;
    static QHash<QString, QString> index;
    QStringList folders = QDir::searchPaths(QStringLiteral("pictures"));
    if (folders.isEmpty())
        folders = {QStringLiteral(":/pictures")};
    if (folders != indexedFolders || index.isEmpty()) {
        index.clear();
        for (const QString& path : folders) {
            const QDir folder(path);
            const QStringList files = filesIn(path);
            for (const QString& file : files) {
                const QString key = file.toLower();
                if (!index.contains(key))  // an earlier folder wins
                    index.insert(key, folder.filePath(file));
            }
        }
        indexedFolders = folders;
    }
    return index;
}

QString lookup(const QString& name, const QString& language, const QString& extension)
{
    const auto found = pictureIndex().constFind(
        (name + QLatin1Char('_') + language + QLatin1Char('.') + extension).toLower());
    return found == pictureIndex().constEnd() ? QString() : *found;
}

}  // namespace

QString LocalizedPictureResource(const QString& name, const QString& language, const QString& extension)
{
    const QString path = lookup(name, language, extension);
    return path.isEmpty() ? lookup(name, QStringLiteral("English"), extension) : path;
}

qreal PictureScaleFor(const QWidget* widget)
{
    return widget ? widget->devicePixelRatioF() : qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

QString PictureResourceForScale(const QString& name, const QString& language, qreal scale,
                                const QString& extension)
{
    const QString path = LocalizedPictureResource(name, language, extension);
    if (path.isEmpty() || scale <= 1.0)
        return path;
    // The larger picture of the one chosen above, named as Qt names them:
    // Qt's image reader takes the pixel ratio from the "@2x".
    const QFileInfo file(path);
    const auto found = pictureIndex().constFind(
        (file.completeBaseName() + QStringLiteral("@2x.") + file.suffix()).toLower());
    return found == pictureIndex().constEnd() ? path : *found;
}

namespace {

bool loadPng(QImage& png, const QString& name, const QString& language, qreal scale)
{
    const QString path = PictureResourceForScale(name, language, scale);
    QImage loaded;
    if (path.isEmpty() || !loaded.load(path, "PNG"))
        return false;
    png = loaded;
    return true;
}

}  // namespace

bool LoadLocalizedPng(QImage& png, const QString& name, const QString& language)
{
    return loadPng(png, name, language, PictureScaleFor(nullptr));
}

bool LoadLocalizedPicture(QLabel* image, const QString& name, const QString& language)
{
    QImage picture;
    if (!loadPng(picture, name, language, qMax(PictureScaleFor(image), PictureScaleFor(nullptr))))
        return false;
    image->setPixmap(QPixmap::fromImage(picture));
    return true;
}

QMovie* LoadLocalizedGif(QLabel* image, const QString& name, const QString& language)
{
    const QString path = PictureResourceForScale(name, language,
                                                 qMax(PictureScaleFor(image), PictureScaleFor(nullptr)),
                                                 QStringLiteral("gif"));
    if (path.isEmpty())
        return nullptr;
    auto* movie = new QMovie(path, "GIF", image);
    if (!movie->isValid()) {
        delete movie;
        return nullptr;
    }
    if (QMovie* previous = image->movie(); previous && previous->parent() == image)
        previous->deleteLater();
    image->setMovie(movie);
    movie->start();
    return movie;
}

QRegion ShapeRegionFromImage(const QImage& picture)
{
    if (picture.isNull())
        return {};
    // Colours are compared on red, green and blue only, as in a 24-bit copy.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb key = rgb.pixel(0, 0) & RGB_MASK;
    // A high-density picture gives the shape in logical pixels: each one is
    // judged by the top-left device pixel of its block (the pictures keep
    // their key colour in whole blocks, so all of the block agrees).
    const int scale = qMax(1, qRound(picture.devicePixelRatio()));
    const int width = rgb.width() / scale;
    const int height = rgb.height() / scale;
    // Rows whose runs equal the previous row's extend that band downwards,
    // which keeps the region in Qt's canonical banded form.
    std::vector<QRect> rects;
    size_t band = 0;
    std::vector<QRect> row;
    for (int y = 0; y < height; ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(rgb.constScanLine(y * scale));
        const auto keyed = [&](int x) { return (pixels[x * scale] & RGB_MASK) == key; };
        row.clear();
        int x = 0;
        while (x < width) {
            while (x < width && keyed(x))
                ++x;
            const int start = x;
            while (x < width && !keyed(x))
                ++x;
            if (x > start)
                row.emplace_back(start, y, x - start, 1);
        }
        const bool sameAsBand = !row.empty() && rects.size() - band == row.size() &&
                                rects[band].bottom() == y - 1 &&
                                std::equal(row.begin(), row.end(), rects.begin() + std::ptrdiff_t(band),
                                           [](const QRect& a, const QRect& b) {
                                               return a.left() == b.left() && a.right() == b.right();
                                           });
        if (sameAsBand) {
            for (size_t i = band; i < rects.size(); ++i)
                rects[i].setBottom(y);
        } else {
            band = rects.size();
            rects.insert(rects.end(), row.begin(), row.end());
        }
    }
    // The rectangles are y-x sorted, never overlap and never abut: the form
    // QRegion takes as it is, without merging rectangle by rectangle.
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

void SetWindowShapeFromImage(QWidget* window, const QLabel* image)
{
    const QPixmap picture = image->pixmap();
    window->setMask(ShapeRegionFromImage(picture.toImage()));
    window->update();
}
