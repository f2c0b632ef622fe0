// The read-back of a memory image: whatever the mouse holds, decoding it
// into profiles and macro files must neither crash nor name a file outside
// the macro folder, and everything it produces must survive its files: the
// macro texts are XML, the profile file serialises and reads back
// with each macro button's path equal to its macro file's, and the profile
// index keeps one line per name. All of it in memory.
#include <QDomDocument>

#include <cstdlib>

#include "FuzzSamples.h"
#include "FuzzTarget.h"
#include "device/ConfigurationReadback.h"
#include "device/MacroImage.h"
#include "profile/DeviceWords.h"
#include "profile/MacroDecoder.h"
#include "profile/Profileencode.h"
#include "settings/IniDocument.h"
#include "settings/Resources.h"
#include "settings/TextFile.h"
#include "settings/XmlFile.h"

namespace {

const QString kMacroDir = QStringLiteral("/korvo/Macro/");

// Button texts and profile names that files cannot carry as they are.
const QString kHostileTexts[] = {
    QString(QChar(0xFFFE)) + QStringLiteral("Macro"), QString(QChar(0xD800)) + QStringLiteral("lone"),
    QStringLiteral("a\x01" "b"), QStringLiteral("Aim\r\nProfileName1=Injected\r\n[Other]\r\nX=1"),
    QStringLiteral("a/b"), QStringLiteral(".."), QStringLiteral("\x1b[31mred\x07"), QStringLiteral("CON"),
};

ProfileNames hostileNames(int first)
{
    ProfileNames names;
    for (int k = 0; k < kProfileCount; ++k)
        names[k] = kHostileTexts[(first + k) % std::size(kHostileTexts)];
    return names;
}

SdbProfileSet hostileSet()
{
    SdbProfileSet set = SampleProfileSet();
    int next = 0;
    for (SdbProfile& profile : set)
        for (SdbTriggerContent& trigger : profile.triggers)
            if (trigger.Simulator == SimulatorCode::Macro)
                trigger.Text = kHostileTexts[next++ % std::size(kHostileTexts)];
    return set;
}

QByteArray encode(const SdbProfileSet& set, const ProfileNames& names)
{
    TProfileEncode encoder;
    encoder.BuildDeviceImage(set, names, [](const QString&) { return SampleMacroScript(); });
    return encoder.image.bytes();
}

const QDomDocument& profileTemplate()
{
    static const QDomDocument document =
        ParseXmlText(ResourceText(QStringLiteral("DefaultScript_English")).value_or(QString()), QStringLiteral("template"));
    return document;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

std::vector<QByteArray> FuzzSeeds()
{
    const ProfileNames names = {QStringLiteral("Aim"), QStringLiteral("../../evil"), QStringLiteral("C:\\x"),
                                QString(40, QLatin1Char('n'))};
    return {encode(SampleProfileSet(), names), encode(SdbProfileSet{}, ProfileNames{}),
            encode(hostileSet(), hostileNames(0)), encode(hostileSet(), hostileNames(4))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const DeviceImage image = DeviceImage::FromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    // The macros themselves are decoded by the read-back below.
    for (int p = 0; p < kProfileCount; ++p)
        for (int b = 0; b < kButtonCount; ++b)
            FindRapidFireKey(image, p, b);
    ImageChecksum(image.bytes());

    QStringList macroPaths;
    SdbProfileSet profiles{};
    ProfileNames names;
    DecodeImageIntoProfiles(
        image, profiles, names, kMacroDir, [](const QString& text) { return text; },
        [&](const QString& path, const SdbMacro& macro) {
            // Every macro file stays directly inside the macro folder.
            check(path.startsWith(kMacroDir) && !path.mid(kMacroDir.size()).contains(QLatin1Char('/')));
            check(FirstNonXmlCharacter(macro.Syntax).isEmpty());
            macroPaths << path;
            return true;
        });

    QDomDocument document = profileTemplate().cloneNode(true).toDocument();
    WriteProfileDocument(document, profiles);
    const std::optional<QByteArray> bytes = SerializeXml(document);
    check(bytes.has_value());
    SdbProfileSet reread{};
    ReadProfileDocument(ParseXmlText(DecodeText(*bytes).text, QStringLiteral("profile")), QStringLiteral("profile"),
                        reread);
    for (int p = 0; p < kProfileCount; ++p) {
        for (int b = 0; b < kButtonCount; ++b) {
            const SdbTriggerContent& trigger = reread[p].triggers[b];
            check(trigger == profiles[p].triggers[b]);
            if (trigger.Simulator == SimulatorCode::Macro && trigger.Object != 0)
                check(macroPaths.contains(trigger.MacroPath));
        }
    }

    IniDocument index(QStringLiteral("[English]\r\nProfile=DefaultScript\r\n"));
    for (int k = 0; k < kProfileCount; ++k)
        index.setValue(QStringLiteral("English"), QStringLiteral("ProfileName%1").arg(k), names[k]);
    const IniDocument again(JoinLinesCrLf(index.lines()));
    check(again.lines().size() == 1 + 1 + kProfileCount);
    check(again.value(QStringLiteral("English"), QStringLiteral("Profile")) == QStringLiteral("DefaultScript"));
    for (int k = 0; k < kProfileCount; ++k)
        check(again.value(QStringLiteral("English"), QStringLiteral("ProfileName%1").arg(k)) == names[k]);
    return 0;
}
