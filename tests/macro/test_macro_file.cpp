/*
 * Tests the macro file on disk. CreateMacroFile fills the DefaultMacro template and writes it as
 * UTF-16, and TdbProfileMacroContent loads and saves it. The tests also check failure cases: a
 * missing file is neither read nor created and the macro in memory is kept, a file without
 * RepeatType throws ConversionError after its texts have been read, and a file that is not XML
 * throws FileFormatError on load and on save without being changed.
 */
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "macro/Db_profilemacrocontent.h"
#include "settings/Errors.h"
#include "settings/Resources.h"
#include "support/TestSupport.h"

namespace {

class MacroFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Combo.mac"));
    // The sample uses markup characters, a non-Latin comment and CRLF line breaks in the script,
    // so escaping, UTF-16 and line breaks all have to survive a round trip.
    SdbMacro sample{QStringLiteral("major"), QStringLiteral("desc <&>"), QStringLiteral("コメント"), QStringLiteral("cpi"), 3,
                    QStringLiteral("KeyDown 4 1 1\r\nDelay 12\r\nKeyUp 4 1 1")};
};

TEST_F(MacroFile, CreatedFileRoundTripsScriptWithItsLineBreaks)
{
    ASSERT_TRUE(CreateMacroFile(path, sample));
    // The bytes FF FE are the UTF-16 little-endian byte-order mark.
    EXPECT_TRUE(ReadBytes(path).startsWith("\xFF\xFE"));
    TdbProfileMacroContent content;
    ASSERT_TRUE(content.LoadMacro(path));
    EXPECT_EQ(content.macro, sample);
    EXPECT_TRUE(ReadUtf16(path).contains(QStringLiteral("<Software")));  // template element kept
}

TEST_F(MacroFile, EmptyMacroSavesAsTheTemplate)
{
    // An empty macro has to produce a file byte for byte equal to the DefaultMacro resource
    // written out unchanged.
    ASSERT_TRUE(CreateMacroFile(path, SdbMacro{}));
    const QString templatePath = dir.filePath(QStringLiteral("template.mac"));
    ASSERT_TRUE(WriteResourceToFile(QStringLiteral("DefaultMacro"), templatePath));
    EXPECT_EQ(ReadBytes(path), ReadBytes(templatePath));
}

TEST_F(MacroFile, MissingFileIsNeitherReadNorCreated)
{
    TdbProfileMacroContent content;
    content.macro = sample;
    // SaveMacro only updates an existing file: here it returns false and leaves no file behind.
    EXPECT_FALSE(content.SaveMacro(path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(content.LoadMacro(path));
    EXPECT_EQ(content.macro, sample);
}

TEST_F(MacroFile, MissingRepeatTypeFailsAfterTheTextsAndIsAddedOnSave)
{
    // The template has no GUIOption element here, so RepeatType cannot be read.
    WriteUtf16(path, QStringLiteral("<?xml version=\"1.0\" encoding=\"Unicode\"?>\r\n<Root><DefaultMacro>"
                                    "<Major>M</Major><Description>D</Description><Comment>C</Comment>"
                                    "<CPIRemark>R</CPIRemark><KeyDown><Syntax>Delay 1</Syntax></KeyDown>"
                                    "</DefaultMacro></Root>"));
    TdbProfileMacroContent content;
    // try/catch rather than EXPECT_THROW, so the test can read the message and check the state the
    // failed load leaves behind.
    try {
        content.LoadMacro(path);
        FAIL() << "no conversion error";
    } catch (const ConversionError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("RepeatType")));
        EXPECT_TRUE(error.message().contains(path));
    }
    // The texts are read before the failure and the script is not, so CPIRemark is set and Syntax
    // stays empty.
    EXPECT_EQ(content.macro.CPIRemark, QStringLiteral("R"));
    EXPECT_TRUE(content.macro.Syntax.isEmpty());

    content.macro = sample;
    ASSERT_TRUE(content.SaveMacro(path));
    const QString text = ReadUtf16(path);
    // Saving adds the missing GUIOption element after KeyDown, and the file then loads back to the
    // sample.
    EXPECT_TRUE(text.contains(QStringLiteral("<GUIOption>")));
    EXPECT_GT(text.indexOf(QStringLiteral("<GUIOption>")), text.indexOf(QStringLiteral("<KeyDown>")));
    TdbProfileMacroContent reloaded;
    ASSERT_TRUE(reloaded.LoadMacro(path));
    EXPECT_EQ(reloaded.macro, sample);
}

TEST_F(MacroFile, BrokenFileIsAFormatErrorAndStaysAsItWas)
{
    // The path holds bytes that are not XML, so load and save both fail and the bytes on disk stay
    // as they were.
    WriteBytes(path, "not xml at all");
    TdbProfileMacroContent content;
    EXPECT_THROW(content.LoadMacro(path), FileFormatError);
    EXPECT_THROW(content.SaveMacro(path), FileFormatError);
    EXPECT_EQ(ReadBytes(path), QByteArray("not xml at all"));
}

}  // namespace
