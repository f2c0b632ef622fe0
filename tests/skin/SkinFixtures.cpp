/*
 * Builds test pictures in code and tells which sprite frame a widget shows. FixturePictures saves
 * the given images as PNG files in its temporary folder and, while it lives, lists that folder
 * before the ":/pictures" resources under the "pictures" search prefix. FrameSprite stacks bands
 * coloured by FrameColour, and ShownFrame grabs a widget and matches its pixels against those same
 * colours.
 */
#include "SkinFixtures.h"

#include <QDir>
#include <QPainter>
#include <QWidget>

FixturePictures::FixturePictures(const QList<QPair<QString, QImage>>& pictures)
{
    for (const auto& [name, picture] : pictures)
        picture.save(dir_.filePath(name), "PNG");
    // The order of this list makes a file in dir_ win over an embedded picture of the same name.
    QDir::setSearchPaths(QStringLiteral("pictures"), {dir_.path(), QStringLiteral(":/pictures")});
}

FixturePictures::~FixturePictures()
{
    // Leaves the "pictures" prefix with no paths at all, whatever it held before the constructor
    // ran.
    QDir::setSearchPaths(QStringLiteral("pictures"), {});
}

QColor FrameColour(int index)
{
    static const QColor colours[] = {QColor(200, 0, 0), QColor(0, 160, 0), QColor(0, 0, 220), QColor(120, 120, 0)};
    // Wraps the index, so frame 5 gets the colour of frame 1.
    return colours[index % 4];
}

QImage FrameSprite(const QSize& frameSize, int count)
{
    QImage sprite(frameSize.width(), frameSize.height() * count, QImage::Format_RGB32);
    for (int i = 0; i < count; ++i) {
        // The temporary painter is destroyed at the end of this statement, so its fill is finished
        // before the key pixel is set below.
        QPainter(&sprite).fillRect(0, i * frameSize.height(), frameSize.width(), frameSize.height(), FrameColour(i));
        // For a 24x24 frame and 4 frames, the sprite is 24x96 with white pixels at (0,0), (0,24),
        // (0,48) and (0,72).
        sprite.setPixelColor(0, i * frameSize.height(), Qt::white);
    }
    return sprite;
}

QImage PictureWithHole(const QSize& size, const QRect& hole, const QColor& body)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(body);
    picture.setPixelColor(0, 0, Qt::white);
    QPainter(&picture).fillRect(hole, Qt::white);
    return picture;
}

int ShownFrame(QWidget* control, int count)
{
    const QImage shown = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // With no mask, every pixel of the widget is compared.
    const QRegion area = control->mask().isEmpty() ? QRegion(control->rect()) : control->mask();
    for (int index = 0; index < count; ++index) {
        bool all = true;
        // Every compared pixel must equal the frame colour, so a frame matches only if its white
        // key pixel lies outside the mask.
        for (const QRect& rect : area)
            for (int y = rect.top(); y <= rect.bottom() && all; ++y)
                for (int x = rect.left(); x <= rect.right() && all; ++x)
                    all = shown.pixelColor(x, y) == FrameColour(index);
        if (all)
            return index;
    }
    // No frame matched every pixel of the area.
    return -1;
}
