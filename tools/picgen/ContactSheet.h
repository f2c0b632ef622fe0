#pragma once
// One review sheet per language: every picture at full size on a neutral
// checkerboard, with its name and size.
#include <QImage>
#include <QList>
#include <QString>

struct SheetEntry {
    QString name;
    QImage picture;
};

QImage ContactSheet(const QString& language, const QList<SheetEntry>& entries);
