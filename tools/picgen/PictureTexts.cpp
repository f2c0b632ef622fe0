/*
 * Loads two INI-style files into tables keyed by lower-case section and key names, and expands
 * text templates by looking keys up in them. Load must run before Text; it reads the translation
 * table, then the picture texts, and refuses any key that both files give for the same section.
 * Text turns a template into lookups. lookup tries the translation table first, then the picture
 * texts, then the English picture text or the key itself. Each non-English miss is recorded in a
 * set guarded by a mutex, and Missing reads that set.
 */
#include "PictureTexts.h"

#include <QFile>
#include <QMutexLocker>
#include <QRegularExpression>

const QStringList kLanguages = {"English", "ChineseT", "ChineseS", "Russian", "Italian", "Spanish",
                                "Portuguese", "French", "German", "Japanese", "Korean", "Swedish"};

namespace {

// Adds to `table` without clearing it, so a later duplicate key in the same section overwrites the
// earlier one. Returns false with `error` at the first unreadable file or key-less line; lines
// starting with ';' are skipped.
bool readIni(const QString& path, QHash<QString, QHash<QString, QString>>& table, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QString section;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Drops the first and last characters, so "[Russian]" gives section "russian". Keys
            // that come before any header go to the section with the empty name.
            section = line.mid(1, line.size() - 2).toLower();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A result of 0 means an empty key and -1 means no '=' at all; either one fails the whole
        // load.
        if (equals <= 0) {
            error = QStringLiteral("%1: malformed line \"%2\"").arg(path, line);
            return false;
        }
        // "\n" in a value breaks the line where the text wraps by choice.
        QString value = line.mid(equals + 1).trimmed();
        value.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        // Example: "Save = Speichern" under [German] stores table["german"]["save"] = "Speichern".
        table[section][line.left(equals).trimmed().toLower()] = value;
    }
    return true;
}

}  // namespace

bool PictureTexts::Load(const QString& languageTablePath, const QString& pictureTextPath, QString& error)
{
    if (!readIni(languageTablePath, table_, error) || !readIni(pictureTextPath, pictures_, error))
        return false;
    // Any key present in both files for the same language is rejected, so the order of sources in
    // lookup never has to decide between them.
    for (auto section = pictures_.constBegin(); section != pictures_.constEnd(); ++section) {
        const auto& translated = table_.value(section.key());
        for (auto entry = section->constBegin(); entry != section->constEnd(); ++entry) {
            if (translated.contains(entry.key())) {
                error = QStringLiteral("\"%1\" in %2 is already in the translation table").arg(entry.key(), section.key());
                return false;
            }
        }
    }
    return true;
}

QString PictureTexts::lookup(const QString& language, const QString& key) const
{
    const QString lowerLanguage = language.toLower();
    const QString lowerKey = key.toLower();
    const bool english = lowerLanguage == QLatin1String("english");
    // For English only the picture texts are consulted; for every other language the translation
    // table wins.
    if (!english) {
        const QHash<QString, QString> translated = table_.value(lowerLanguage);
        if (const auto value = translated.constFind(lowerKey); value != translated.constEnd())
            return *value;
    }
    const QHash<QString, QString> own = pictures_.value(lowerLanguage);
    if (const auto value = own.constFind(lowerKey); value != own.constEnd())
        return *value;
    // Only non-English misses are recorded. An English miss just falls through to the key as
    // written.
    if (!english) {
        QMutexLocker lock(&mutex_);
        missing_.insert(language + QStringLiteral(": ") + key);
    }
    // Example: lookup("German", "Wheel") with no German entry records "German: Wheel" and returns
    // the English picture text for "wheel", or "Wheel" itself if there is none.
    return pictures_.value(QStringLiteral("english")).value(lowerKey, key);
}

QString PictureTexts::Text(const QString& language, const QString& spec) const
{
    // The prefixes are tested in this order, so "^=abc" gives "Abc", while "=^abc" prints "^abc"
    // literally.
    if (spec.startsWith(QLatin1Char('=')))
        return spec.mid(1);
    if (spec.startsWith(QLatin1Char('^'))) {
        QString text = Text(language, spec.mid(1));
        if (!text.isEmpty())
            text[0] = text[0].toUpper();
        return text;
    }
    if (!spec.contains(QLatin1Char('{')))
        return lookup(language, spec);
    // Text between placeholders is copied as is and each "{key}" is replaced by its lookup. A '{'
    // with no closing '}' never matches, so it stays in the output.
    static const QRegularExpression placeholder(QStringLiteral("\\{([^}]+)\\}"));
    QString result;
    qsizetype last = 0;
    for (auto it = placeholder.globalMatch(spec); it.hasNext();) {
        const auto match = it.next();
        result += spec.mid(last, match.capturedStart() - last) + lookup(language, match.captured(1));
        last = match.capturedEnd();
    }
    return result + spec.mid(last);
}

QStringList PictureTexts::Missing() const
{
    QMutexLocker lock(&mutex_);
    // The copy is taken under the lock and sorted, so the report does not depend on hash order.
    QStringList list(missing_.cbegin(), missing_.cend());
    list.sort();
    return list;
}
