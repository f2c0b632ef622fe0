// The read-back of a memory image: whatever the mouse holds, decoding it
// into profiles and macro files must neither crash nor write outside the
// macro folder.
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

#include "FuzzSamples.h"
#include "FuzzTarget.h"
#include "device/ConfigurationReadback.h"
#include "device/MacroImage.h"
#include "profile/DeviceWords.h"
#include "profile/MacroDecoder.h"
#include "profile/Profileencode.h"

std::vector<QByteArray> FuzzSeeds()
{
    TProfileEncode encoder;
    const ProfileNames names = {QStringLiteral("Aim"), QStringLiteral("../../evil"), QStringLiteral("C:\\x"),
                                QString(40, QLatin1Char('n'))};
    encoder.BuildDeviceImage(SampleProfileSet(), names, [](const QString&) { return SampleMacroScript(); });
    TProfileEncode empty;
    empty.BuildDeviceImage(SdbProfileSet{}, ProfileNames{}, [](const QString&) { return QString(); });
    return {encoder.image.bytes(), empty.image.bytes()};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir root;
    const DeviceImage image = DeviceImage::FromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (int p = 0; p < kProfileCount; ++p) {
        for (int b = 0; b < kButtonCount; ++b) {
            DecodeButtonMacro(image, p, b);
            FindRapidFireKey(image, p, b);
        }
    }
    ImageChecksum(image.bytes());

    QDir folder(root.filePath(QStringLiteral("run/Macro")));
    folder.removeRecursively();
    QDir().mkpath(folder.path());
    SdbProfileSet profiles{};
    ProfileNames names;
    DecodeImageIntoProfiles(image, profiles, names, folder.path() + QLatin1Char('/'),
                            [](const QString& text) { return text; });
    // Everything written must stay inside the macro folder.
    const QStringList outside =
        QDir(root.filePath(QStringLiteral("run"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (outside != QStringList{QStringLiteral("Macro")})
        std::abort();
    return 0;
}
