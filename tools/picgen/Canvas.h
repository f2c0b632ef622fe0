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
    int minPx = 0;  // 0: the legibility floor of the text's script
};

// Marks where a text without spaces (Japanese) may break; with a mark in
// it, a text breaks at its marks, spaces and line ends only.
inline constexpr char16_t kPhraseBreak = u'|';
QString PhraseBreaksOnly(const QString& text);

// The smallest size a text may be drawn at: 11 pixels when it holds
// Chinese, Japanese or Korean characters, else 10.
int MinimumTextPx(const QString& text);

// One text as DrawText drew it: the size it asked for and the size it got.
struct DrawnText {
    QString text;
    int wantedPx = 0;
    int px = 0;
    int minimumPx = 0;
    bool fits = true;
};

// While a TextLog lives, DrawText calls on its thread are recorded in it.
class TextLog {
public:
    TextLog();
    ~TextLog();
    TextLog(const TextLog&) = delete;
    TextLog& operator=(const TextLog&) = delete;
    QList<DrawnText> texts;

    // Texts below their floor or too large for their box, one line each.
    QStringList Faults() const;

private:
    TextLog* previous_;
};

// Arial (Liberation Sans) for Latin and Cyrillic, with the CJK face of the
// language for Chinese, Japanese and Korean characters.
QFont FontFor(const QString& language, int px, bool bold);

// Draws `text` in `rect`, shrinking the font until it fits but never below
// the style's minPx or the text's floor; what it did goes to the TextLog.
void DrawText(QPainter& painter, const QRectF& rect, const QString& text, const QString& language,
              const TextStyle& style);

// A colour parameter: a palette name or [r, g, b].
QColor ColorValue(const QJsonValue& value, const QColor& fallback);
QRectF RectValue(const QJsonValue& value);
QPointF PointValue(const QJsonValue& value);

struct FlattenOptions {
    QColor key;
    // Edge pixels are either inside at their own colour or outside, never
    // blended with the key colour: for controls that sit on more than one
    // background, where a blend would show as dark specks.
    bool hardEdges = false;
};

// Composites `picture` onto the key colour and makes sure no pixel inside
// the shape (alpha above zero) has exactly the key colour, so that the
// shape cut from the key colour is the drawn outline and nothing else. With
// `logical`, the flattened picture at logical size, the shape is taken from
// it instead, each of its pixels standing for a block of `picture`.
QImage FlattenOnKey(const QImage& picture, const FlattenOptions& options, const QImage* logical = nullptr);

// What a style sees: its parameters (a key "name@Language" overrides "name"
// for that language), the language and its texts.
struct StyleInput {
    QSize size;
    const QJsonObject& params;
    QString language;
    const PictureTexts& texts;
    int scale = 1;  // device pixels per logical pixel of the painter

    QJsonValue param(const QString& key) const;
    QString text(const QString& spec) const;
    QString textParam(const QString& key) const;
};
