/*
 * Checks the translation table and the conversions between language names, numeric language
 * identifiers and locales. TLanguageManagement reads "[Language]" headers followed by "key=value"
 * rows. It looks up a key within a language, ignoring case in both. LanguageIdFromName,
 * LanguageNameFromId and LanguageIdFromLocale map between names, identifiers and QLocale values,
 * and an unknown name gives 1033.
 */
#include <QLocale>

#include <gtest/gtest.h>

#include "platform/SystemLanguage.h"
#include "settings/Languagemanagement.h"

namespace {

TEST(LanguageTable, LoadsByTheLineRulesAndTranslatesIgnoringCase)
{
    TLanguageManagement table;
    // Keys and values are trimmed, and a header loses its first and last character even without a
    // closing bracket. A repeated section adds to the earlier one.
    table.LoadFromText(QStringLiteral("[ChineseT]\r\nLeft click = 滑鼠左鍵\t\r\nms=毫秒=extra\r\n\t\r\n"
                                      "lonely line\r\n[German\r\nStop=Stopp\r\n[ChineseT]\r\nms=毫秒2\r\n"));
    EXPECT_EQ(table.Translate(QStringLiteral("ChineseT"), QStringLiteral("Left click")), QStringLiteral("滑鼠左鍵"));
    EXPECT_EQ(table.Translate(QStringLiteral("chineset"), QStringLiteral("LEFT CLICK")), QStringLiteral("滑鼠左鍵"));
    EXPECT_EQ(table.Translate(QStringLiteral("ChineseT"), QStringLiteral("ms")), QStringLiteral("毫秒2"));  // later wins
    // "lonely line" has no "=" yet translates to an empty string. A key the section lacks, like
    // the double-spaced one below, comes back unchanged, as does any key in a language that was
    // never loaded.
    EXPECT_EQ(table.Translate(QStringLiteral("ChineseT"), QStringLiteral("lonely line")), QString());
    EXPECT_EQ(table.Translate(QStringLiteral("Germa"), QStringLiteral("Stop")), QStringLiteral("Stopp"));  // "[German" loses its last letter
    EXPECT_EQ(table.Translate(QStringLiteral("English"), QStringLiteral("Left click")), QStringLiteral("Left click"));
    EXPECT_EQ(table.Translate(QStringLiteral("ChineseT"), QStringLiteral("Left  click")), QStringLiteral("Left  click"));
}

TEST(LanguageTable, ShippedTableHasTheExampleRows)
{
    TLanguageManagement table;
    table.LoadLanguageTexts();
    EXPECT_EQ(table.Translate(QStringLiteral("ChineseT"), QStringLiteral("Left click")), QStringLiteral("滑鼠左鍵"));
    EXPECT_EQ(table.Translate(QStringLiteral("ChineseT"), QStringLiteral("Press to run once")), QStringLiteral("按下可執行一次"));
    EXPECT_EQ(table.Translate(QStringLiteral("ChineseT"), QStringLiteral("ms")), QStringLiteral("毫秒"));
    EXPECT_NE(table.Translate(QStringLiteral("German"), QStringLiteral("Right click")), QStringLiteral("Right click"));
}

TEST(LanguageIds, NamesAndIdentifiersConvertBothWays)
{
    for (const QString& name : LanguageNames())
        EXPECT_EQ(LanguageNameFromId(LanguageIdFromName(name)), name) << name.toStdString();
    // Unlike Translate, name lookup compares exactly, so lowercase "german" falls back to 1033
    // like an unknown name.
    EXPECT_EQ(LanguageIdFromName(QStringLiteral("german")), 1033);  // exact comparison
    EXPECT_EQ(LanguageIdFromName(QStringLiteral("Klingon")), 1033);

    // Several identifiers share one name, and identifiers such as 1043 give "English".
    const std::pair<int, const char*> ids[] = {
        {2058, "Spanish"}, {20490, "Spanish"}, {3082, "Spanish"}, {1034, "English"}, {21514, "English"},
        {3076, "ChineseT"}, {4100, "ChineseT"}, {2052, "ChineseS"}, {5127, "German"}, {6156, "French"},
        {2064, "Italian"}, {2070, "Portuguese"}, {2077, "Swedish"}, {1033, "English"}, {1043, "English"}};
    for (const auto& [id, name] : ids)
        EXPECT_EQ(LanguageNameFromId(id), QString::fromUtf8(name)) << id;
}

TEST(LanguageIds, LocalesMapToTheirIdentifiers)
{
    // Locales without an identifier of their own, such as nl_NL and C, give 1033.
    const std::pair<const char*, int> locales[] = {
        {"es_MX", 2058}, {"es_ES", 3082}, {"es_AR", 11274}, {"de_AT", 3079}, {"de_DE", 1031},
        {"zh_TW", 1028}, {"zh_HK", 3076}, {"zh_CN", 2052}, {"pt_BR", 1046}, {"pt_PT", 2070},
        {"fr_FR", 1036}, {"sv_FI", 2077}, {"ja_JP", 1041}, {"nl_NL", 1033}, {"C", 1033}};
    for (const auto& [locale, id] : locales)
        EXPECT_EQ(LanguageIdFromLocale(QLocale(QString::fromUtf8(locale))), id) << locale;
}

}  // namespace
