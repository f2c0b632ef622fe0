/*
 * Checks the resources built into the program: the translation table, the profile index, each
 * language's default profile set and the empty macro template. Each test either parses a
 * resource's text directly, through SplitLines or IniDocument, or writes it out with
 * WriteResourceToFile and reads it back with the program's own readers (ReadTriggers,
 * ReadAdvanced, LoadMacro). A test therefore fails when a resource and its reader disagree. The
 * language lists come from LanguageNames, and the translation-section check leaves out that list's
 * first entry.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "macro/Db_profilemacrocontent.h"
#include "profile/Db_profilecontent.h"
#include "settings/IniDocument.h"
#include "settings/Languagemanagement.h"
#include "settings/Resources.h"
#include "settings/TextFile.h"
#include "support/TestSupport.h"

namespace {

// Keys of each section of the translation resource, in file order.
QMap<QString, QStringList> translationKeys()
{
    // Keys are grouped under the last section header seen. A key line before any header would land
    // under the empty section name, which then shows up as an extra section and fails the section
    // comparison.
    QMap<QString, QStringList> keys;
    QString section;
    // A missing resource gives an empty text, and so an empty map rather than an error.
    for (const QString& line : SplitLines(ResourceText(QStringLiteral("LanguageText")).value_or(QString()))) {
        // A header is taken as '[' … ']' and its outer two characters are cut off, so '[German]'
        // gives 'German'. A line with '=' contributes the text before its first '='. Lines with
        // neither, such as blank lines, are skipped.
        if (line.startsWith(QLatin1Char('[')))
            section = line.mid(1, line.size() - 2);
        else if (line.contains(QLatin1Char('=')))
            keys[section] << line.section(QLatin1Char('='), 0, 0);
    }
    return keys;
}

TEST(Resources, TranslationTableHasElevenCompleteSections)
{
    const auto keys = translationKeys();
    // QMap keys come out sorted, so the expected list of LanguageNames minus its first entry is
    // sorted too before the comparison.
    QStringList expectedSections = LanguageNames().mid(1);
    expectedSections.sort();
    EXPECT_EQ(keys.keys(), expectedSections);
    // Every section must hold the same 79 keys, in the same order as the alphabetically first
    // section. A missing, extra or reordered key in any language therefore fails.
    for (const QString& section : keys.keys()) {
        EXPECT_EQ(keys[section].size(), 79) << section.toStdString();
        EXPECT_EQ(keys[section], keys.first()) << section.toStdString();
    }
    // Pinning both ends of the key list also catches a shift of the whole list.
    EXPECT_EQ(keys.first().first(), QStringLiteral("Disable"));
    EXPECT_EQ(keys.first().last(), QStringLiteral("Zoomout"));
}

TEST(Resources, AreUtf16WithMarkAndCrLf)
{
    // Three shared resources plus one default script per language, including the first language
    // that the translation table leaves out.
    QStringList names = {QStringLiteral("LanguageText"), QStringLiteral("ProfileData"), QStringLiteral("DefaultMacro")};
    for (const QString& language : LanguageNames())
        names << QStringLiteral("DefaultScript_") + language;
    QTemporaryDir dir;
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        ASSERT_TRUE(WriteResourceToFile(name, path)) << name.toStdString();
        const QByteArray bytes = ReadBytes(path);
        EXPECT_TRUE(bytes.startsWith("\xFF\xFE")) << name.toStdString();
        const QString text = DecodeText(bytes).text;
        // The count of "\r\n" equals the count of '\n' only when no bare LF exists, so every line
        // must end in CR LF.
        EXPECT_EQ(text.count(QStringLiteral("\r\n")), text.count(QLatin1Char('\n'))) << name.toStdString();
    }
    // A name with no resource is reported as absent, and writing it fails.
    EXPECT_FALSE(HasResource(QStringLiteral("DefaultScript_Klingon")));
    EXPECT_FALSE(WriteResourceToFile(QStringLiteral("DefaultScript_Klingon"), dir.filePath(QStringLiteral("x"))));
}

TEST(Resources, ProfileIndexHasTranslatedNamesForEveryLanguage)
{
    TLanguageManagement table;
    table.LoadLanguageTexts();
    // A missing ProfileData resource yields an empty index, so every value check below would fail
    // instead of crashing.
    const IniDocument index(ResourceText(QStringLiteral("ProfileData")).value_or(QString()));
    for (const QString& language : LanguageNames()) {
        EXPECT_EQ(index.value(language, QStringLiteral("Profile")), QStringLiteral("DefaultScript"));
        // Profiles 0 to 3 carry the translated 'Profile N' text, which must keep its number at the
        // end. The image keys run one higher, 1 to 4, and each holds '@@'.
        for (int i = 0; i < 4; ++i) {
            const QString name = table.Translate(language, QStringLiteral("Profile %1").arg(i));
            EXPECT_EQ(index.value(language, QStringLiteral("ProfileName%1").arg(i)), name);
            EXPECT_TRUE(name.endsWith(QString::number(i)));
            EXPECT_EQ(index.value(language, QStringLiteral("ProfileImageName%1").arg(i + 1)), QStringLiteral("@@"));
        }
    }
}

// Every language's default profile set holds the default values and the
// item names of that language.
TEST(Resources, DefaultProfileSetsDifferOnlyInTheirTexts)
{
    TLanguageManagement table;
    table.LoadLanguageTexts();
    // The three arrays are indexed by button number b, with seven entries each, one per button of
    // the default set.
    const int simulators[] = {2, 3, 4, 5, 6, 12, 12};
    const int objects[] = {1, 1, 1, 1, 1, 5, 6};
    // English source texts. Each one is passed through Translate for the language under test, so
    // the expected text follows the translation table.
    const char* texts[] = {"Left click", "Right click", "Mouse wheel click", "IE backward", "IE forward", "DPI [+]", "DPI [-]"};
    QTemporaryDir dir;
    for (const QString& language : LanguageNames()) {
        const QString path = dir.filePath(language + QStringLiteral(".pof"));
        // Each language's script is written as a .pof file and read back in two passes, triggers
        // and advanced settings, into the same set.
        ASSERT_TRUE(WriteResourceToFile(QStringLiteral("DefaultScript_") + language, path));
        // Value-initialised, so any field a reader leaves alone reads as zero.
        SdbProfileSet set{};
        ASSERT_TRUE(ReadTriggers(path, set));
        ASSERT_TRUE(ReadAdvanced(path, set));
        for (int p = 0; p < kProfileCount; ++p) {
            const SdbProfile& profile = set[p];
            for (int b = 0; b < kButtonCount; ++b) {
                EXPECT_EQ(profile.triggers[b].Simulator, simulators[b]);
                EXPECT_EQ(profile.triggers[b].Object, objects[b]);
                EXPECT_TRUE(profile.triggers[b].MacroName.isEmpty());
                EXPECT_TRUE(profile.triggers[b].MacroPath.isEmpty());
                EXPECT_EQ(profile.triggers[b].Text, table.Translate(language, QString::fromUtf8(texts[b])))
                    << language.toStdString() << " button " << b;
            }
            // EnableDPI equals the profile index: profile 0 has 0 and profile 3 has 3. Every other
            // setting is the same for all profiles and languages.
            EXPECT_EQ(profile.EnableDPI, p);
            EXPECT_EQ(profile.IndependentXY, 15);
            EXPECT_EQ(profile.AxisX, (std::array<int, 4>{800, 1600, 3200, 8200}));
            EXPECT_EQ(profile.AxisY, (std::array<int, 4>{800, 1600, 3200, 8200}));
            EXPECT_EQ(profile.PollingRate, 9);
            EXPECT_EQ(profile.Mode, 1);
            EXPECT_EQ(profile.Color, 1);
            EXPECT_EQ(profile.LEDBrightness, 5);
            EXPECT_EQ(profile.OSSensitibity, 5);
            EXPECT_EQ(profile.OSDoubleCliclSpeed, 2);
            EXPECT_EQ(profile.ButtonResponseTime, 6);
            EXPECT_TRUE(profile.LockOSSettings);
            EXPECT_FALSE(profile.AngleSanpping);
        }
    }
}

TEST(Resources, MacroTemplateIsAnEmptyMacro)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.mac"));
    ASSERT_TRUE(WriteResourceToFile(QStringLiteral("DefaultMacro"), path));
    TdbProfileMacroContent content;
    // Syntax is set before the load, so the load must reset the whole macro. The equality with a
    // value-initialised SdbMacro then proves a full reset, not merely fields that were already
    // empty.
    content.macro.Syntax = QStringLiteral("old");
    ASSERT_TRUE(content.LoadMacro(path));
    EXPECT_EQ(content.macro, SdbMacro{});
}

}  // namespace
