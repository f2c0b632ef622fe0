/*
 * Covers three parts of the settings code. IniDocument reads and edits INI text line by line. The
 * ProfileData.ini index is read and written through ReadIndexValue and WriteIndexValue inside an
 * AppSandbox. ListFiles collects file names by extension. Section and key lookups ignore case,
 * edits leave every other line as it was, and the index is written back in the encoding it was
 * read in.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "settings/Fileexecuate.h"
#include "settings/Getinifile.h"
#include "settings/IniDocument.h"
#include "settings/TextFile.h"
#include "support/TestSupport.h"

namespace {

TEST(IniDocument, ReadsAndEditsWithoutDisturbingOtherLines)
{
    // A value is everything after the first "=", so "Key=a=b" gives "a=b"; comment and blank lines
    // are kept as lines.
    IniDocument ini(QStringLiteral("; note\r\n[English]\r\nProfile=DefaultScript\r\nKey=a=b\r\n\r\n[German]\r\nX=1\r\n"));
    EXPECT_EQ(ini.value(QStringLiteral("ENGLISH"), QStringLiteral("profile")), QStringLiteral("DefaultScript"));
    EXPECT_EQ(ini.value(QStringLiteral("English"), QStringLiteral("Key")), QStringLiteral("a=b"));
    // A missing section, or a missing key in an existing section, gives no value.
    EXPECT_FALSE(ini.value(QStringLiteral("French"), QStringLiteral("Profile")));
    EXPECT_FALSE(ini.value(QStringLiteral("German"), QStringLiteral("Profile")));

    // An existing key is replaced in place and keeps its spelling "Profile". A new key goes after
    // the section's last entry, before its blank line. A new section is added at the end.
    ini.setValue(QStringLiteral("english"), QStringLiteral("PROFILE"), QStringLiteral("Mine"));
    ini.setValue(QStringLiteral("English"), QStringLiteral("ProfileName0"), QStringLiteral("Aim"));
    ini.setValue(QStringLiteral("French"), QStringLiteral("Profile"), QStringLiteral("F"));
    EXPECT_EQ(ini.lines(), (QStringList{"; note", "[English]", "Profile=Mine", "Key=a=b", "ProfileName0=Aim", "",
                                        "[German]", "X=1", "", "[French]", "Profile=F"}));
}

TEST(IniDocument, AValueIsAlwaysOneLine)
{
    IniDocument ini(QStringLiteral("[English]\r\nProfileName0=Old\r\nProfileName1=Game\r\n[German]\r\nX=1\r\n"));
    // setValue drops CR, LF and control characters, so a value never adds lines: the 5 original
    // lines plus ProfileName2 give 6 on reread, and no [Other] section appears.
    ini.setValue(QStringLiteral("English"), QStringLiteral("ProfileName0"),
                 QStringLiteral("Aim\r\nProfileName1=Injected\r\n[Other]\r\nX=1"));
    ini.setValue(QStringLiteral("English"), QStringLiteral("ProfileName2"), QStringLiteral("a\nb\rc\x01"));
    const IniDocument reread(JoinLinesCrLf(ini.lines()));
    EXPECT_EQ(reread.lines().size(), 6);
    EXPECT_EQ(reread.value(QStringLiteral("English"), QStringLiteral("ProfileName0")),
              QStringLiteral("AimProfileName1=Injected[Other]X=1"));
    EXPECT_EQ(reread.value(QStringLiteral("English"), QStringLiteral("ProfileName1")), QStringLiteral("Game"));
    EXPECT_EQ(reread.value(QStringLiteral("English"), QStringLiteral("ProfileName2")), QStringLiteral("abc"));
    EXPECT_FALSE(reread.value(QStringLiteral("Other"), QStringLiteral("X")));
    EXPECT_EQ(reread.value(QStringLiteral("German"), QStringLiteral("X")), QStringLiteral("1"));
}

class ProfileIndex : public ::testing::Test {
protected:
    // Declared in this order because app and path are built from the members above them.
    AppSandbox sandbox;
    TApp& app = sandbox.start();
    QString path = app.dataDir + QStringLiteral("ProfileData.ini");
};

TEST_F(ProfileIndex, ShippedFileAnswersPerLanguage)
{
    EXPECT_EQ(ReadIndexValue(QStringLiteral("English"), QStringLiteral("Profile"), QString()), QStringLiteral("DefaultScript"));
    EXPECT_EQ(ReadIndexValue(QStringLiteral("english"), QStringLiteral("PROFILENAME3"), QString()), QStringLiteral("Profile 3"));
    EXPECT_EQ(ReadIndexValue(QStringLiteral("German"), QStringLiteral("ProfileImageName1"), QString()), QStringLiteral("@@"));
    // An unknown section returns the caller's default.
    EXPECT_EQ(ReadIndexValue(QStringLiteral("Klingon"), QStringLiteral("Profile"), QStringLiteral("none")), QStringLiteral("none"));
}

TEST_F(ProfileIndex, WritesBackInTheEncodingItWasReadIn)
{
    WriteIndexValue(QStringLiteral("English"), QStringLiteral("ProfileName0"), QStringLiteral("Sniper 狙击"));
    EXPECT_EQ(ReadIndexValue(QStringLiteral("English"), QStringLiteral("ProfileName0"), QString()), QStringLiteral("Sniper 狙击"));
    // The shipped file was UTF-16LE and stays so after the write, and the other keys keep their
    // values.
    EXPECT_TRUE(ReadBytes(path).startsWith("\xFF\xFE"));
    EXPECT_EQ(ReadIndexValue(QStringLiteral("English"), QStringLiteral("ProfileName1"), QString()), QStringLiteral("Profile 1"));

    // A file without a byte order mark is taken as UTF-8 and written back the same way, with the
    // new key appended and ended by CRLF; é becomes C3 A9.
    WriteBytes(path, "[English]\r\nProfile=Plain\r\n");
    WriteIndexValue(QStringLiteral("English"), QStringLiteral("ProfileName0"), QStringLiteral("Zoé"));
    EXPECT_EQ(ReadBytes(path), QByteArray("[English]\r\nProfile=Plain\r\nProfileName0=Zo\xC3\xA9\r\n"));
}

TEST_F(ProfileIndex, WritingWithoutAFileCreatesNothing)
{
    // Without the index file, writing creates nothing and reading returns the default.
    QFile::remove(path);
    WriteIndexValue(QStringLiteral("English"), QStringLiteral("Profile"), QStringLiteral("X"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(ReadIndexValue(QStringLiteral("English"), QStringLiteral("Profile"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST(ListFiles, MatchesExtensionWithoutCaseAndHidesDefaultsWithCase)
{
    QTemporaryDir dir;
    // The extension matches without regard to case, while "DefaultMacro.mac" and
    // "DefaultScript.pof" are hidden only in that exact spelling.
    for (const char* name : {"A.MAC", "b.mac", "DefaultMacro.mac", "defaultmacro.mac", "c.pof", "DefaultScript.pof", "noext"})
        WriteBytes(dir.filePath(QString::fromUtf8(name)), "x");
    // A folder whose name ends in the extension is listed too.
    QDir(dir.path()).mkdir(QStringLiteral("folder.mac"));

    QStringList macros{QStringLiteral("kept")};
    // ListFiles appends to the list without clearing it and returns how many names it added: 4
    // here, with "kept" still present.
    EXPECT_EQ(ListFiles(dir.path(), QStringLiteral(".mac"), macros), 4);
    macros.sort();
    EXPECT_EQ(macros, (QStringList{"A.MAC", "b.mac", "defaultmacro.mac", "folder.mac", "kept"}));

    QStringList profiles;
    // The folder path may end with a slash or not.
    EXPECT_EQ(ListFiles(dir.path() + QLatin1Char('/'), QStringLiteral(".POF"), profiles), 1);
    EXPECT_EQ(profiles, QStringList{QStringLiteral("c.pof")});

    QStringList none;
    // A missing folder adds nothing and returns 0.
    EXPECT_EQ(ListFiles(dir.filePath(QStringLiteral("missing")), QStringLiteral(".mac"), none), 0);
    EXPECT_TRUE(none.isEmpty());
}

}  // namespace
