#pragma once
// The painting vocabulary every style shares: the palette of the dark look,
// fonts per language, fitted text, rounded shapes, and the flattening of a
// picture onto its key colour.
#include <QColor>
#include <QFont>
#include <QGradient>
#include <QImage>
#include <QJsonObject>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;
class PictureTexts;

namespace Palette {
inline const QColor window(17, 17, 20);
inline const QColor panel(27, 27, 32);
inline const QColor raised(38, 38, 45);
inline const QColor inset(10, 10, 12);
inline const QColor field(36, 36, 36);
inline const QColor border(52, 52, 60);
inline const QColor line(64, 64, 74);
inline const QColor accentDark(81, 51, 93);
inline const QColor accentLight(121, 58, 130);
inline const QColor accentGlow(186, 128, 204);
inline const QColor text(255, 255, 255);
inline const QColor muted(160, 160, 170);
inline const QColor faint(96, 96, 106);
}  // namespace Palette

// The menu's purple, light at `from` and dark at `to`.
QLinearGradient AccentGradient(QPointF from, QPointF to);
// A dark raised surface, lighter at the top.
QLinearGradient RaisedGradient(const QRectF& rect);

QPainterPath RoundedRect(const QRectF& rect, qreal radius);

struct TextStyle {
    int px = 12;
    bool bold = false;
    QColor color = Palette::text;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;
    int minPx = 8;
};

// Arial (Liberation Sans) for Latin and Cyrillic, with the CJK face of the
// language for Chinese, Japanese and Korean characters.
QFont FontFor(const QString& language, int px, bool bold);

// Draws `text` in `rect`, shrinking the font until it fits. Texts that do
// not fit even at the smallest size are reported on standard error.
void DrawText(QPainter& painter, const QRectF& rect, const QString& text, const QString& language,
              const TextStyle& style);

// A colour parameter: a palette name or [r, g, b].
QColor ColorValue(const QJsonValue& value, const QColor& fallback);
QRectF RectValue(const QJsonValue& value);
QPointF PointValue(const QJsonValue& value);

// Composites `picture` onto `key` and makes sure no pixel inside the shape
// (alpha above zero) has exactly the key colour, so that the shape cut from
// the key colour is the drawn outline and nothing else.
QImage FlattenOnKey(const QImage& picture, const QColor& key);

// What a style sees: its parameters (a key "name@Language" overrides "name"
// for that language), the language and its texts.
struct StyleInput {
    QSize size;
    const QJsonObject& params;
    QString language;
    const PictureTexts& texts;

    QJsonValue param(const QString& key) const;
    QString text(const QString& spec) const;
    QString textParam(const QString& key) const;
};
