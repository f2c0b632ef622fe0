#pragma once
// Drawing styles by name, and the rendering of one picture in one language.
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include "Canvas.h"
#include "Description.h"

class QPainter;
class PictureTexts;

using StyleFunction = void (*)(QPainter&, const StyleInput&);

// The styles of each drawing family, by name.
QHash<QString, StyleFunction> ControlStyles();
QHash<QString, StyleFunction> ListStyles();
QHash<QString, StyleFunction> PanelStyles();

// Pictures that share a "textGroup" (a row of buttons, the tabs) print their
// texts at one size per language: the largest at which every member's text
// fits. Sets each member's "px@Language".
void ResolveTextGroups(QList<PictureSpec>& pictures, const PictureTexts& texts);

// The frames of the animated double-click area, `scale` times its size.
QList<QImage> DoubleClickAnimation(const QSize& size, int scale = 1);

// Draws `count` stacked frames, calling `frame` with the painter moved to
// the top of each band and the band's rectangle.
template <typename Frame>
void ForEachFrame(QPainter& painter, const QSize& size, int count, Frame frame);

// The picture painted `scale` times larger than its logical size, flattened
// onto its key colour when the entry names one. Empty when the style is
// unknown. A larger scale keeps the key colour exactly where the logical
// picture (`logical`, painted here when not given) has it, blown up, so
// that both cut the same outline.
QImage RenderPicture(const PictureSpec& spec, const QString& language, const PictureTexts& texts, int scale = 1,
                     const QImage* logical = nullptr);

#include <QPainter>

template <typename Frame>
void ForEachFrame(QPainter& painter, const QSize& size, int count, Frame frame)
{
    const int height = size.height() / count;
    for (int index = 0; index < count; ++index) {
        painter.save();
        painter.translate(0, index * height);
        painter.setClipRect(QRect(0, 0, size.width(), height));
        frame(QRectF(0, 0, size.width(), height), index);
        painter.restore();
    }
}
