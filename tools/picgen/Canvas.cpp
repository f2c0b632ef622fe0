/*
 * Shared drawing helpers for the picture generator. DrawText picks a face by script and inserts
 * joiners through PhraseBreaksOnly. It then steps the pixel size down until the text fits its box
 * or reaches its floor, and records the call in the innermost TextLog of the thread. TextLogs nest
 * through a thread_local pointer, so they must end in the reverse order of their creation.
 * FlattenOnKey turns a transparent painting into an opaque picture on a key colour. The JSON
 * helpers and StyleInput read style parameters, with per-language overrides.
 */
#include "Canvas.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QPainter>
#include <QTextOption>

#include <algorithm>

#include "PictureTexts.h"

QLinearGradient AccentGradient(QPointF from, QPointF to)
{
    QLinearGradient gradient(from, to);
    gradient.setColorAt(0, Palette::accentLight);
    gradient.setColorAt(1, Palette::accentDark);
    return gradient;
}

QLinearGradient RaisedGradient(const QRectF& rect)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, QColor(50, 50, 58));
    gradient.setColorAt(1, QColor(33, 33, 39));
    return gradient;
}

QPainterPath RoundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QFont FontFor(const QString& language, int px, bool bold)
{
    // Arial comes first; for the four CJK language names a matching face is added as a fallback
    // family.
    QStringList families = {QStringLiteral("Arial")};
    if (language == QLatin1String("ChineseT"))
        families << QStringLiteral("Noto Sans CJK TC");
    else if (language == QLatin1String("ChineseS"))
        families << QStringLiteral("Noto Sans CJK SC");
    else if (language == QLatin1String("Japanese"))
        families << QStringLiteral("Noto Sans CJK JP");
    else if (language == QLatin1String("Korean"))
        families << QStringLiteral("Noto Sans CJK KR");
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(px);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

namespace {

// The innermost live TextLog on this thread, or null.
thread_local TextLog* currentLog = nullptr;

bool isCjk(char32_t c)
{
    // Tests single UTF-16 code points, so a character above U+FFFF never counts as CJK here.
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

}  // namespace

QString PhraseBreaksOnly(const QString& text)
{
    if (!text.contains(kPhraseBreak))
        return text;
    // A word joiner between every two characters forbids the breaks that
    // the marks do not allow; spaces and line ends still break.
    const QChar joiner(0x2060);
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == kPhraseBreak) {
            // Each mark becomes a zero-width space, the one place a text without spaces may break.
            result += QChar(0x200B);
            continue;
        }
        // No joiner goes at the start, beside a space or zero-width space, or before a low
        // surrogate, so surrogate pairs stay whole. For example, "ab|c" becomes a, joiner, b,
        // zero-width space, c.
        if (!result.isEmpty() && !c.isSpace() && !c.isLowSurrogate() && !result.back().isSpace() &&
            result.back() != QChar(0x200B))
            result += joiner;
        result += c;
    }
    return result;
}

int MinimumTextPx(const QString& text)
{
    const QList<uint> points = text.toUcs4();
    // toUcs4 joins surrogate pairs before the check.
    return std::any_of(points.begin(), points.end(), [](uint c) { return isCjk(c); }) ? 11 : 10;
}

TextLog::TextLog() : previous_(currentLog)
{
    // Pushes this log; the destructor pops it back to the previous one.
    currentLog = this;
}

TextLog::~TextLog()
{
    currentLog = previous_;
}

QStringList TextLog::Faults() const
{
    QStringList faults;
    for (const DrawnText& drawn : texts) {
        // A size below the floor is reported in place of a failure to fit.
        if (drawn.px < drawn.minimumPx)
            faults << QStringLiteral("\"%1\" at %2 px, below %3").arg(drawn.text).arg(drawn.px).arg(drawn.minimumPx);
        else if (!drawn.fits)
            faults << QStringLiteral("\"%1\" does not fit at %2 px").arg(drawn.text).arg(drawn.px);
    }
    return faults;
}

void DrawText(QPainter& painter, const QRectF& rect, const QString& text, const QString& language,
              const TextStyle& style)
{
    if (text.isEmpty())
        return;
    // A line end in the text turns on wrapping even when the style does not.
    const bool wrap = style.wrap || text.contains(QLatin1Char('\n'));
    const int flags = int(style.align) | (wrap ? Qt::TextWordWrap : 0);
    const int minimum = MinimumTextPx(text);
    // With minPx 0 the floor is the script's own: 10 or 11.
    const int floor = qMax(style.minPx, minimum);
    // Latin and Cyrillic texts are measured and drawn in the Latin face
    // alone, so that the taller CJK face does not shrink them.
    const QString face = minimum > 10 ? language : QStringLiteral("English");
    const QString shown = PhraseBreaksOnly(text);
    QFont font;
    bool fits = false;
    int px = style.px;
    // Example: with px 12 and floor 10, a text that first fits at 11 tries 12, then 11, and stops
    // there. One that never fits stops at 10 with fits false. A px already at or below the floor
    // gets one try. The break skips the decrement, so px is the size used.
    for (; !fits; --px) {
        font = FontFor(face, px, style.bold);
        const QFontMetricsF metrics(font);
        const QRectF needed = metrics.boundingRect(rect, flags, shown);
        fits = needed.width() <= rect.width() + 0.5 && needed.height() <= rect.height() + 0.5;
        if (fits || px <= floor)
            break;
    }
    if (currentLog)
        currentLog->texts.append(DrawnText{QString(text).remove(kPhraseBreak), style.px, px, minimum, fits});
    painter.save();
    painter.setFont(font);
    painter.setPen(style.color);
    painter.drawText(rect, flags, shown);
    painter.restore();
}

QColor ColorValue(const QJsonValue& value, const QColor& fallback)
{
    if (value.isArray()) {
        const QJsonArray rgb = value.toArray();
        // Three or four components, alpha 255 when there are three; a missing component reads as
        // 0.
        return QColor(rgb.at(0).toInt(), rgb.at(1).toInt(), rgb.at(2).toInt(), rgb.size() > 3 ? rgb.at(3).toInt() : 255);
    }
    const QString name = value.toString();
    static const QHash<QString, QColor> named = {
        {QStringLiteral("window"), Palette::window}, {QStringLiteral("panel"), Palette::panel},
        {QStringLiteral("raised"), Palette::raised}, {QStringLiteral("inset"), Palette::inset},
        {QStringLiteral("field"), Palette::field},   {QStringLiteral("border"), Palette::border},
        {QStringLiteral("line"), Palette::line},     {QStringLiteral("accent"), Palette::accentLight},
        {QStringLiteral("glow"), Palette::accentGlow}, {QStringLiteral("text"), Palette::text},
        {QStringLiteral("muted"), Palette::muted},   {QStringLiteral("faint"), Palette::faint},
        {QStringLiteral("black"), QColor(0, 0, 0)}};
    // A non-string or unknown name gives the fallback; "accent" is the light end of the accent.
    return named.value(name, fallback);
}

QRectF RectValue(const QJsonValue& value)
{
    const QJsonArray r = value.toArray();
    // Missing elements read as 0.
    return QRectF(r.at(0).toDouble(), r.at(1).toDouble(), r.at(2).toDouble(), r.at(3).toDouble());
}

QPointF PointValue(const QJsonValue& value)
{
    const QJsonArray p = value.toArray();
    return QPointF(p.at(0).toDouble(), p.at(1).toDouble());
}

QImage FlattenOnKey(const QImage& picture, const FlattenOptions& options, const QImage* logical)
{
    // Non-premultiplied, so the colours read below are not darkened by alpha.
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    QImage flat(source.size(), QImage::Format_RGB32);
    flat.fill(options.key);
    // With hard edges nothing is blended; the loop below sets each pixel inside the shape.
    if (!options.hardEdges) {
        QPainter painter(&flat);
        painter.drawImage(0, 0, source);
    }
    const QRgb keyRgb = options.key.rgb() & RGB_MASK;
    // For example, a 96-pixel-wide painting with a 48-pixel-wide logical picture gives scale 2,
    // each logical pixel covering a 2x2 block.
    const int scale = logical && !logical->isNull() ? qMax(1, source.width() / logical->width()) : 1;
    // Soft edges keep any pixel with alpha of 1 or more; hard edges keep pixels with alpha of 128
    // or more.
    const int threshold = options.hardEdges ? 128 : 1;
    for (int y = 0; y < flat.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(flat.scanLine(y));
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        const auto* outline = logical ? reinterpret_cast<const QRgb*>(logical->constScanLine(y / scale)) : nullptr;
        for (int x = 0; x < flat.width(); ++x) {
            // With a logical picture, a pixel is inside exactly when its logical pixel is not the
            // key colour.
            const bool inside = outline ? (outline[x / scale] & RGB_MASK) != keyRgb : qAlpha(in[x]) >= threshold;
            if (!inside) {
                out[x] = keyRgb | 0xff000000u;
                continue;
            }
            // Hard edges take the painted colour at full alpha, unblended.
            if (options.hardEdges && qAlpha(in[x]) > 0)
                out[x] = in[x] | 0xff000000u;
            else if (qAlpha(in[x]) == 0 && outline)
                out[x] = outline[x / scale];  // an edge the larger painting left open
            // Covers the blended, hard and outline-copied results alike.
            if ((out[x] & RGB_MASK) == keyRgb)
                out[x] ^= 1;  // one step of blue: invisible, but not the key
        }
    }
    return flat;
}

QJsonValue StyleInput::param(const QString& key) const
{
    // A "name@Language" key for the current language wins over the plain "name".
    const QJsonValue own = params.value(key + QLatin1Char('@') + language);
    return own.isUndefined() ? params.value(key) : own;
}

QString StyleInput::text(const QString& spec) const
{
    return texts.Text(language, spec);
}

QString StyleInput::textParam(const QString& key) const
{
    const QString spec = param(key).toString();
    // A missing or empty parameter gives a null string without a text lookup.
    return spec.isEmpty() ? QString() : text(spec);
}
