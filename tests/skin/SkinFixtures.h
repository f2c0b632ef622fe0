#pragma once
// Fixture pictures for the skin tests: small sprites painted in code and put
// in front of the embedded pictures, and a way to tell which frame a
// skinned control shows.
#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

class QWidget;

// While it lives, the pictures given (file name, picture) are found by the
// picture lookup before the embedded ones.
class FixturePictures {
public:
    explicit FixturePictures(const QList<QPair<QString, QImage>>& pictures);
    ~FixturePictures();

private:
    QTemporaryDir dir_;
};

// The colour of frame `index` of FrameSprite.
QColor FrameColour(int index);

// `count` stacked frames of `frameSize`, each filled with its FrameColour,
// the top-left pixel of every frame in the white key colour.
QImage FrameSprite(const QSize& frameSize, int count = 4);

// A picture filled with `body`, keyed white by a white top-left pixel, with a
// white hole `hole` inside it.
QImage PictureWithHole(const QSize& size, const QRect& hole, const QColor& body);

// The frame of a FrameSprite that the control shows (compared inside its
// mask), or -1 when it shows none of them.
int ShownFrame(QWidget* control, int count = 4);
