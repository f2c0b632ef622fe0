/*
 * Checks how a device image is read back into profile settings, profile names and macro files.
 * Most tests encode the default profile set and change some words or bytes of the image. They then
 * decode it into a copy of a target set through the Readback fixture and compare against the
 * default set with the expected changes. The fixture keeps the last ReadbackResult and the names
 * it decoded into, and sends macro files to a temporary folder. The ReadbackApplication tests go
 * instead through a dump file and the application's own state and files, with a fresh sandbox for
 * each run.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "codec/CodecFixtures.h"
#include "device/ConfigurationReadback.h"
#include "device/MacroDump.h"
#include "device/MacroImage.h"
#include "macro/Db_profilemacrocontent.h"
#include "profile/MacroCompiler.h"
#include "settings/Getinifile.h"
#include "settings/XmlFile.h"
#include "support/TestSupport.h"

namespace {

using namespace ImageLayout;

// Returns each text unchanged, so display texts stay in English.
QString english(const QString& text)
{
    return text;
}

// Decodes `image` into a copy of `target` with the default names; macro
// files go to a temporary folder.
class Readback : public ::testing::Test {
protected:
    // The target arrives by value and comes back changed; names and result are overwritten on each
    // call.
    SdbProfileSet decode(const DeviceImage& image, SdbProfileSet target = DefaultProfileSet())
    {
        result = DecodeImageIntoProfiles(image, target, names, macroDir(), english);
        return target;
    }
    // Ends in a slash because file names are appended to it directly, as the expected path
    // macroDir() + "Combo.mac" shows.
    QString macroDir() const { return dir.path() + QLatin1Char('/'); }
    // Hidden is included, so a file name that begins with a dot still counts.
    QStringList macroFiles() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    ProfileNames names = DefaultNames();
    ReadbackResult result;
};

// Fills the text slot of button b in profile p. The text's units come first, then a 0, then 0xFFFF
// up to the end of the slot. A text as long as the slot gets no 0 at all. Offsets step by 2 bytes
// per unit.
DeviceImage imageWithButtonText(int p, int b, const QString& text)
{
    DeviceImage image = EncodeSet(DefaultProfileSet()).image;
    const int offset = ButtonTextOffset(p, b);
    for (int i = 0; i < kTextSlotUnits; ++i)
        image.setWord(offset + 2 * i, i < text.size() ? text[i].unicode() : (i == text.size() ? 0 : 0xFFFF));
    return image;
}

TEST_F(Readback, FactoryContentsGiveTheDefaultsAndNoMacroFile)
{
    // Every field and name starts out different from the defaults, so the test only passes if the
    // decode overwrites each of them from the image.
    SdbProfileSet changed = DefaultProfileSet();
    for (SdbProfile& profile : changed) {
        profile.PollingRate = 2;
        profile.Color = 4;
        profile.LEDBrightness = 1;
        profile.Mode = 3;
        profile.AngleSanpping = true;
        profile.ButtonResponseTime = 1;
        profile.AxisX = {100, 200, 300, 400};
        for (SdbTriggerContent& trigger : profile.triggers)
            trigger = {SimulatorCode::Disabled, 1, {}, {}, QStringLiteral("x"), {}};
    }
    names = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    const SdbProfileSet decoded = decode(EncodeSet(DefaultProfileSet()).image, changed);
    EXPECT_EQ(decoded, DefaultProfileSet());
    EXPECT_EQ(names, DefaultNames());
    // Each name slot in the factory image is read.
    EXPECT_EQ(result.nameRead, (std::array<bool, kProfileCount>{true, true, true, true}));
    EXPECT_TRUE(macroFiles().isEmpty());
    EXPECT_TRUE(result.macroFilesWritten.isEmpty());
}

TEST_F(Readback, SettingsOutsideTheirTablesKeepTheirValues)
{
    // Each case writes raw bytes into profile 1 of a default image. Its expect lambda applies the
    // single change the decode should make to the defaults; an empty lambda means the bytes fall
    // outside the table and the default stays.
    struct Case {
        int offset;
        std::vector<uint8_t> bytes;
        std::function<void(SdbProfile&)> expect;  // applied to the default profile 1
    };
    const Case cases[] = {
        {ReportRateOffset(1), {0x0A, 0x0A}, [](SdbProfile& p) { p.PollingRate = 0; }},
        {ReportRateOffset(1), {0x10, 0x10}, [](SdbProfile&) {}},
        {ReportRateOffset(1), {0x01, 0x02}, [](SdbProfile&) {}},
        {ResponseTimeOffset(1), {0x60, 0xC0}, [](SdbProfile& p) { p.ButtonResponseTime = 9; }},
        {ResponseTimeOffset(1), {0x03, 0x00}, [](SdbProfile&) {}},
        {LedOffset(1), {0xA1, 0xFF, 0xDA, 0xAA}, [](SdbProfile&) {}},
        {LedOffset(1), {0xA9, 0xFF, 0xDA, 0xAA}, [](SdbProfile& p) { p.AngleSanpping = true; }},
        {LedOffset(1), {0x42, 0x52, 0x00, 0xA0}, [](SdbProfile& p) { p.LEDBrightness = 2; p.Mode = 2; p.Color = 6; }},
        {LedOffset(1), {0xB4, 0x12, 0x34, 0x56}, [](SdbProfile&) {}},
        {LedOffset(1), {0xC7, 0x00, 0x00, 0xFF}, [](SdbProfile& p) { p.Color = 4; }},
        {DpiOffset(1, 2), {0x05, 0x52}, [](SdbProfile& p) { p.AxisX[2] = 500; p.AxisY[2] = 8200; }},
    };
    for (const Case& c : cases) {
        DeviceImage image = EncodeSet(DefaultProfileSet()).image;
        for (size_t i = 0; i < c.bytes.size(); ++i)
            image.setByte(c.offset + int(i), c.bytes[i]);
        SdbProfileSet expected = DefaultProfileSet();
        c.expect(expected[1]);
        // std::hex prints the offset and first byte of a failing case in hexadecimal.
        EXPECT_EQ(decode(image), expected) << std::hex << "offset " << c.offset << " byte " << int(c.bytes[0]);
    }
}

TEST_F(Readback, ButtonTextsByRule)
{
    struct Case {
        QString text;
        int simulator;
        int object;
        QString display;
    };
    const Case cases[] = {
        {"1 1", 1, 1, "Disable"},
        {"2 1", 2, 1, "Left click"},
        {"6 1", 6, 1, "IE forward"},
        {"Keyboard 1060000 Ctrl+C", 8, 1060000, "Ctrl+C"},
        {"Keyboard 2000004 Shift A", 8, 2000004, "Shift"},  // only the third field
        // A label cut off by the full slot is completed from the number...
        {"Keyboard 3410000 Ctrl+Shift+<ES", 8, 3410000, "Ctrl+Shift+<ESC>"},
        // ...but not one that names something else.
        {"Keyboard 3410000 Ctrl+Alt+<Page", 8, 3410000, "Ctrl+Alt+<Page"},
        {"9 4", 9, 4, "Play/Pause"},
        {"9 12", 9, 12, "My Computer"},
        {"10 11000003", 10, 11000003, "Rapid fire Left click"},
        {"10 12000003", 10, 12000003, "Rapid fire Right click"},
        {"10 13000003", 10, 13000003, "Rapid fire wheel click"},
        {"10 14000003", 10, 14000003, "Rapid fire IE backward"},
        {"10 15000003", 10, 15000003, "Rapid fire IE forward"},
        {"11 0", 11, 0, "Profile 0"},
        {"11 5", 11, 5, "previous profile"},
        {"12 1", 12, 1, "DPI level 1"},
        {"12 8", 12, 8, "DPI cycle [-]"},
        {"13 1", 13, 1, "Sensor on/off"},
    };
    for (const Case& c : cases) {
        // Each text is put on button 2 of profile 3 and read back from there.
        const SdbTriggerContent trigger = decode(imageWithButtonText(3, 2, c.text))[3].triggers[2];
        EXPECT_EQ(trigger.Simulator, c.simulator) << c.text.toStdString();
        EXPECT_EQ(trigger.Object, c.object) << c.text.toStdString();
        EXPECT_EQ(trigger.Text, c.display) << c.text.toStdString();
        // Texts that match a rule never become macros.
        EXPECT_TRUE(trigger.MacroName.isEmpty() && trigger.MacroPath.isEmpty()) << c.text.toStdString();
    }
}

TEST_F(Readback, TextsWithoutANumberKeepTheButton)
{
    // A missing or non-numeric number leaves the whole trigger at its default.
    for (const char* text : {"Keyboard x Ctrl", "Keyboard", "10 many"}) {
        const SdbProfileSet decoded = decode(imageWithButtonText(0, 0, QLatin1String(text)));
        EXPECT_EQ(decoded[0].triggers[0], DefaultProfileSet()[0].triggers[0]) << text;
    }
}

TEST_F(Readback, KeyboardRapidFireNamesItsKey)
{
    SdbProfileSet set = DefaultProfileSet();
    // The given text does not survive the round trip: the display text is built from the object
    // number, here 3004, as "Rapid fire A".
    set[2].triggers[3] = {SimulatorCode::RapidFire, 3004, {}, {}, QStringLiteral("ignored"), {}};
    const SdbTriggerContent trigger = decode(EncodeSet(set).image)[2].triggers[3];
    EXPECT_EQ(trigger.Simulator, SimulatorCode::RapidFire);
    EXPECT_EQ(trigger.Object, 3004);
    EXPECT_EQ(trigger.Text, QStringLiteral("Rapid fire A"));
    EXPECT_TRUE(macroFiles().isEmpty());
}

TEST_F(Readback, TranslatesDisplayTexts)
{
    TLanguageManagement texts;
    texts.LoadLanguageTexts();
    SdbProfileSet target = DefaultProfileSet();
    // The translator receives each display text; both the rapid-fire button and the untouched
    // button 0 come back in German.
    DecodeImageIntoProfiles(imageWithButtonText(0, 4, QStringLiteral("10 12000001")), target, names, macroDir(),
                            [&](const QString& text) { return texts.Translate(QStringLiteral("German"), text); });
    EXPECT_EQ(target[0].triggers[4].Text, texts.Translate(QStringLiteral("German"), QStringLiteral("Rapid fire")) + u' '
                                              + texts.Translate(QStringLiteral("German"), QStringLiteral("Right click")));
    EXPECT_EQ(target[0].triggers[0].Text,
              texts.Translate(QStringLiteral("German"), QStringLiteral("Left click")));
    // Proves that the translation took effect rather than returning the English text.
    EXPECT_NE(target[0].triggers[0].Text, QStringLiteral("Left click"));
}

TEST_F(Readback, MacroButtonsGetAMacroFile)
{
    SdbProfileSet set = DefaultProfileSet();
    // The reader below returns the same script for any path.
    set[1].triggers[6] = {SimulatorCode::Macro, RepeatType::ReleaseLoop, QStringLiteral("Combo"),
                          QStringLiteral("/src/Combo.mac"), QStringLiteral("Combo"), {}};
    const QString script = QStringLiteral("KeyDown 4 1 1\r\nDelay 12\r\nKeyUp 4 1 1\r\nDelay 12");
    // A file already in place under the same name must be replaced.
    WriteUtf16(macroDir() + QStringLiteral("Combo.mac"), QStringLiteral("old content"));
    const SdbProfileSet decoded = decode(EncodeSet(set, DefaultNames(), [&](const QString&) { return script; }).image);

    const SdbTriggerContent& trigger = decoded[1].triggers[6];
    EXPECT_EQ(trigger.Simulator, SimulatorCode::Macro);
    EXPECT_EQ(trigger.Object, RepeatType::ReleaseLoop);
    EXPECT_EQ(trigger.Text, QStringLiteral("Combo"));
    EXPECT_EQ(trigger.MacroName, QStringLiteral("Combo"));
    EXPECT_EQ(trigger.MacroPath, macroDir() + QStringLiteral("Combo.mac"));
    EXPECT_EQ(result.macroFilesWritten, QStringList{trigger.MacroPath});

    TdbProfileMacroContent file;
    ASSERT_TRUE(file.LoadMacro(trigger.MacroPath));  // the old file was replaced
    EXPECT_EQ(file.macro.RepeatType, RepeatType::ReleaseLoop);
    // The third number of KeyDown and KeyUp is dropped in the written text, yet it compiles to the
    // same words as the original script.
    EXPECT_EQ(file.macro.Syntax, QStringLiteral("KeyDown 4 1\r\nDelay 12\r\nKeyUp 4 1\r\nDelay 12"));
    EXPECT_EQ(CompileMacroTextWords(file.macro.Syntax, file.macro.RepeatType),
              CompileMacroTextWords(script, RepeatType::ReleaseLoop));
}

TEST_F(Readback, MacroNameWithoutJumpWritesNothing)
{
    // A text that matches no rule is taken as a macro name with Object 0; this image carries no
    // macro content for it, so no file is written.
    const SdbTriggerContent trigger = decode(imageWithButtonText(0, 3, QStringLiteral("Lost macro")))[0].triggers[3];
    EXPECT_EQ(trigger.Simulator, SimulatorCode::Macro);
    EXPECT_EQ(trigger.Object, 0);
    EXPECT_EQ(trigger.MacroName, QStringLiteral("Lost macro"));
    EXPECT_TRUE(macroFiles().isEmpty());
}

TEST_F(Readback, UnsafeMacroNamesStayInsideTheMacroFolder)
{
    struct Case {
        QString text;
        QString name;
    };
    const Case cases[] = {
        {"../../evil", "_._evil"},
        {"..", "Macro"},
        {"C:\\Windows\\x", "C__Windows_x"},
        {"a/b", "a_b"},
        {"  ", "Macro"},
        {"", "Macro"},
        {".hidden.", "hidden"},
        {"what?*<>|\"", "what______"},
        {"tab\there", "tabhere"},  // control characters go before the text is a name
        {"Fine name", "Fine name"},
        {"con", "_con"},
        {"LPT1.x", "_LPT1.x"},
        {"Console", "Console"},
        {"DefaultMacro", "_DefaultMacro"},
    };
    for (const Case& c : cases) {
        // The name is checked directly, then again through a full encode and decode, where it must
        // become the text, the name and the file written.
        EXPECT_EQ(SafeMacroFileName(c.text), c.name) << c.text.toStdString();
        SdbProfileSet set = DefaultProfileSet();
        set[0].triggers[2] = {SimulatorCode::Macro, 1, c.text, QStringLiteral("m"), c.text, {}};
        const SdbTriggerContent trigger =
            decode(EncodeSet(set, DefaultNames(), [](const QString&) { return QStringLiteral("leftdown"); }).image)[0]
                .triggers[2];
        EXPECT_EQ(trigger.Text, c.name);
        EXPECT_EQ(trigger.MacroName, c.name);
        EXPECT_EQ(trigger.MacroPath, macroDir() + c.name + QStringLiteral(".mac"));
        EXPECT_TRUE(QFileInfo::exists(trigger.MacroPath)) << c.text.toStdString();
    }
    // ".." and the blank names share "Macro".
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 12);
    // Nothing may land above the macro folder.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/../evil.mac")));
}

TEST_F(Readback, UnwritableMacroFileIsReported)
{
    SdbProfileSet set = DefaultProfileSet();
    set[0].triggers[2] = {SimulatorCode::Macro, 1, QStringLiteral("m"), QStringLiteral("m"), QStringLiteral("m"), {}};
    const DeviceImage image = EncodeSet(set).image;
    SdbProfileSet target = DefaultProfileSet();
    // The folder does not exist, so the write fails and the path is listed as failed, while the
    // button is still decoded as a macro.
    const ReadbackResult unwritable = DecodeImageIntoProfiles(image, target, names, dir.path() + QStringLiteral("/missing/"), english);
    EXPECT_EQ(unwritable.macroFilesFailed, QStringList{dir.path() + QStringLiteral("/missing/m.mac")});
    EXPECT_EQ(target[0].triggers[2].Simulator, SimulatorCode::Macro);
}

TEST_F(Readback, NamesAreReadUpTo32UnitsAndAbsentNamesStay)
{
    DeviceImage image = EncodeSet(DefaultProfileSet()).image;
    // Name 0 fills all 32 units with no terminator and is read in full.
    for (int i = 0; i < kTextSlotUnits; ++i)
        image.setWord(ProfileNameOffset(0) + 2 * i, 'a' + i % 26);
    image.setWord(ProfileNameOffset(2), 0xFFFF);
    // Unit 1 of "Profile 3" is dropped, which leaves "Pofile 3". Name 2 starts with 0xFFFF, so it
    // is absent and keeps "y", and its nameRead is false.
    image.setWord(ProfileNameOffset(3) + 2, 0xFFFF);  // dropped inside a text
    names = {QStringLiteral("w"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    decode(image);
    EXPECT_EQ(names[0], QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdef"));
    EXPECT_EQ(names[1], QStringLiteral("Profile 1"));
    EXPECT_EQ(names[2], QStringLiteral("y"));
    EXPECT_EQ(names[3], QStringLiteral("Pofile 3"));
    EXPECT_EQ(result.nameRead, (std::array<bool, kProfileCount>{true, true, false, true}));
}

TEST(ReadbackApplication, DecodesTheDumpIntoTheApplication)
{
    AppSandbox sandbox;
    TApp& app = sandbox.start();
    SdbProfileSet mouse = DefaultProfileSet();
    mouse[2].PollingRate = 4;
    mouse[3].triggers[1] = {SimulatorCode::Macro, RepeatType::PressOnce, {}, QStringLiteral("m"), QStringLiteral("Reload"), {}};
    TProfileEncode encoder = EncodeSet(mouse, {QStringLiteral("Work"), QStringLiteral("Game"), QStringLiteral("Art"), QStringLiteral("Spare")},
                                       [](const QString&) { return QStringLiteral("keydown 21\r\nkeyup 21"); });
    ASSERT_TRUE(WriteDumpFile(DumpFilePath(), *PackDeviceImage(encoder)));

    QStringList shown;
    int reloads = 0;
    // The name callback is called once per profile, with its index; the reload callback is called
    // once in all.
    DecodeDumpIntoProfiles({[&](int k, const QString& name) { shown << QStringLiteral("%1:%2").arg(k).arg(name); },
                            [&] { ++reloads; }});

    EXPECT_EQ(shown, QStringList({"0:Work", "1:Game", "2:Art", "3:Spare"}));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(app.profileNames[1], QStringLiteral("Game"));
    // The new names are written to the language index as well as to the application.
    EXPECT_EQ(ReadIndexValue(app.language, QStringLiteral("ProfileName3"), {}), QStringLiteral("Spare"));
    EXPECT_EQ(app.profileContent.profiles[2].PollingRate, 4);
    EXPECT_EQ(app.profileContent.profiles[3].triggers[1].MacroPath, app.macroDir + QStringLiteral("Reload.mac"));
    EXPECT_TRUE(QFileInfo::exists(app.macroDir + QStringLiteral("Reload.mac")));

    SdbProfileSet saved{};
    ASSERT_TRUE(ReadTriggers(app.profileContent.profilesFile, saved));
    ASSERT_TRUE(ReadAdvanced(app.profileContent.profilesFile, saved));
    // The saved profile file holds the same set as memory.
    EXPECT_EQ(saved, app.profileContent.profiles);
}

// Texts read from the mouse that no file can carry as they are. Each is a
// macro button's text and profile 1's name; the files written must agree
// with each other and read back.
TEST(ReadbackApplication, TextsFilesCannotCarryKeepFilesConsistent)
{
    struct Case {
        const char* label;
        QString text;
    };
    const Case cases[] = {
        {"U+FFFE", QString(QChar(0xFFFE)) + QStringLiteral("Aim")},
        {"lone surrogate", QStringLiteral("Aim") + QChar(0xD800)},
        {"U+0001", QStringLiteral("A\x01im")},
        {"CR LF", QStringLiteral("Aim\r\nProfileName0=Injected\r\n[Other]\r\nX=1")},
        {"slash", QStringLiteral("a/b")},
        {"dots", QStringLiteral("..")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new sandbox for each case, so the single-file check below sees only this case's macro.
        AppSandbox sandbox;
        TApp& app = sandbox.start();
        const QString index = app.dataDir + QStringLiteral("ProfileData.ini");
        // Sections are counted before the decode; the "CR LF" case would add one if its text
        // reached the index unchanged.
        const qsizetype sections = ReadUtf16(index).count(QStringLiteral("\r\n["));
        SdbProfileSet mouse = DefaultProfileSet();
        mouse[0].triggers[2] = {SimulatorCode::Macro, RepeatType::PressOnce, {}, QStringLiteral("m"), c.text, {}};
        const TProfileEncode encoder = EncodeSet(mouse, {QStringLiteral("Work"), c.text, QStringLiteral("Art"), QStringLiteral("Zzz")},
                                                 [](const QString&) { return QStringLiteral("leftdown\r\nleftup"); });
        ASSERT_TRUE(WriteDumpFile(DumpFilePath(), *PackDeviceImage(encoder)));

        const ReadbackResult result = DecodeDumpIntoProfiles();
        EXPECT_TRUE(result.profileSetSaved) << result.saveError.toStdString();

        const SdbTriggerContent& trigger = app.profileContent.profiles[0].triggers[2];
        ASSERT_EQ(result.macroFilesWritten, QStringList{trigger.MacroPath});
        EXPECT_EQ(QDir(app.macroDir).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QFileInfo(trigger.MacroPath).fileName()});
        // The file name on disk and the stored macro name agree.
        EXPECT_EQ(trigger.MacroPath, app.macroDir + trigger.MacroName + QStringLiteral(".mac"));
        TdbProfileMacroContent macro;
        EXPECT_TRUE(macro.LoadMacro(trigger.MacroPath));

        SdbProfileSet saved{};
        ASSERT_TRUE(ReadProfileFile(app.profileContent.profilesFile, saved));
        EXPECT_EQ(saved, app.profileContent.profiles);

        EXPECT_EQ(ReadUtf16(index).count(QStringLiteral("\r\n[")), sections);
        EXPECT_FALSE(ReadUtf16(index).contains(QStringLiteral("[Other]")));
        // The line injected in the "CR LF" case does not override ProfileName0.
        EXPECT_EQ(ReadIndexValue(app.language, QStringLiteral("ProfileName0"), {}), QStringLiteral("Work"));
        EXPECT_EQ(ReadIndexValue(app.language, QStringLiteral("ProfileName1"), {}), app.profileNames[1]);
        EXPECT_EQ(ReadIndexValue(app.language, QStringLiteral("ProfileName2"), {}), QStringLiteral("Art"));
        // The stored name keeps no character that XML cannot carry.
        EXPECT_EQ(FirstNonXmlCharacter(app.profileNames[1]), QString());
        EXPECT_FALSE(app.profileNames[1].contains(QLatin1Char('\n')));
    }
}

TEST(ReadbackApplication, MissingDumpChangesNothing)
{
    AppSandbox sandbox;
    TApp& app = sandbox.start();
    const SdbProfileSet before = app.profileContent.profiles;
    bool called = false;
    // With no dump file written, neither callback runs and the profiles stay as they were.
    DecodeDumpIntoProfiles({[&](int, const QString&) { called = true; }, [&] { called = true; }});
    EXPECT_FALSE(called);
    EXPECT_EQ(app.profileContent.profiles, before);
}

}  // namespace
