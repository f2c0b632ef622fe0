#include "Canvas.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QPainter>
#include <QTextOption>

#include <cstdio>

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

void DrawText(QPainter& painter, const QRectF& rect, const QString& text, const QString& language,
              const TextStyle& style)
{
    if (text.isEmpty())
        return;
    const bool wrap = style.wrap || text.contains(QLatin1Char('\n'));
    const int flags = int(style.align) | (wrap ? Qt::TextWordWrap : 0);
    QFont font;
    bool fits = false;
    for (int px = style.px; px >= style.minPx && !fits; --px) {
        font = FontFor(language, px, style.bold);
        const QFontMetricsF metrics(font);
        const QRectF needed = metrics.boundingRect(rect, flags, text);
        fits = needed.width() <= rect.width() + 0.5 && needed.height() <= rect.height() + 0.5;
    }
    if (!fits)
        std::fprintf(stderr, "korvo-picgen: warning: \"%s\" (%s) does not fit %gx%g\n",
                     qPrintable(text), qPrintable(language), rect.width(), rect.height());
    painter.save();
    painter.setFont(font);
    painter.setPen(style.color);
    painter.drawText(rect, flags, text);
    painter.restore();
}

QColor ColorValue(const QJsonValue& value, const QColor& fallback)
{
    if (value.isArray()) {
        const QJsonArray rgb = value.toArray();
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
    return named.value(name, fallback);
}

QRectF RectValue(const QJsonValue& value)
{
    const QJsonArray r = value.toArray();
    return QRectF(r.at(0).toDouble(), r.at(1).toDouble(), r.at(2).toDouble(), r.at(3).toDouble());
}

QPointF PointValue(const QJsonValue& value)
{
    const QJsonArray p = value.toArray();
    return QPointF(p.at(0).toDouble(), p.at(1).toDouble());
}

QImage FlattenOnKey(const QImage& picture, const QColor& key)
{
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    QImage flat(source.size(), QImage::Format_RGB32);
    flat.fill(key);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, source);
    }
    const QRgb keyRgb = key.rgb() & RGB_MASK;
    for (int y = 0; y < flat.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(flat.scanLine(y));
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < flat.width(); ++x) {
            if (qAlpha(in[x]) == 0)
                out[x] = keyRgb | 0xff000000u;
            else if ((out[x] & RGB_MASK) == keyRgb)
                out[x] ^= 1;  // one step of blue: invisible, but not the key
        }
    }
    return flat;
}

QJsonValue StyleInput::param(const QString& key) const
{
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
    return spec.isEmpty() ? QString() : text(spec);
}
