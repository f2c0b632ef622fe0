#include "sim/SimDefaultImage.h"

#include <QTemporaryDir>

#include "device/MacroImage.h"
#include "device/TarvoxProtocol.h"
#include "profile/Profileencode.h"
#include "settings/Resources.h"

QByteArray DefaultSimImage()
{
    // As a mouse leaves the factory: the shipped English default profile set
    // with the default names, encoded as the program would write it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DefaultScript.pof"));
    SdbProfileSet profiles{};
    if (dir.isValid() && WriteResourceToFile(QStringLiteral("DefaultScript_English"), path)
        && ReadTriggers(path, profiles) && ReadAdvanced(path, profiles)) {
        TProfileEncode encoder;
        const ProfileNames names = {QStringLiteral("Profile 0"), QStringLiteral("Profile 1"),
                                    QStringLiteral("Profile 2"), QStringLiteral("Profile 3")};
        encoder.BuildDeviceImage(profiles, names, [](const QString&) { return QString(); });
        if (const std::optional<QByteArray> image = PackDeviceImage(encoder))
            return *image;
    }
    return QByteArray(tarvox::kMemorySize, '\xFF');
}
