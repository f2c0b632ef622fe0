/*
 * Renders one picture description in one language, and fixes a shared text size for pictures that
 * belong to the same text group. RenderPicture looks up the style function by name, paints it
 * through `paint`, and flattens the result onto a key colour when the parameters name one.
 * ResolveTextGroups renders every grouped picture under a TextLog, keeps the smallest usable text
 * size per group and language, and writes it back into each member's parameters.
 */
#include "Styles.h"

#include <QPainter>

#include "PictureTexts.h"

#include <QMap>

namespace {

QImage paint(StyleFunction style, const PictureSpec& spec, const QString& language, const PictureTexts& texts, int scale)
{
    const QSize size = spec.sizeFor(language);
    // The image is `scale` times the logical size, and the painter is scaled by the same factor.
    // Styles therefore draw in logical coordinates at any scale.
    QImage picture(size * scale, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    style(painter, StyleInput{size, spec.params, language, texts, scale});
    return picture;
}

}  // namespace

QImage RenderPicture(const PictureSpec& spec, const QString& language, const PictureTexts& texts, int scale,
                     const QImage* logical)
{
    // Built once, on the first call. QHash::insert(other) replaces a style of the same name
    // already in the table.
    static const QHash<QString, StyleFunction> styles = [] {
        QHash<QString, StyleFunction> all = ControlStyles();
        all.insert(ListStyles());
        all.insert(PanelStyles());
        return all;
    }();
    const StyleFunction style = styles.value(spec.style);
    if (!style)
        return {};
    const QImage picture = paint(style, spec, language, texts, scale);
    const QJsonValue key = spec.params.value(QStringLiteral("key"));
    // Without a key the picture is only converted from premultiplied to plain ARGB32.
    if (key.isUndefined())
        return picture.convertToFormat(QImage::Format_ARGB32);
    const FlattenOptions options{ColorValue(key, Palette::panel), spec.params.value(QStringLiteral("hardEdges")).toBool()};
    if (scale == 1)
        return FlattenOnKey(picture, options);
    if (logical)
        return FlattenOnKey(picture, options, logical);
    // The outline is the logical picture's, so the logical one is painted
    // as well (its texts are not logged twice: they are the same texts).
    QImage own;
    {
        TextLog quiet;
        own = FlattenOnKey(paint(style, spec, language, texts, 1), options);
    }
    return FlattenOnKey(picture, options, &own);
}

void ResolveTextGroups(QList<PictureSpec>& pictures, const PictureTexts& texts)
{
    QMap<QPair<QString, QString>, int> sizes;  // (group, language) -> px
    for (const PictureSpec& spec : pictures) {
        const QString group = spec.params.value(QStringLiteral("textGroup")).toString();
        if (group.isEmpty())
            continue;
        for (const QString& language : spec.localized ? kLanguages : QStringList{QStringLiteral("English")}) {
            TextLog log;
            RenderPicture(spec, language, texts);
            int px = INT_MAX;
            for (const DrawnText& text : log.texts)
                px = qMin(px, qMax(text.px, text.minimumPx));
            const auto key = qMakePair(group, language);
            sizes[key] = qMin(sizes.value(key, INT_MAX), px);
        }
    }
    for (PictureSpec& spec : pictures) {
        const QString group = spec.params.value(QStringLiteral("textGroup")).toString();
        if (group.isEmpty())
            continue;
        // Pictures that are not localized were measured in English only, so they get no other
        // language unless another group member supplied it.
        for (const QString& language : kLanguages)
            if (const int px = sizes.value(qMakePair(group, language), INT_MAX); px != INT_MAX)
                spec.params.insert(QStringLiteral("px@") + language, px);
    }
}
