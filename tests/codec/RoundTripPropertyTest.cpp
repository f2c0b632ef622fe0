// Property tests over random profile sets and macros with a fixed seed: what
// the encoder writes, the dump carries and the read-back decodes must give
// back every decoded field, and a decoded macro must compile to the words it
// was decoded from. Macros are generated without the words the decoder drops
// or merges on purpose (DPI clicks, back-to-back delays read as one delay
// that compiles to other words, macros without any action); those have
// tests of their own beside the decoder.
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "codec/CodecFixtures.h"
#include "device/ConfigurationReadback.h"
#include "device/MacroDump.h"
#include "device/MacroImage.h"
#include "macro/Db_profilemacrocontent.h"
#include "profile/MacroCompiler.h"
#include "profile/MacroDecoder.h"
#include "profile/Mousekeyboardtable.h"

namespace {

using namespace ImageLayout;

// A fixed seed keeps every generated set and script the same from run to run, so a failure can be
// replayed.
constexpr quint32 kSeed = 20240611;

// All helpers draw from one seeded generator, so the order of calls decides what each later call
// returns.
class Generator {
public:
    explicit Generator(quint32 seed) : random_(seed) {}

    // bounded(n) returns 0 to n − 1, so the + 1 makes last inclusive: between(1, 100) has 100
    // outcomes.
    int between(int first, int last) { return first + int(random_.bounded(quint32(last - first + 1))); }
    bool chance(int percent) { return between(1, 100) <= percent; }
    template <typename T>
    const T& pick(std::initializer_list<T> items) { return items.begin()[between(0, int(items.size()) - 1)]; }

    // Cases 9 to 11 fall to the default, so a plain Delay is three times as likely as any other
    // single kind; case 7 adds stray lines, one of them empty.
    QString scriptLine()
    {
        switch (between(0, 11)) {
        case 0: return QStringLiteral("KeyDown %1 %2 1").arg(between(0, 255)).arg(between(1, 9));
        case 1: return QStringLiteral("KeyUp %1 %2 1").arg(between(0, 255)).arg(between(1, 9));
        case 2: return QStringLiteral("KeyDown %1 1 1").arg(between(224, 231));
        case 3: return pick({"WheelUp 1 1", "WheelDown 1 1", "LeftDown 1 1", "LeftUp 1 1", "RightDown 2 1",
                             "RightUp 2 1", "MiddleDown 1 1", "MiddleUp 1 1", "Button4down 1 1", "Button4Up 1 1",
                             "Button5Down 1 1", "Button5Up 1 1"});
        case 4: return QStringLiteral("MouseClick %1 1 1").arg(between(102, 106));
        case 5: return QStringLiteral("ComplexKey %1 1 1").arg(between(109, 125));
        case 6: return QStringLiteral("SetDelay 256 1");
        case 7: return pick({"Jump 3", "", "setdelay 256 2"});
        case 8: return QStringLiteral("DelayS %1").arg(secondsText(delay()));
        default: return QStringLiteral("Delay %1").arg(delay());
        }
    }

    // Pairs of action and delay lines, as the editor writes them, with some
    // stray lines; at least one action.
    QStringList script()
    {
        // Attempts that fail compilesCleanly are dropped and drawn again. The retries also use up
        // random numbers, which stays repeatable under the fixed seed.
        for (;;) {
            QStringList lines;
            const int steps = between(1, 12);
            for (int i = 0; i < steps; ++i) {
                lines << scriptLine();
                // When the drawn line is itself a delay, this added line makes back-to-back
                // delays, which compilesCleanly must then judge.
                if (chance(70))
                    lines << QStringLiteral("Delay %1").arg(delay());
            }
            if (compilesCleanly(lines))
                return lines;
        }
    }

    QString text(int maxUnits)
    {
        // Every character here is a single UTF-16 unit, so a text of length n takes n units and
        // stays within maxUnits.
        static const QString kAlphabet = QStringLiteral("abcXYZ 019_-+[]äöüßПрофильイベント設定檔");
        QString text;
        const int length = between(0, maxUnits);
        for (int i = 0; i < length; ++i)
            text += kAlphabet[between(0, int(kAlphabet.size()) - 1)];
        return text;
    }

    QRandomGenerator& random() { return random_; }

private:
    // Mixes small, second-sized and minute-sized values with a wide span up to 40,000,000 ms.
    // 30,660,000 is 0x1FF minutes × 60,000, the most one minutes word holds by the masks below,
    // and 30,720,000 is one minute more.
    int delay()
    {
        switch (between(0, 5)) {
        case 0: return between(0, 999);
        case 1: return between(1000, 59999);
        case 2: return between(60000, 600000);
        case 3: return between(0, 40000000);
        default: return pick({0, 12, 40, 96, 1000, 1500, 60000, 30660000, 30720000});
        }
    }

    static QString secondsText(int milliseconds)
    {
        // 1500 gives "1.500", 1000 gives "1" and 60005 gives "60.005": the fraction always has
        // three digits and is left out when zero.
        QString text = QString::number(milliseconds / 1000);
        if (milliseconds % 1000)
            text += QStringLiteral(".%1").arg(milliseconds % 1000, 3, 10, QLatin1Char('0'));
        return text;
    }

    // At least one action word, and no delay words that the decoder would
    // read as one delay which compiles to other words: back-to-back delays
    // such as minutes then milliseconds (the milliseconds are dropped), or
    // a zero word (seconds 0 after minutes, milliseconds 0 after seconds).
    static bool compilesCleanly(const QStringList& lines)
    {
        // The check runs on the words the lines compile to, not on the text.
        const std::vector<uint16_t> words = CompileMacroWords(lines, 0);
        // Sorts a word by its high bits: 0 for minutes, 1 for seconds, 2 for milliseconds, and −1
        // for any other word or an index past the end. 0x1E01 is 0, 0x1C01 is 1, and 0x19F4 is 2,
        // since its 0x1C00 bits read only 0x1800.
        const auto kind = [&](size_t i) -> int {
            if (i >= words.size() || (words[i] & 0x1800) != 0x1800)
                return -1;
            return (words[i] & 0x1E00) == 0x1E00 ? 0 : (words[i] & 0x1C00) == 0x1C00 ? 1 : 2;
        };
        bool action = false;
        for (size_t i = 0; i < words.size();) {
            if (kind(i) < 0) {
                action = true;
                ++i;
                continue;
            }
            // A delay run starts here. Its value adds each word's masked count times its unit, so
            // 1C01 19F4 is 1 × 1000 + 0x1F4 = 1500 ms.
            std::vector<uint16_t> sequence{words[i]};
            int64_t total = 0;
            const int64_t unit[] = {60000, 1000, 1};
            const int mask[] = {0x1FF, 0x1FF, 0x3FF};
            total += (words[i] & mask[kind(i)]) * unit[kind(i)];
            size_t j = i + 1;
            // A run goes on while the kind rises from minutes to seconds to milliseconds; a word
            // of the same or an earlier kind starts a new run.
            for (; kind(j) > kind(j - 1); ++j) {
                sequence.push_back(words[j]);
                total += (words[j] & mask[kind(j)]) * unit[kind(j)];
            }
            std::vector<uint16_t> again;
            AppendDelayWords(again, total);
            // The decoder reads a run as one total, so the run is kept only when that total
            // compiles back to the same words. 1E01 1805 sums to 60,005 ms but loses its
            // milliseconds again, and 1E02 1C00 compiles back without the zero word.
            if (again != sequence)
                return false;
            i = j;
        }
        // A script with no action word is rejected too.
        return action;
    }

    QRandomGenerator random_;
};

// One random configuration; scripts holds what the encoder's reader returns for each macro path.
struct RandomSetup {
    SdbProfileSet profiles{};
    ProfileNames names;
    QHash<QString, QString> scripts;  // by macro path
};

SdbTriggerContent randomTrigger(Generator& g, int r, int o)
{
    static const char* const kNative[] = {"Disable", "Left click", "Right click", "Mouse wheel click", "IE backward",
                                          "IE forward"};
    static const char* const kMultimedia[] = {"Web browser", "E-Mail", "Media player", "Play/Pause", "Stop",
                                              "Next Track", "Prev Track", "Volume up", "Volume down", "Mute",
                                              "Calculator", "My Computer"};
    static const char* const kProfiles[] = {"Profile 0", "Profile 1", "Profile 2", "Profile 3", "Next profile",
                                            "previous profile", "Profile cycle [+]", "Profile cycle [-]"};
    static const char* const kDpi[] = {"DPI level 1", "DPI level 2", "DPI level 3", "DPI level 4", "DPI [+]",
                                       "DPI [-]", "DPI cycle [+]", "DPI cycle [-]"};
    static const char* const kMouseRapid[] = {"Left click", "Right click", "wheel click", "IE forward", "IE backward"};

    SdbTriggerContent t;
    // Draws a simulator from 1 to 13; any value not matched by a case below gets the default
    // sensor text.
    t.Simulator = g.between(1, 13);
    switch (t.Simulator) {
    case 1: case 2: case 3: case 4: case 5: case 6:
        t.Object = 1;
        t.Text = QLatin1String(kNative[t.Simulator - 1]);
        break;
    case SimulatorCode::Macro:
        t.Object = g.between(1, 5);
        // The name joins the profile, the button and random text with slashes removed.
        // SafeMacroFileName then sets both Text and MacroName, and MacroName is the name the first
        // test expects for the written macro file.
        t.Text = t.MacroName = QStringLiteral("Macro %1%2 %3").arg(r).arg(o).arg(g.text(6).remove(u'/'));
        t.MacroName = t.Text = SafeMacroFileName(t.Text);
        t.MacroPath = QStringLiteral("/source/") + t.MacroName + QStringLiteral(".mac");
        break;
    case SimulatorCode::Keyboard: {
        const int modifiers = g.between(0, 15);
        // In 15% of cases only a lone key from 224 to 231 is set, with both other keys 0.
        if (g.chance(15)) {
            t.Object = KeyboardObject(modifiers, 0, 0, g.between(224, 231));
            t.Text = KeyComboText(modifiers << 4, 0, 0, 0, 4);
        } else {
            const int k1 = g.between(4, 99), k2 = g.chance(50) ? g.between(4, 99) : 0;
            t.Object = KeyboardObject(modifiers, k1, k2, 0);
            t.Text = KeyComboText(modifiers << 4, k1, k2, 0, k2 ? 2 : 1);
        }
        // The slot holds 31 units; keep the display text whole.
        if (ButtonText(t).size() > kMaxTextUnits)
            t.Text = KeyName(t.Object / 10000 % 100);
        break;
    }
    case SimulatorCode::Multimedia:
        t.Object = g.between(1, 12);
        t.Text = QLatin1String(kMultimedia[t.Object - 1]);
        break;
    case SimulatorCode::RapidFire:
        if (g.chance(50)) {
            const int kind = g.between(11, 15);
            // Mouse kinds 11 to 15 sit in the millions, with the count, 1 to 5, in the low digits,
            // as RapidFireScript(12000002) reads them.
            t.Object = kind * 1000000 + g.between(1, 5);
            t.Text = QStringLiteral("Rapid fire ") + QLatin1String(kMouseRapid[kind - 11]);
        } else {
            const int key = g.between(4, 99);
            // Key rapid fire puts the count in the thousands and the key below it, as in 1004.
            t.Object = g.between(1, 5) * 1000 + key;
            t.Text = QStringLiteral("Rapid fire ") + KeyName(key);
        }
        break;
    case SimulatorCode::ProfileSwitch:
        t.Object = g.between(0, 7);
        t.Text = QLatin1String(kProfiles[t.Object]);
        break;
    case SimulatorCode::Dpi:
        t.Object = g.between(1, 8);
        t.Text = QLatin1String(kDpi[t.Object - 1]);
        break;
    default:
        t.Object = 1;
        t.Text = QStringLiteral("Sensor on/off");
        break;
    }
    return t;
}

RandomSetup randomSetup(Generator& g)
{
    RandomSetup setup;
    // Settings are drawn from fixed ranges; DPI values are multiples of 100 from 100 to 8,200.
    for (int r = 0; r < kProfileCount; ++r) {
        SdbProfile& p = setup.profiles[r];
        p.EnableDPI = g.between(0, 3);
        p.IndependentXY = g.between(0, 15);
        for (int k = 0; k < kDpiLevelCount; ++k) {
            p.AxisX[k] = 100 * g.between(1, 82);
            p.AxisY[k] = 100 * g.between(1, 82);
        }
        p.PollingRate = g.between(0, 9);
        p.Mode = g.between(0, 3);
        p.Color = g.between(0, 6);
        p.LEDBrightness = g.between(0, 5);
        p.OSSensitibity = g.between(0, 10);
        p.OSDoubleCliclSpeed = g.between(0, 10);
        p.ButtonResponseTime = g.between(1, 10);
        p.LockOSSettings = g.chance(50);
        p.AngleSanpping = g.chance(50);
        for (int o = 0; o < kButtonCount; ++o) {
            p.triggers[o] = randomTrigger(g, r, o);
            if (p.triggers[o].Simulator == SimulatorCode::Macro)
                setup.scripts.insert(p.triggers[o].MacroPath, g.script().join(QStringLiteral("\r\n")));
        }
        setup.names[r] = g.text(kMaxTextUnits);
    }
    return setup;
}

TEST(RoundTripProperty, EncodedDumpedAndDecodedSetsComeBack)
{
    Generator g(kSeed);
    // Each iteration builds the image, packs it with its checksum, dumps it to text, parses it
    // back and decodes it into a default set.
    for (int iteration = 0; iteration < 20; ++iteration) {
        SCOPED_TRACE(iteration);
        const RandomSetup setup = randomSetup(g);
        TProfileEncode encoder;
        encoder.BuildDeviceImage(setup.profiles, setup.names,
                                 [&](const QString& path) { return setup.scripts.value(path); });
        const auto bytes = PackDeviceImage(encoder);
        ASSERT_TRUE(bytes.has_value());
        const DumpContent dump = ParseDumpText(DumpText(*bytes));
        // A byte lost in the dump fails here, not later as a decoding difference.
        ASSERT_EQ(dump.image.bytes(), *bytes);

        QTemporaryDir macros;
        const QString macroDir = macros.path() + QLatin1Char('/');
        SdbProfileSet decoded = DefaultProfileSet();
        ProfileNames names = DefaultNames();
        // The read-back writes macro files into macroDir; the last argument returns the text
        // unchanged.
        const ReadbackResult result =
            DecodeImageIntoProfiles(dump.image, decoded, names, macroDir, [](const QString& text) { return text; });
        EXPECT_TRUE(result.macroFilesFailed.isEmpty());
        EXPECT_EQ(names, setup.names);

        // Fields the read-back does not decode keep the loaded values.
        SdbProfileSet expected = setup.profiles;
        const SdbProfileSet loaded = DefaultProfileSet();
        for (int r = 0; r < kProfileCount; ++r) {
            expected[r].EnableDPI = loaded[r].EnableDPI;
            expected[r].IndependentXY = loaded[r].IndependentXY;
            expected[r].OSSensitibity = loaded[r].OSSensitibity;
            expected[r].OSDoubleCliclSpeed = loaded[r].OSDoubleCliclSpeed;
            expected[r].LockOSSettings = loaded[r].LockOSSettings;
            for (SdbTriggerContent& t : expected[r].triggers)
                if (t.Simulator == SimulatorCode::Macro)
                    t.MacroPath = macroDir + t.MacroName + QStringLiteral(".mac");
        }
        EXPECT_EQ(decoded, expected);

        for (int r = 0; r < kProfileCount; ++r) {
            for (int o = 0; o < kButtonCount; ++o) {
                const SdbTriggerContent& original = setup.profiles[r].triggers[o];
                if (original.Simulator != SimulatorCode::Macro)
                    continue;
                TdbProfileMacroContent file;
                // Macros are compared by their compiled words, since decoding rewrites lines:
                // "KeyDown 4 1 1" comes back as "KeyDown 4 1", and merged delays change the text.
                ASSERT_TRUE(file.LoadMacro(decoded[r].triggers[o].MacroPath));
                EXPECT_EQ(file.macro.RepeatType, original.Object);
                const QString script = setup.scripts.value(original.MacroPath);
                EXPECT_EQ(HexWords(CompileMacroTextWords(file.macro.Syntax, file.macro.RepeatType)),
                          HexWords(CompileMacroTextWords(script, original.Object)))
                    << script.toStdString() << "\n--- decoded ---\n" << file.macro.Syntax.toStdString();
            }
        }
    }
}

TEST(RoundTripProperty, DecodedMacrosCompileToTheSameWords)
{
    Generator g(kSeed + 1);
    for (int iteration = 0; iteration < 300; ++iteration) {
        const QStringList script = g.script();
        const int type = g.between(1, 5);
        const int p = g.between(0, 3);
        const int b = g.between(0, 6);
        SdbProfileSet set = DefaultProfileSet();
        // Each iteration encodes one macro directly, without packing or dumping, on a random
        // profile, button and type.
        set[p].triggers[b] = {SimulatorCode::Macro, type, {}, QStringLiteral("m"), QStringLiteral("m"), {}};
        const TProfileEncode encoder = EncodeSet(set, DefaultNames(), [&](const QString&) {
            return script.join(QStringLiteral("\r\n"));
        });

        const auto macro = DecodeButtonMacro(encoder.image, p, b);
        ASSERT_TRUE(macro.has_value()) << iteration;
        // The mode must come back as the type; compilesCleanly keeps an action in every script,
        // and an empty macro would read as PressOnce.
        EXPECT_EQ(macro->mode, type) << iteration;
        EXPECT_EQ(HexWords(CompileMacroWords(macro->lines, macro->mode)), HexWords(CompileMacroWords(script, type)))
            << "iteration " << iteration << "\n" << script.join(QLatin1String(" | ")).toStdString() << "\n--- decoded ---\n"
            << macro->lines.join(QLatin1String(" | ")).toStdString();
    }
}

}  // namespace
