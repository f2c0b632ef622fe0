/*
 * Exercises reading and writing the profile set file, a UTF-16 XML file made from a shipped
 * template, through TdbProfileContent and the lower-level trigger, advanced and whole-file readers
 * and writers. Each ProfileFile test starts from a fresh copy of the template in a temporary
 * folder and edits its text where needed. It then checks what loads, what saves and which bytes
 * stay as they were. Bad content surfaces as ConversionError or FileFormatError, with a message
 * naming the file and the element path or line. XmlLimits checks the size, depth, element-count
 * and DOCTYPE refusals of the XML loader.
 */
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "macro/Db_profilemacrocontent.h"
#include "profile/Db_profilecontent.h"
#include "settings/Errors.h"
#include "settings/Resources.h"
#include "settings/TextFile.h"
#include "settings/XmlFile.h"
#include "support/TestSupport.h"

namespace {

class ProfileFile : public ::testing::Test {
protected:
    // Each test gets its own copy of the template, so edits never carry over between tests.
    void SetUp() override { ASSERT_TRUE(WriteResourceToFile(QStringLiteral("DefaultScript_English"), path)); }

    // Replaces one piece of the file's text (the file stays UTF-16).
    void editFile(const QString& from, const QString& to)
    {
        QString text = ReadUtf16(path);
        // An ASSERT inside this helper leaves only the helper, so the test goes on after a failed
        // edit; the message names the text that was not found.
        ASSERT_TRUE(text.contains(from)) << from.toStdString();
        WriteUtf16(path, text.replace(from, to));
    }

    // dir comes before folder and path because those two are built from dir.path() in declaration
    // order.
    QTemporaryDir dir;
    QString folder = dir.path() + QLatin1Char('/');
    QString path = folder + QStringLiteral("Set.pof");
};

TEST_F(ProfileFile, TemplateLoadsIntoFourDefaultProfiles)
{
    TdbProfileContent content;
    // The set name is given without extension; ".pof" is appended, as profilesFile shows.
    ASSERT_TRUE(content.LoadProfileSet(folder, QStringLiteral("Set")));
    EXPECT_EQ(content.profilesFile, path);
    for (int p = 0; p < kProfileCount; ++p) {
        // In the template, profile p has DPI level p and the same button layout as the others.
        EXPECT_EQ(content.profiles[p].EnableDPI, p);
        EXPECT_EQ(content.profiles[p].triggers[0].Text, QStringLiteral("Left click"));
        EXPECT_EQ(content.profiles[p].triggers[6].Object, 6);
    }
}

TEST_F(ProfileFile, TemplateSavesBackByteForByte)
{
    // An untouched save must reproduce the template exactly, including byte order mark, line
    // endings and indentation.
    const QByteArray shipped = ReadBytes(path);
    TdbProfileContent content;
    ASSERT_TRUE(content.LoadProfileSet(folder, QStringLiteral("Set")));
    ASSERT_TRUE(content.SaveProfileSet());
    EXPECT_EQ(ReadBytes(path), shipped);
}

TEST_F(ProfileFile, SaveKeepsEverythingItDoesNotTouchAndRoundTrips)
{
    // A renamed root, a comment, an unknown element and an extra trigger element are things the
    // model does not hold; saving must keep them.
    editFile(QStringLiteral("<Root>"), QStringLiteral("<Korvo>"));
    editFile(QStringLiteral("</Root>"), QStringLiteral("<!-- keep --><Extra a=\"1\">x</Extra></Korvo>"));
    editFile(QStringLiteral("<Major></Major>"), QStringLiteral("<Major>kept</Major>"));
    editFile(QStringLiteral("</DefaultScript>"), QStringLiteral("<Trigger008><Simulator>x</Simulator></Trigger008></DefaultScript>"));

    TdbProfileContent content;
    ASSERT_TRUE(content.LoadProfileSet(folder, QStringLiteral("Set")));
    SdbProfile& profile = content.profiles[2];
    // KeyboardObject(1, 6, 0, 0) is stored as 1 × 1,000,000 + 6 × 10,000 = 1060000, which is
    // checked below.
    profile.triggers[4] = {SimulatorCode::Keyboard, KeyboardObject(1, 6, 0, 0), {}, {}, QStringLiteral("Ctrl+C"), {}};
    // Markup characters and quotes in the name and path must be escaped on write and come back
    // intact.
    profile.triggers[5] = {SimulatorCode::Macro, 3, QStringLiteral("Combo <&> \"x\""), QStringLiteral("/m/Combo.mac"),
                           QStringLiteral("Combo <&>"), {}};
    profile.AxisY = {100, 200, 300, 8200};
    profile.AngleSanpping = true;
    profile.LockOSSettings = false;
    // Non-ASCII text, which the UTF-16 file must carry unchanged.
    content.profiles[3].triggers[0].Text = QStringLiteral("Clic gauche 左");
    ASSERT_TRUE(content.SaveProfileSet());

    const QByteArray bytes = ReadBytes(path);
    // FF FE is the UTF-16LE byte order mark.
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString text = ReadUtf16(path);
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"Unicode\"?>\r\n")));
    // Equal counts mean that no line ends with a bare LF.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), text.count(QLatin1Char('\n')));
    for (const char* kept : {"<Korvo>", "<Major>kept</Major>", "<!-- keep -->", "<Extra a=\"1\">x</Extra>", "<Trigger008>"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(kept))) << kept;
    EXPECT_TRUE(text.contains(QStringLiteral("<Object>1060000</Object>")));

    TdbProfileContent reloaded;
    ASSERT_TRUE(reloaded.LoadProfileSet(folder, QStringLiteral("Set")));
    EXPECT_EQ(reloaded.profiles, content.profiles);
}

TEST_F(ProfileFile, MissingTextReadsEmptyAndIsAddedLastOnWrite)
{
    // Trigger205 is profile 2, trigger 5, read into set[2].triggers[4]; the edit removes its Text
    // element along with the line break before the closing tag.
    editFile(QStringLiteral("<Text>@</Text>\r\n\t\t</Trigger205>").replace(QLatin1Char('@'), QStringLiteral("IE forward")),
             QStringLiteral("</Trigger205>"));
    SdbProfileSet set{};
    // This value, set beforehand, shows that the reader clears the Text of a trigger whose element
    // is missing.
    set[2].triggers[4].Text = QStringLiteral("before");
    ASSERT_TRUE(ReadTriggers(path, set));
    EXPECT_TRUE(set[2].triggers[4].Text.isEmpty());
    EXPECT_EQ(set[2].triggers[3].Text, QStringLiteral("IE backward"));

    set[2].triggers[4].Text = QStringLiteral("Back");
    ASSERT_TRUE(WriteTriggers(path, set));
    const QString text = ReadUtf16(path);
    const qsizetype start = text.indexOf(QStringLiteral("<Trigger205>"));
    const QString element = text.mid(start, text.indexOf(QStringLiteral("</Trigger205>")) - start);
    // The rewritten element must end with Text, so a missing child is added after the others.
    EXPECT_TRUE(element.trimmed().endsWith(QStringLiteral("<Text>Back</Text>"))) << element.toStdString();
}

TEST_F(ProfileFile, NonZeroBooleansReadTrueAndWriteOne)
{
    // Other1 holds profile 1's advanced settings; the edit flattens the block and pads the
    // LockOSSettings value with spaces.
    editFile(QStringLiteral("<Other1>\r\n\t\t\t<LEDBrightness>5</LEDBrightness>\r\n\t\t\t<OSSensitibity>5</OSSensitibity>\r\n"
                            "\t\t\t<OSDoubleCliclSpeed>2</OSDoubleCliclSpeed>\r\n\t\t\t<ButtonResponseTime>6</ButtonResponseTime>\r\n"
                            "\t\t\t<LockOSSettings>1</LockOSSettings>"),
             QStringLiteral("<Other1><LEDBrightness>5</LEDBrightness><OSSensitibity>5</OSSensitibity>"
                            "<OSDoubleCliclSpeed>2</OSDoubleCliclSpeed><ButtonResponseTime>6</ButtonResponseTime>"
                            "<LockOSSettings> 7 </LockOSSettings>"));
    SdbProfileSet set{};
    ASSERT_TRUE(ReadAdvanced(path, set));
    // Any nonzero value, with spaces around it allowed, reads as true.
    EXPECT_TRUE(set[1].LockOSSettings);
    ASSERT_TRUE(WriteAdvanced(path, set));
    EXPECT_FALSE(ReadUtf16(path).contains(QStringLiteral("> 7 <")));
    // The four matches cover every profile's element, profile 1's included, so its 7 was written
    // back as 1.
    EXPECT_EQ(ReadUtf16(path).count(QStringLiteral("<LockOSSettings>1</LockOSSettings>")), 4);
}

TEST_F(ProfileFile, HandEditedDpiLevelIsClampedToTheFourLevels)
{
    const struct {
        const char* text;
        int level;
    } cases[] = {{"9", 3}, {"-2", 0}, {"3", 3}};
    // Only profile 1 has EnableDPI 1 in the template, so the first edit hits that profile;
    // previous then tracks the current text so that each edit replaces the last one.
    QString previous = QStringLiteral("<EnableDPI>1</EnableDPI>");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString edited = QStringLiteral("<EnableDPI>%1</EnableDPI>").arg(QLatin1String(c.text));
        editFile(previous, edited);
        previous = edited;
        SdbProfileSet set{};
        ASSERT_TRUE(ReadAdvanced(path, set));
        // Levels are clamped to 0..3, so 9 reads as 3 and -2 as 0.
        EXPECT_EQ(set[1].EnableDPI, c.level);
    }
}

TEST_F(ProfileFile, MalformedNumberNamesFileAndElementAndKeepsEarlierFields)
{
    // Trigger102 is profile 1, trigger 2; its Simulator becomes text that is not a number.
    editFile(QStringLiteral("<Trigger102>\r\n\t\t\t<Simulator>3</Simulator>"),
             QStringLiteral("<Trigger102>\r\n\t\t\t<Simulator>two</Simulator>"));
    SdbProfileSet set{};
    // ReadTriggers throws partway through, so set keeps whatever it read before the bad element.
    try {
        ReadTriggers(path, set);
        FAIL() << "no conversion error";
    } catch (const ConversionError& error) {
        EXPECT_TRUE(error.message().contains(path)) << error.what();
        EXPECT_TRUE(error.message().contains(QStringLiteral("DefaultScript/Trigger102/Simulator"))) << error.what();
    }
    EXPECT_EQ(set[1].triggers[0].Simulator, 2);  // read before the bad element
    EXPECT_EQ(set[1].triggers[1].Simulator, 0);  // never reached
}

TEST_F(ProfileFile, MissingNumberElementIsAConversionError)
{
    // A removed number element must raise an error rather than fall back to a default.
    editFile(QStringLiteral("<PollingRate>9</PollingRate>"), QString());
    SdbProfileSet set{};
    EXPECT_THROW(ReadAdvanced(path, set), ConversionError);
}

TEST_F(ProfileFile, UnparsableFileNamesFileAndLine)
{
    WriteUtf16(path, QStringLiteral("<?xml version=\"1.0\" encoding=\"Unicode\"?>\r\n<Root>\r\n<DefaultScript>\r\n</Root>"));
    SdbProfileSet set{};
    try {
        ReadTriggers(path, set);
        FAIL() << "no parse error";
    } catch (const FileFormatError& error) {
        EXPECT_TRUE(error.message().contains(path));
        EXPECT_TRUE(error.message().contains(QStringLiteral("line 4"))) << error.what();
    }
    const QByteArray before = ReadBytes(path);
    // Writing to a file that does not parse also throws, and the file's bytes stay as they were.
    EXPECT_THROW(WriteTriggers(path, set), FileFormatError);
    EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(ProfileFile, ReadsOtherEncodingsAndLayouts)
{
    QString text = ReadUtf16(path);
    // Removes the CRLF line breaks and turns each tab into two spaces, so reading must not depend
    // on the template's layout.
    text.replace(QStringLiteral("\r\n"), QString()).replace(QLatin1Char('\t'), QStringLiteral("  "));
    SdbProfileSet fromTemplate{};
    // Values read from the untouched template are the reference for each re-encoded copy.
    ASSERT_TRUE(ReadTriggers(path, fromTemplate));
    ASSERT_TRUE(ReadAdvanced(path, fromTemplate));

    // UTF-16LE with its two byte-order-mark bytes removed, UTF-16BE, and UTF-8 with the
    // declaration changed to match.
    for (const QByteArray& bytes : {EncodeText(text, TextEncoding::Utf16LE).mid(2), EncodeText(text, TextEncoding::Utf16BE),
                                    EncodeText(QString(text).replace(QStringLiteral("Unicode"), QStringLiteral("UTF-8")),
                                               TextEncoding::Utf8)}) {
        WriteBytes(path, bytes);
        SdbProfileSet set{};
        ASSERT_TRUE(ReadTriggers(path, set));
        ASSERT_TRUE(ReadAdvanced(path, set));
        EXPECT_EQ(set, fromTemplate);
    }
}

TEST_F(ProfileFile, MissingFilesAndFoldersChangeNothing)
{
    TdbProfileContent content;
    // With no file recorded, saving reports success and writes nothing.
    EXPECT_TRUE(content.SaveProfileSet());  // nothing recorded, nothing written

    // A failed load leaves profilesFile empty.
    EXPECT_FALSE(content.LoadProfileSet(folder + QStringLiteral("missing/"), QStringLiteral("Set")));
    EXPECT_TRUE(content.profilesFile.isEmpty());

    // This change goes to the main profiles; the transfer set read below must still come out
    // empty.
    content.profiles[0].Mode = 3;
    // A missing transfer file still loads as success: its path is recorded, the set is empty, and
    // saving it creates no file.
    ASSERT_TRUE(content.LoadTransferSet(folder, QStringLiteral("Nothing")));
    EXPECT_EQ(content.transferFile, folder + QStringLiteral("Nothing.pof"));
    EXPECT_EQ(content.transferProfiles, SdbProfileSet{});
    EXPECT_TRUE(content.SaveTransferSet());
    EXPECT_FALSE(QFile::exists(content.transferFile));

    ASSERT_TRUE(content.LoadProfileSet(folder, QStringLiteral("Set")));
    QFile::remove(path);
    // Once the loaded file is gone, SaveProfileSet still reports success without recreating it,
    // while WriteTriggers and ReadTriggers report failure and leave their set alone.
    EXPECT_TRUE(content.SaveProfileSet());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(WriteTriggers(path, content.profiles));
    SdbProfileSet untouched{};
    EXPECT_FALSE(ReadTriggers(path, untouched));
    EXPECT_EQ(untouched, SdbProfileSet{});
}

// Files no real profile or macro file resembles are refused with a clear
// message before the DOM is built (the speed is the benchmark's business).
TEST(XmlLimits, HostileShapesAreRefusedWithAReason)
{
    // A depth of 100,000 levels and 2,000,000 empty elements are far beyond the 64-level and
    // 20,000-element limits named in the messages.
    const int levels = 100000;
    const struct {
        const char* label;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"deep", QByteArray("<Root>") + QByteArray("<a>").repeated(levels) + QByteArray("</a>").repeated(levels)
                     + QByteArray("</Root>"),
         "nest deeper than 64 levels"},
        {"wide", QByteArray("<Root>") + QByteArray("<a/>").repeated(2000000) + QByteArray("</Root>"),
         "more than 20000 elements"},
        {"doctype", QByteArray("<!DOCTYPE r [<!ENTITY a \"aaaa\">]><r>&a;</r>"), "document type declaration"},
        {"not xml", QByteArray("<Root><a></Root>"), "line 1"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.label));
        WriteBytes(path, c.bytes);
        // Each shape must throw FileFormatError with a message that starts with the path and
        // contains the reason; a file that loads adds a failure and the loop goes on.
        try {
            LoadXmlFile(path);
            ADD_FAILURE() << c.label << " was read";
        } catch (const FileFormatError& error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(c.message))) << error.message().toStdString();
            EXPECT_TRUE(error.message().startsWith(path)) << error.message().toStdString();
        }
    }
    // Beyond the size limit nothing is read at all (a sparse file).
    const QString huge = dir.filePath(QStringLiteral("huge.mac"));
    QFile file(huge);
    // Resizing past kMaxInputFileBytes gives a file of that size without writing its contents;
    // LoadMacro must refuse it for its size.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(kMaxInputFileBytes + 1));
    file.close();
    TdbProfileMacroContent macro;
    EXPECT_THROW(macro.LoadMacro(huge), FileFormatError);
}

// A character XML cannot carry is reported, and the file stays as it was,
// instead of being dropped from the file without a word.
TEST_F(ProfileFile, TextsXmlCannotCarryAreRefusedNotDropped)
{
    // A noncharacter, a lone surrogate and a control character, none of which XML 1.0 allows.
    for (const QString& bad : {QString(QChar(0xFFFE)), QString(QChar(0xD800)), QStringLiteral("\x01")}) {
        const QByteArray before = ReadBytes(path);
        SdbProfileSet set{};
        ASSERT_TRUE(ReadProfileFile(path, set));
        set[0].triggers[0].Text = QStringLiteral("A") + bad;
        EXPECT_FALSE(WriteProfileFile(path, set));
        // LastWriteError names the element path and the character, written as "U+" and its hex
        // code.
        EXPECT_TRUE(LastWriteError().contains(QLatin1String("DefaultScript/Trigger001/Text"))) << LastWriteError().toStdString();
        EXPECT_TRUE(LastWriteError().contains(FirstNonXmlCharacter(bad))) << LastWriteError().toStdString();
        // The refused write leaves the file's bytes unchanged.
        EXPECT_EQ(ReadBytes(path), before);

        SdbMacro content;
        content.Description = bad;
        QString reason;
        // Macro files are checked the same way: the reason names the Description field, and no
        // file is created.
        EXPECT_FALSE(CreateMacroFile(dir.filePath(QStringLiteral("m.mac")), content, &reason));
        EXPECT_TRUE(reason.contains(QLatin1String("Description"))) << reason.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("m.mac"))));
    }
    // Tab, CR, LF and a character outside the Basic Multilingual Plane are allowed, so nothing is
    // reported.
    EXPECT_EQ(FirstNonXmlCharacter(QStringLiteral("ok \t\r\n\U0001F600")), QString());
    EXPECT_EQ(FirstNonXmlCharacter(QString(QChar(0xFFFE))), QStringLiteral("U+FFFE"));
}

}  // namespace
