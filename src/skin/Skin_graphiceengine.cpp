/*
 * Cuts equal bands out of a sprite and applies picture-derived shapes to windows, taking all
 * inputs per call.
 */
#include "skin/Skin_graphiceengine.h"

#include <QWidget>

#include "skin/Skin_windowshape.h"

void TskinGraphiceEngine::CopyFrame(QImage& frame, const QImage& sprite, int index, int count) const
{
    if (count < 1 || index < 0 || index >= count) {
        frame = QImage();
        return;
    }
    // Example: a 100-row sprite in 4 bands gives 25-row frames starting at rows 0, 25, 50 and 75.
    const int height = sprite.height() / count;
    frame = sprite.copy(0, index * height, sprite.width(), height);
}

void TskinGraphiceEngine::SetRegionFromCanvas(QWidget* window, const QImage& canvas) const
{
    window->setMask(ShapeRegionFromImage(canvas));
    window->update();
}
