#pragma once
// Frame copying and region building for skinned controls; keeps no state.
#include <QImage>

class QWidget;

class TskinGraphiceEngine {
public:
    // `frame` becomes band `index` of `count` equal bands of `sprite`
    // (band height = sprite height / count). A count below 1 or a band
    // outside the sprite gives an empty frame.
    void CopyFrame(QImage& frame, const QImage& sprite, int index, int count) const;

    // Cuts the window's shape from the picture on `canvas`, as
    // SetWindowShapeFromImage does.
    void SetRegionFromCanvas(QWidget* window, const QImage& canvas) const;
};
