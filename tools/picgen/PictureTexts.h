#pragma once
// The texts the pictures print, per language. Texts that the program's
// translation table holds come from it, so that a picture always agrees with
// the labels the program shows; the others come from the picture texts file
// kept beside the description (its English section holds display forms that
// differ from the key).
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

class PictureTexts {
public:
    // False with a message when a file cannot be read or a text is
    // translated in both files for the same language.
    bool Load(const QString& languageTablePath, const QString& pictureTextPath, QString& error);

    // A text template: "=literal" is printed as is; "^template" starts with
    // a capital; "{key}" parts are looked up and replaced; anything else is
    // one key to look up.
    QString Text(const QString& language, const QString& spec) const;

    // Keys that some language lacks, as "language: key", after rendering.
    QStringList Missing() const;

private:
    QString lookup(const QString& language, const QString& key) const;

    using Table = QHash<QString, QHash<QString, QString>>;  // lower-case names
    Table table_;
    Table pictures_;
    mutable QMutex mutex_;
    mutable QSet<QString> missing_;
};

extern const QStringList kLanguages;
