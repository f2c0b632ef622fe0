#include "Styles.h"

#include <QPainter>

#include "PictureTexts.h"

QImage RenderPicture(const PictureSpec& spec, const QString& language, const PictureTexts& texts)
{
    static const QHash<QString, StyleFunction> styles = [] {
        QHash<QString, StyleFunction> all = ControlStyles();
        all.insert(ListStyles());
        all.insert(PanelStyles());
        return all;
    }();
    const StyleFunction style = styles.value(spec.style);
    if (!style)
        return {};
    const QSize size = spec.sizeFor(language);
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        style(painter, StyleInput{size, spec.params, language, texts});
    }
    const QJsonValue key = spec.params.value(QStringLiteral("key"));
    if (key.isUndefined())
        return picture.convertToFormat(QImage::Format_ARGB32);
    return FlattenOnKey(picture, ColorValue(key, Palette::panel));
}
