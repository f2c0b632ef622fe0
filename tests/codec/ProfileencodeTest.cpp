/*
 * Tests TProfileEncode, which turns a profile set, profile names and a script reader into a
 * DeviceImage. Each button slot gets two words chosen by simulator and object, and settings and
 * texts go into per-profile fields, with texts stored as 16-bit units. Macro scripts are compiled
 * and appended one after another from kMacroArea, each with a jump word in its slot and a record
 * in the far-address table, while nextMacroOffset counts where the next macro would start. The
 * helpers read hex bytes and texts back, and scripts() serves scripts from a map, so no files are
 * needed.
 */
#include <QHash>

#include <gtest/gtest.h>

#include "codec/CodecFixtures.h"
#include "device/MacroImage.h"
#include "macro/Db_profilemacrocontent.h"
#include "profile/MacroCompiler.h"
#include "settings/Errors.h"
#include "support/TestSupport.h"

namespace {

using namespace ImageLayout;

// Writes upper-case two-digit hex bytes joined by spaces, the form the expectations use.
std::string bytesAt(const DeviceImage& image, int offset, int count)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << QStringLiteral("%1").arg(image.byte(offset + i), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char(' ')).toStdString();
}

// Reads units until a zero word or kTextSlotUnits units, so a slot filled to its end is read
// without a terminator.
QString textAt(const DeviceImage& image, int offset)
{
    QString text;
    for (int i = 0; i < kTextSlotUnits && image.word(offset + 2 * i) != 0; ++i)
        text += QChar(char16_t(image.word(offset + 2 * i)));
    return text;
}

// A path not in the map gives an empty script, which the encoder writes as an empty macro.
MacroScriptReader scripts(const QHash<QString, QString>& byPath)
{
    return [byPath](const QString& path) { return byPath.value(path); };
}

SdbTriggerContent trigger(int simulator, int object, const QString& text = {}, const QString& path = {})
{
    SdbTriggerContent t;
    t.Simulator = simulator;
    t.Object = object;
    t.Text = text;
    t.MacroPath = path;
    return t;
}

TEST(Profileencode, DefaultSetGivesTheDocumentedImage)
{
    const TProfileEncode encoder = EncodeSet(DefaultProfileSet());
    const DeviceImage& image = encoder.image;

    EXPECT_EQ(HexWords(ImageWords(image, 0x000, 16)),
              "0000 FFFF 0407 0000 0104 0000 0020 0028 0030 0070 0000 0090 0080 FFFF FFFF 0200");
    EXPECT_EQ(HexWords(ImageWords(image, 0x020, 4)), "0020 4020 8020 C020");
    EXPECT_EQ(HexWords(ImageWords(image, 0x028, 4)), "0101 0101 0101 0101");
    for (int r = 0; r < kProfileCount; ++r) {
        EXPECT_EQ(bytesAt(image, DpiOffset(r, 0), 16), "08 08 00 00 10 10 00 00 20 20 00 00 52 52 00 00");
        EXPECT_EQ(bytesAt(image, LedOffset(r), 4), "A1 FF DA AA");
        EXPECT_EQ(HexWords(ImageWords(image, FixedPairOffset(r), 2)), "1224 1224");
        EXPECT_EQ(HexWords(ImageWords(image, ButtonSlotOffset(r, 0), 14)),
                  "1224 1224 1224 1224 1224 1224 1224 1224 1224 1224 1223 1224 1221 1224");
        const char* const texts[] = {"2 1", "3 1", "4 1", "5 1", "6 1", "12 5", "12 6"};
        for (int o = 0; o < kButtonCount; ++o)
            EXPECT_EQ(textAt(image, ButtonTextOffset(r, o)), QLatin1String(texts[o]));
        EXPECT_EQ(textAt(image, ProfileNameOffset(r)), QStringLiteral("Profile %1").arg(r));
    }
    EXPECT_EQ(encoder.nextMacroOffset, kMacroArea);
    // No macro is assigned, so the far-address table up to the profile names, and all of the macro
    // area, stay erased.
    EXPECT_EQ(image.bytes().mid(kFarAddressTable, kProfileNames - kFarAddressTable),
              QByteArray(kProfileNames - kFarAddressTable, char(0xFF)));
    EXPECT_EQ(image.bytes().mid(kMacroArea), QByteArray(kImageSize - kMacroArea, char(0xFF)));
}

TEST(Profileencode, ButtonWordsByFunction)
{
    struct Case {
        int button;
        SdbTriggerContent trigger;
        std::string words;
    };
    // Each case puts one trigger on profile 1. The same trigger can give different words on
    // different buttons, as simulator 3 on buttons 0 and 1 shows, and simulators or objects out of
    // range leave the erased FFFF pair.
    const Case cases[] = {
        {0, trigger(3, 1), "0302 0202"},
        {1, trigger(3, 1), "1224 1224"},
        {4, trigger(2, 1), "0301 0201"},
        {2, trigger(5, 1), "0310 0210"},
        {3, trigger(6, 1), "0308 0208"},
        {4, trigger(6, 1), "1224 1224"},
        {3, trigger(1, 1), "1200 1200"},
        {3, trigger(9, 4), "0CCD 08CD"},
        {3, trigger(9, 1), "0E23 0A23"},
        {3, trigger(9, 12), "0D94 0994"},
        {3, trigger(11, 0), "1208 1224"},
        {3, trigger(11, 4), "1213 1224"},
        {3, trigger(11, 7), "1210 1224"},
        {3, trigger(12, 1), "1218 1224"},
        {3, trigger(12, 8), "1220 1224"},
        {3, trigger(13, 1), "1214 1224"},
        {3, trigger(0, 0), "FFFF FFFF"},
        {3, trigger(14, 1), "FFFF FFFF"},
        {3, trigger(9, 13), "FFFF FFFF"},
        {3, trigger(11, 8), "FFFF FFFF"},
        {3, trigger(12, 0), "FFFF FFFF"},
        {3, trigger(7, 6), "FFFF FFFF"},
    };
    for (const Case& c : cases) {
        SdbProfileSet set = DefaultProfileSet();
        set[1].triggers[c.button] = c.trigger;
        const TProfileEncode encoder = EncodeSet(set);
        EXPECT_EQ(HexWords(ImageWords(encoder.image, ButtonSlotOffset(1, c.button), 2)), c.words)
            << "simulator " << c.trigger.Simulator << " object " << c.trigger.Object << " on button " << c.button;
    }
}

TEST(Profileencode, KeyboardAssignmentCompilesItsScriptAndJumps)
{
    SdbProfileSet set = DefaultProfileSet();
    set[0].triggers[5] = trigger(8, KeyboardObject(1, 6, 0, 0), QStringLiteral("Ctrl+C"));
    const TProfileEncode encoder = EncodeSet(set);

    EXPECT_EQ(HexWords(ImageWords(encoder.image, ButtonSlotOffset(0, 5), 2)), "E084 1224");
    EXPECT_EQ(HexWords(ImageWords(encoder.image, 0x128, 4)), "E400 E3E2 E200 FFFF");
    // The script compiles to six words, 12 bytes from 0x0A00, hence nextMacroOffset 0x0A0C.
    EXPECT_EQ(HexWords(ImageWords(encoder.image, 0x0A00, 6)), "0701 0106 180C 0006 0601 1202");
    EXPECT_EQ(encoder.nextMacroOffset, 0x0A0C);
    // The button text holds the object value followed by the shown text.
    EXPECT_EQ(textAt(encoder.image, ButtonTextOffset(0, 5)), QStringLiteral("Keyboard 1060000 Ctrl+C"));
}

TEST(Profileencode, EncoderScriptsForKeyboardAndRapidFire)
{
    struct Case {
        QStringList lines;
        QStringList expected;
    };
    // Modifier 1 gives key 224, and modifier 5 gives 224 and 226; keys go down in order, wait 12
    // and come up in reverse. For rapid fire, 12000002 gives two right-button presses, each step
    // followed by delay 12. 1260 is count 1 and key 260, which as 8 bits is 260 − 256 = 4. A count
    // of 0, and 4 with nothing above its key digits, both give no lines.
    const Case cases[] = {
        {KeyboardScript(KeyboardObject(1, 6, 0, 0)), {"keydown 224 1", "keydown 6 1", "delay 12", "keyup 6 1", "keyup 224 1"}},
        {KeyboardScript(KeyboardObject(5, 4, 5, 6)),
         {"keydown 224 1", "keydown 226 1", "keydown 4 1", "keydown 5 1", "keydown 6 1", "delay 12", "keyup 6 1",
          "keyup 5 1", "keyup 4 1", "keyup 226 1", "keyup 224 1"}},
        {KeyboardScript(KeyboardObject(2, 0, 0, 225)), {"keydown 225 1", "delay 12", "keyup 225 1"}},  // lone: digits ignored
        {KeyboardScript(KeyboardObject(0, 0, 0, 0)), {"delay 12"}},
        {RapidFireScript(12000002), {"rightdown 1", "delay 12", "rightup 1", "delay 12", "rightdown 1", "delay 12", "rightup 1", "delay 12"}},
        {RapidFireScript(13000001), {"middledown 1", "delay 12", "middleup 1", "delay 12"}},
        {RapidFireScript(14000001), {"button4down 1", "delay 12", "button4up 1", "delay 12"}},
        {RapidFireScript(15000001), {"button5down 1", "delay 12", "button5up 1", "delay 12"}},
        {RapidFireScript(1004), {"keydown 4 1", "delay 12", "keyup 4 1", "delay 12"}},
        {RapidFireScript(1260), {"keydown 4 1", "delay 12", "keyup 4 1", "delay 12"}},  // key 260 read as 8 bits
        {RapidFireScript(11000000), {}},
        {RapidFireScript(4), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.lines, c.expected) << c.expected.join(QLatin1String(" | ")).toStdString();
}

TEST(Profileencode, RapidFireWithCountZeroHoldsOnlyItsTerminator)
{
    SdbProfileSet set = DefaultProfileSet();
    set[0].triggers[0] = trigger(10, 11000000);
    const TProfileEncode encoder = EncodeSet(set);
    // Even an empty script gets its terminator 1202, so the macro takes 2 bytes and the next word
    // stays erased.
    EXPECT_EQ(HexWords(ImageWords(encoder.image, 0x0A00, 2)), "1202 FFFF");
    EXPECT_EQ(encoder.nextMacroOffset, 0x0A02);
}

TEST(Profileencode, MacrosFollowEachOtherWithTheirJumpsAndRecords)
{
    SdbProfileSet set = DefaultProfileSet();
    set[0].triggers[1] = trigger(7, 1, QStringLiteral("first"), QStringLiteral("/m/first.mac"));
    set[2].triggers[4] = trigger(7, 2, QStringLiteral("second"), QStringLiteral("/m/second.mac"));
    set[3].triggers[6] = trigger(7, 5, QStringLiteral("third"), QStringLiteral("/m/missing.mac"));
    // This fourth macro reuses first.mac with type 3, so it gets the same body with a loop ending.
    set[3].triggers[0] = trigger(7, 3, QStringLiteral("fourth"), QStringLiteral("/m/first.mac"));
    const TProfileEncode encoder = EncodeSet(
        set, DefaultNames(),
        scripts({{"/m/first.mac", "KeyDown 4 1 1\r\nDelay 12\r\nKeyUp 4 1 1\r\nDelay 12"},
                 {"/m/second.mac", "LeftDown 1 1\r\nDelayS 1.5\r\nLeftUp 1 1\r\nDelay 96"}}));
    const DeviceImage& image = encoder.image;

    // Press type: the jump in the press word, the record at byte 0 of the slot.
    EXPECT_EQ(HexWords(ImageWords(image, ButtonSlotOffset(0, 1), 2)), "E074 1224");
    EXPECT_EQ(HexWords(ImageWords(image, FarAddressSlotOffset(0, 1), 3)), "E400 E3E2 E200");
    // Each macro follows the one before: 5 words put the next at 0x0A0A, 6 words at 0x0A16, 6 more
    // at 0x0A22, and 1 word ends at 0x0A24. The record's last word follows the offset: E200, E20A,
    // E216, E222.
    EXPECT_EQ(HexWords(ImageWords(image, 0x0A00, 5)), "0104 180C 0004 180C 1202");
    // Release type on profile 2 button 4 (slot 0xD8): the record starts at byte 2.
    EXPECT_EQ(ButtonSlotOffset(2, 4), 0xD8);
    EXPECT_EQ(HexWords(ImageWords(image, 0xD8, 2)), "1224 E0B8");
    EXPECT_EQ(HexWords(ImageWords(image, FarAddressSlotOffset(2, 4), 4)), "FFFF E400 E3E2 E20A");
    // DelayS 1.5 compiles to the seconds word 1C01 and then 500 ms as 19F4 (0x1F4 = 500); Delay 96
    // compiles to 1860 (0x60 = 96).
    EXPECT_EQ(HexWords(ImageWords(image, 0x0A0A, 6)), "0301 1C01 19F4 0201 1860 1202");
    // Profile 3 button 0 comes before button 6; loop types end with 1203 1201.
    EXPECT_EQ(HexWords(ImageWords(image, ButtonSlotOffset(3, 0), 2)), "E0C4 1224");
    EXPECT_EQ(HexWords(ImageWords(image, FarAddressSlotOffset(3, 0), 3)), "E400 E3E2 E216");
    EXPECT_EQ(HexWords(ImageWords(image, 0x0A16, 6)), "0104 180C 0004 180C 1203 1201");
    // Hold type: the release word ends the macro; a missing file is an empty macro.
    EXPECT_EQ(HexWords(ImageWords(image, ButtonSlotOffset(3, 6), 2)), "E0DC 1202");
    EXPECT_EQ(HexWords(ImageWords(image, FarAddressSlotOffset(3, 6), 3)), "E400 E3E2 E222");
    EXPECT_EQ(HexWords(ImageWords(image, 0x0A22, 2)), "1202 FFFF");
    EXPECT_EQ(encoder.nextMacroOffset, 0x0A24);
    EXPECT_EQ(textAt(image, ButtonTextOffset(2, 4)), QStringLiteral("second"));
}

TEST(Profileencode, MalformedMacroNumberAbandonsTheBuildNamingTheButton)
{
    SdbProfileSet set = DefaultProfileSet();
    set[1].triggers[2] = trigger(7, 1, QStringLiteral("bad"), QStringLiteral("/m/bad.mac"));
    TProfileEncode encoder;
    try {
        encoder.BuildDeviceImage(set, DefaultNames(), scripts({{"/m/bad.mac", "keydown 4\r\ndelay 12.5"}}));
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        // triggers[2] on profile 1 is reported as "profile 1, button 3", so the message counts
        // buttons from 1 and profiles from 0.
        EXPECT_TRUE(error.message().contains(QLatin1String("profile 1, button 3"))) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QLatin1String("/m/bad.mac"))) << error.message().toStdString();
    }
}

TEST(Profileencode, LongTextsAreCutBeforeTheNextSlot)
{
    SdbProfileSet set = DefaultProfileSet();
    const QString longName = QString(40, QLatin1Char('n'));
    set[0].triggers[6] = trigger(7, 1, QString(40, QLatin1Char('m')));
    // A surrogate pair straddling the cut is left out whole.
    const QString pairAtCut = QString(30, QLatin1Char('x')) + QString::fromUcs4(U"\U0001F600") + QLatin1String("y");
    const TProfileEncode encoder =
        EncodeSet(set, {longName, pairAtCut, QStringLiteral("Profile 2"), QStringLiteral("Profile 3")});
    const DeviceImage& image = encoder.image;

    // The 40 units are cut to 31, with a zero terminator at unit 31, byte 62 of the slot.
    EXPECT_EQ(textAt(image, ProfileNameOffset(0)), QString(31, QLatin1Char('n')));
    EXPECT_EQ(image.word(ProfileNameOffset(0) + 62), 0x0000);
    // The surrogate pair would take units 30 and 31, so both are left out. The terminator lands at
    // unit 30, and unit 31 keeps its erased 0xFFFF.
    EXPECT_EQ(textAt(image, ProfileNameOffset(1)), QString(30, QLatin1Char('x')));
    EXPECT_EQ(image.word(ProfileNameOffset(1) + 62), 0xFFFF);
    EXPECT_EQ(textAt(image, ButtonTextOffset(0, 6)), QString(31, QLatin1Char('m')));
    // Cutting the long button text leaves the next slot's text intact.
    EXPECT_EQ(textAt(image, ButtonTextOffset(1, 0)), QStringLiteral("2 1"));
}

TEST(Profileencode, MacrosThatOverflowStopAtTheEndAndShowIt)
{
    // 35,582 key words and the terminator end at 0x11FFE, one more at 0x12000.
    const int fits = (kImageSize - kMacroArea) / 2 - 2;
    for (const int lines : {fits, fits + 1, fits + 500}) {
        SdbProfileSet set = DefaultProfileSet();
        set[0].triggers[0] = trigger(7, 1, QStringLiteral("big"), QStringLiteral("big"));
        const QString script = QStringLiteral("keydown 4\r\n").repeated(lines);
        const TProfileEncode encoder = EncodeSet(set, DefaultNames(), scripts({{"big", script}}));
        // Each "keydown 4" compiles to one word, plus one terminator, so the offset grows by 2 ×
        // (lines + 1) even past the image end, while the image keeps its size.
        EXPECT_EQ(encoder.nextMacroOffset, kMacroArea + 2 * (lines + 1));
        EXPECT_EQ(encoder.image.bytes().size(), kImageSize);
        EXPECT_EQ(ImageFitsDevice(encoder.nextMacroOffset), lines == fits) << lines;
        // With exactly fits lines the last image word is untouched. One more line puts the
        // terminator 1202 there, and with more lines the key word 0104 is the last one written
        // inside the image.
        const uint16_t last = lines == fits ? 0xFFFF : lines == fits + 1 ? 0x1202 : 0x0104;
        EXPECT_EQ(encoder.image.word(kImageSize - 2), last) << lines;
    }
}

TEST(Profileencode, HugeRapidFireCountsFinishAndOverflow)
{
    SdbProfileSet set = DefaultProfileSet();
    set[0].triggers[3] = trigger(10, 11999999);
    set[0].triggers[4] = trigger(10, 2147483647);
    const TProfileEncode encoder = EncodeSet(set);
    // Both huge counts must finish building; the offset only has to reach the limit, not match an
    // exact value.
    EXPECT_GE(encoder.nextMacroOffset, kMacroImageLimit);
}

TEST(Profileencode, OutOfRangeSettingsStayInsideTheirFields)
{
    SdbProfileSet set = DefaultProfileSet();
    set[0].ButtonResponseTime = 0;
    set[0].EnableDPI = 9;
    set[0].PollingRate = 12;
    set[0].AxisX[0] = 30000;
    set[0].AxisY[0] = -100;
    set[0].Mode = 6;
    set[0].Color = 8;
    set[0].LEDBrightness = 9;
    set[0].AngleSanpping = true;
    const TProfileEncode encoder = EncodeSet(set);
    // Out-of-range values stay inside their fields: a response time of 0 and a polling rate of 12
    // still give these words, X 30000 gives byte FF and Y −100 gives 00.
    EXPECT_EQ(HexWords(ImageWords(encoder.image, ResponseTimeOffset(0), 1)), "C001");
    EXPECT_EQ(HexWords(ImageWords(encoder.image, ReportRateOffset(0), 1)), "0101");
    EXPECT_EQ(bytesAt(encoder.image, DpiOffset(0, 0), 2), "FF 00");
    EXPECT_EQ(bytesAt(encoder.image, LedOffset(0), 4), "AB 52 00 A0");
}

TEST(Profileencode, BuildDeviceImageReadsTheApplication)
{
    AppSandbox sandbox;
    TApp& app = sandbox.start();
    const QString macroPath = app.macroDir + QStringLiteral("Fire.mac");
    SdbMacro macro;
    macro.RepeatType = 1;
    macro.Syntax = QStringLiteral("LeftDown 1 1\r\nDelay 12\r\nLeftUp 1 1\r\nDelay 12");
    ASSERT_TRUE(CreateMacroFile(macroPath, macro));
    app.profileContent.profiles[1].triggers[3] = trigger(7, 3, QStringLiteral("Fire"), macroPath);
    app.profileNames[2] = QStringLiteral("Shooter");

    TProfileEncode fromApp;
    // The build with no arguments reads profiles, names and macro files from the running
    // application, and must match the explicit build over the same data.
    fromApp.BuildDeviceImage();
    TProfileEncode explicitly;
    explicitly.BuildDeviceImage(app.profileContent.profiles, app.profileNames, ReadMacroScript);
    EXPECT_EQ(fromApp.image, explicitly.image);
    EXPECT_EQ(fromApp.nextMacroOffset, 0x0A00 + 2 * 6);
    // The file says RepeatType 1, but the words end in 1203 1201, the loop ending of type 3, so
    // the trigger's object, not the file, picks the ending.
    EXPECT_EQ(HexWords(ImageWords(fromApp.image, 0x0A00, 6)), "0301 180C 0201 180C 1203 1201");
    EXPECT_EQ(textAt(fromApp.image, ProfileNameOffset(2)), QStringLiteral("Shooter"));
}

}  // namespace
