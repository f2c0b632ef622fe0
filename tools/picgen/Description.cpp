/*
 * Parses the JSON picture description into PictureSpec records in file order. Each "like"
 * reference is resolved against the already merged entries of earlier pictures, so a chain of
 * "like" entries inherits through every link. It stops at the first bad entry, and the specs
 * appended before it stay in the list.
 */
#include "Description.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {

QSize sizeOf(const QJsonValue& value)
{
    const QJsonArray pair = value.toArray();
    // Anything but a two-element array gives an invalid QSize, which counts as empty. Non-numeric
    // members read as 0, which also makes the size empty.
    return pair.size() == 2 ? QSize(pair[0].toInt(), pair[1].toInt()) : QSize();
}

}  // namespace

bool ReadDescription(const QString& path, QList<PictureSpec>& pictures, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (document.isNull()) {
        error = QStringLiteral("%1: %2 at offset %3").arg(path, parseError.errorString()).arg(parseError.offset);
        return false;
    }
    QHash<QString, QJsonObject> byName;
    QSet<QString> lowerNames;
    // A missing "pictures" array, or a top-level array instead of an object, yields no entries and
    // success.
    const QJsonArray entries = document.object().value(QStringLiteral("pictures")).toArray();
    for (const QJsonValue& value : entries) {
        QJsonObject entry = value.toObject();
        if (const QString like = entry.value(QStringLiteral("like")).toString(); !like.isEmpty()) {
            if (!byName.contains(like)) {
                error = QStringLiteral("%1: \"like\" names unknown picture %2").arg(path, like);
                return false;
            }
            // Fields of the new entry override the model's. An entry without its own "name"
            // inherits the model's and is then reported as described twice.
            QJsonObject merged = byName.value(like);
            for (auto it = entry.constBegin(); it != entry.constEnd(); ++it)
                merged.insert(it.key(), it.value());
            merged.remove(QStringLiteral("like"));
            entry = merged;
        }
        PictureSpec spec;
        spec.name = entry.value(QStringLiteral("name")).toString();
        spec.size = sizeOf(entry.value(QStringLiteral("size")));
        spec.localized = entry.value(QStringLiteral("localized")).toBool();
        spec.format = entry.value(QStringLiteral("format")).toString(QStringLiteral("png"));
        spec.style = entry.value(QStringLiteral("style")).toString();
        const QJsonObject sizes = entry.value(QStringLiteral("sizes")).toObject();
        for (auto it = sizes.constBegin(); it != sizes.constEnd(); ++it)
            spec.sizes.insert(it.key(), sizeOf(it.value()));
        // params keeps the whole merged entry, name and size included, without "like".
        spec.params = entry;
        if (spec.name.isEmpty() || spec.size.isEmpty() || spec.style.isEmpty()) {
            error = QStringLiteral("%1: entry %2 lacks a name, size or style").arg(path, spec.name);
            return false;
        }
        // The duplicate test ignores case, while "like" lookups match the name exactly.
        if (lowerNames.contains(spec.name.toLower())) {
            error = QStringLiteral("%1: picture %2 is described twice").arg(path, spec.name);
            return false;
        }
        lowerNames.insert(spec.name.toLower());
        byName.insert(spec.name, entry);
        pictures.append(spec);
    }
    return true;
}
