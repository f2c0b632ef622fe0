#pragma once
// The declarative picture description: one entry per picture name with its
// size (per language where it differs), format, drawing style and the
// style's parameters.
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSize>
#include <QString>

struct PictureSpec {
    QString name;
    QSize size;                   // the English size
    QHash<QString, QSize> sizes;  // languages whose picture differs
    bool localized = false;       // false: one English picture only
    QString format;               // "png" or "gif"
    QString style;
    QJsonObject params;           // the whole entry, for the style

    QSize sizeFor(const QString& language) const { return sizes.value(language, size); }
};

// Reads the description. An entry may name an earlier one in "like" to take
// its fields and change some. False with a message on a malformed file.
bool ReadDescription(const QString& path, QList<PictureSpec>& pictures, QString& error);
