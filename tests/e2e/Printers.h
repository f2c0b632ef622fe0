/*
 * Formats Qt points, sizes, rectangles and colours for GoogleTest, which calls a matching PrintTo
 * when an assertion on such values fails, so the message shows readable coordinates and channels.
 */
#pragma once
// Readable failure messages for the Qt values the tests compare.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <ostream>

inline void PrintTo(const QPoint& point, std::ostream* out)
{
    *out << "(" << point.x() << "," << point.y() << ")";
}

inline void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << "x" << size.height();
}

// Rectangles read like X geometry: 200x100+10+20 is width 200 and height 100 at (10,20).
inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << rect.width() << "x" << rect.height() << "+" << rect.x() << "+" << rect.y();
}

inline void PrintTo(const QColor& colour, std::ostream* out)
{
    *out << "rgb(" << colour.red() << "," << colour.green() << "," << colour.blue() << ")";
}
