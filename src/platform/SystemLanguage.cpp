/*
 * Maps a QLocale to a Windows language identifier through a table. Traditional Chinese is
 * special-cased first. Then an exact language and territory pair is looked up, then the language's
 * AnyTerritory entry, and 1033 is returned when nothing matches.
 */
#include "platform/SystemLanguage.h"

#include <QLocale>

namespace {

// One table row: the identifier returned for a language and territory pair.
struct LocaleId {
    QLocale::Language language;
    QLocale::Territory territory;  // AnyTerritory: the language's primary identifier
    // The identifier returned when the row matches.
    int id;
};

// Identifiers of the languages the program distinguishes, by territory.
const LocaleId kLocaleIds[] = {
    {QLocale::English, QLocale::AnyTerritory, 1033},
    {QLocale::English, QLocale::UnitedKingdom, 2057},
    {QLocale::Chinese, QLocale::Taiwan, 1028},
    {QLocale::Chinese, QLocale::HongKong, 3076},
    {QLocale::Chinese, QLocale::Macao, 5124},
    {QLocale::Chinese, QLocale::Singapore, 4100},
    {QLocale::Chinese, QLocale::AnyTerritory, 2052},
    {QLocale::German, QLocale::Switzerland, 2055},
    {QLocale::German, QLocale::Austria, 3079},
    {QLocale::German, QLocale::Luxembourg, 4103},
    {QLocale::German, QLocale::Liechtenstein, 5127},
    {QLocale::German, QLocale::AnyTerritory, 1031},
    {QLocale::French, QLocale::Belgium, 2060},
    {QLocale::French, QLocale::Canada, 3084},
    {QLocale::French, QLocale::Switzerland, 4108},
    {QLocale::French, QLocale::Luxembourg, 5132},
    {QLocale::French, QLocale::Monaco, 6156},
    {QLocale::French, QLocale::AnyTerritory, 1036},
    {QLocale::Italian, QLocale::Switzerland, 2064},
    {QLocale::Italian, QLocale::AnyTerritory, 1040},
    {QLocale::Japanese, QLocale::AnyTerritory, 1041},
    {QLocale::Korean, QLocale::AnyTerritory, 1042},
    {QLocale::Portuguese, QLocale::Portugal, 2070},
    {QLocale::Portuguese, QLocale::AnyTerritory, 1046},
    {QLocale::Russian, QLocale::AnyTerritory, 1049},
    {QLocale::Swedish, QLocale::Finland, 2077},
    {QLocale::Swedish, QLocale::AnyTerritory, 1053},
    {QLocale::Spanish, QLocale::Mexico, 2058},
    {QLocale::Spanish, QLocale::Guatemala, 4106},
    {QLocale::Spanish, QLocale::CostaRica, 5130},
    {QLocale::Spanish, QLocale::Panama, 6154},
    {QLocale::Spanish, QLocale::DominicanRepublic, 7178},
    {QLocale::Spanish, QLocale::Venezuela, 8202},
    {QLocale::Spanish, QLocale::Colombia, 9226},
    {QLocale::Spanish, QLocale::Peru, 10250},
    {QLocale::Spanish, QLocale::Argentina, 11274},
    {QLocale::Spanish, QLocale::Ecuador, 12298},
    {QLocale::Spanish, QLocale::Chile, 13322},
    {QLocale::Spanish, QLocale::Uruguay, 14346},
    {QLocale::Spanish, QLocale::Paraguay, 15370},
    {QLocale::Spanish, QLocale::Bolivia, 16394},
    {QLocale::Spanish, QLocale::ElSalvador, 17418},
    {QLocale::Spanish, QLocale::Honduras, 18442},
    {QLocale::Spanish, QLocale::Nicaragua, 19466},
    {QLocale::Spanish, QLocale::PuertoRico, 20490},
    {QLocale::Spanish, QLocale::AnyTerritory, 3082},  // Spain, modern sort
};

}  // namespace

int LanguageIdFromLocale(const QLocale& locale)
{
    // Traditional Chinese script outside the listed territories reads as Taiwan.
    if (locale.language() == QLocale::Chinese && locale.script() == QLocale::TraditionalChineseScript &&
        locale.territory() != QLocale::HongKong && locale.territory() != QLocale::Macao)
        return 1028;
    // Exact pass: German in Austria gives 3079.
    for (const LocaleId& entry : kLocaleIds)
        if (entry.language == locale.language() && entry.territory == locale.territory())
            return entry.id;
    // Fallback pass: each listed language has exactly one AnyTerritory row, so German in Belgium
    // gives 1031 and Portuguese in Brazil gives 1046.
    for (const LocaleId& entry : kLocaleIds)
        if (entry.language == locale.language() && entry.territory == QLocale::AnyTerritory)
            return entry.id;
    // Unlisted languages, such as Dutch, give English.
    return 1033;
}

int SystemDefaultLanguageId()
{
    return LanguageIdFromLocale(QLocale::system());
}
