#pragma once
// Pictures by name and language, and window shapes cut from pictures.
#include <QImage>
#include <QRegion>
#include <QString>

class QLabel;
class QMovie;
class QWidget;

// The resource path of picture `name` in `language` with the given
// extension ("png" or "gif"), falling back to English; names match without
// regard to case. Empty when neither exists.
QString LocalizedPictureResource(const QString& name, const QString& language,
                                 const QString& extension = QStringLiteral("png"));

// Device pixels per logical pixel that pictures for `widget` should have
// (for none: the highest of the screens).
qreal PictureScaleFor(const QWidget* widget);

// As LocalizedPictureResource, but the picture twice as large (name@2x)
// where it exists and `scale` is above 1. Qt gives a picture loaded from
// it a device pixel ratio of 2, so that it keeps its logical size.
QString PictureResourceForScale(const QString& name, const QString& language, qreal scale,
                                const QString& extension = QStringLiteral("png"));

// The pictures below come at twice their size on high-density screens,
// with a device pixel ratio of 2: their logical size is the same.

// Loads the picture into the label. False (label unchanged) when missing.
bool LoadLocalizedPicture(QLabel* image, const QString& name, const QString& language);

// Loads the picture into `png`. False (png unchanged) when missing.
bool LoadLocalizedPng(QImage& png, const QString& name, const QString& language);

// Plays the animated picture in the label; the movie belongs to the label.
// Null (label unchanged) when missing.
QMovie* LoadLocalizedGif(QLabel* image, const QString& name, const QString& language);

// The part of `picture` whose colour differs from its top-left pixel, built
// from one-pixel-high row runs, in logical pixels. Empty for an empty
// picture.
QRegion ShapeRegionFromImage(const QImage& picture);

// Cuts the window's shape from the label's picture.
void SetWindowShapeFromImage(QWidget* window, const QLabel* image);
