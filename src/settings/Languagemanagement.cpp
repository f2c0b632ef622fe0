/*
 * Keeps the translation table as language sections of lower-cased keys, filled from an ini-style
 * text, and maps language names to and from Windows language identifiers, with the system default
 * standing in for 0.
 */
#include "settings/Languagemanagement.h"

#include "platform/SystemLanguage.h"
#include "settings/Resources.h"
#include "settings/Stringprocessunit.h"
#include "settings/TextFile.h"

const QStringList& LanguageNames()
{
    // Built once on the first call and kept for the program's life.
    static const QStringList names = {
        QStringLiteral("English"), QStringLiteral("ChineseT"), QStringLiteral("ChineseS"),
        QStringLiteral("Russian"), QStringLiteral("Italian"),  QStringLiteral("Spanish"),
        QStringLiteral("Portuguese"), QStringLiteral("French"), QStringLiteral("German"),
        QStringLiteral("Japanese"), QStringLiteral("Korean"),  QStringLiteral("Swedish")};
    return names;
}

void TLanguageManagement::LoadLanguageTexts()
{
    if (const auto text = ResourceText(QStringLiteral("LanguageText")))
        LoadFromText(*text);
}

void TLanguageManagement::LoadFromText(const QString& text)
{
    QString section;
    for (const QString& line : SplitLines(text)) {
        if (line.startsWith(QLatin1Char('['))) {
            // The first and last characters are cut off, so "[German]" gives "German".
            section = line.mid(1, line.size() - 2);
            continue;
        }
        // A line splits at every '=' and only the first two parts are used: "a=b=c" stores "b"
        // under "a". Lines before the first header go to a section with an empty name.
        const QStringList parts = line.split(QLatin1Char('='));
        const QString key = TrimControls(parts[0]).toString();
        const QString value = parts.size() > 1 ? TrimControls(parts[1]).toString() : QString();
        // Keys and section names are stored lower-cased, which is what lets Translate match
        // without case.
        sections_[section.toLower()][key.toLower()] = value;
    }
}

QString TLanguageManagement::Translate(const QString& language, const QString& text) const
{
    const auto section = sections_.constFind(language.toLower());
    if (section == sections_.constEnd())
        return text;
    const auto value = section->constFind(text.toLower());
    return value == section->constEnd() ? text : *value;
}

int LanguageIdFromName(const QString& name)
{
    static const QHash<QString, int> ids = {
        {QStringLiteral("ChineseT"), 1028}, {QStringLiteral("ChineseS"), 2052}, {QStringLiteral("Russian"), 1049},
        {QStringLiteral("Italian"), 1040},  {QStringLiteral("Spanish"), 11274}, {QStringLiteral("Portuguese"), 1046},
        {QStringLiteral("French"), 2060},   {QStringLiteral("German"), 3079},   {QStringLiteral("Japanese"), 1041},
        {QStringLiteral("Korean"), 1042},   {QStringLiteral("Swedish"), 1053}};
    // The match here is case-sensitive; English and unknown names give 1033. Each of the twelve
    // names maps back to itself through LanguageNameFromId.
    return ids.value(name, 1033);
}

QString LanguageNameFromId(int identifier)
{
    if (identifier == 0)
        identifier = SystemDefaultLanguageId();
    // Regional variants share a name: 2055 and 3079 both give German. Spanish is tested after the
    // switch, where 11274 = 2058 + 9 × 1024 gives Spanish.
    switch (identifier) {
    case 1028: case 3076: case 4100:
        return QStringLiteral("ChineseT");
    case 2052:
        return QStringLiteral("ChineseS");
    case 1031: case 2055: case 3079: case 4103: case 5127:
        return QStringLiteral("German");
    case 1036: case 2060: case 3084: case 4108: case 5132: case 6156:
        return QStringLiteral("French");
    case 1040: case 2064:
        return QStringLiteral("Italian");
    case 1041:
        return QStringLiteral("Japanese");
    case 1042:
        return QStringLiteral("Korean");
    case 1046: case 2070:
        return QStringLiteral("Portuguese");
    case 1049:
        return QStringLiteral("Russian");
    case 1053: case 2077:
        return QStringLiteral("Swedish");
    default:
        break;
    }
    // Spanish: every regional identifier from 2058 to 20490 in steps of 1024.
    if (identifier >= 2058 && identifier <= 20490 && (identifier - 2058) % 1024 == 0)
        return QStringLiteral("Spanish");
    // Every identifier not matched above, 1033 among them, gives English.
    return QStringLiteral("English");
}

QString LanguageFromSystem()
{
    return LanguageNameFromId(SystemDefaultLanguageId());
}
