/*
 * Moves single profiles between the working set and profile files and checks buttons before they
 * change: copying the fields a file carries, naming a file, validating one by reading it, and
 * finding buttons that hold the only left click or use a given macro file.
 */
#include "profile/ProfileLibrary.h"

#include <QFileInfo>

#include "settings/Errors.h"

void CopyProfileFields(const SdbProfile& from, SdbProfile& to)
{
    // Only these five fields of each trigger are copied; every other field of the target trigger
    // keeps its value.
    for (int b = 0; b < kButtonCount; ++b) {
        const SdbTriggerContent& source = from.triggers[b];
        SdbTriggerContent& target = to.triggers[b];
        target.Simulator = source.Simulator;
        target.Object = source.Object;
        target.MacroName = source.MacroName;
        target.MacroPath = source.MacroPath;
        target.Text = source.Text;
    }
    to.EnableDPI = from.EnableDPI;
    // Masking keeps the low byte, so 0x1234 becomes 0x34.
    to.IndependentXY = from.IndependentXY & 0xFF;
    to.AxisX = from.AxisX;
    to.AxisY = from.AxisY;
    to.PollingRate = from.PollingRate;
    to.Mode = from.Mode;
    to.Color = from.Color;
    to.LEDBrightness = from.LEDBrightness;
    to.OSSensitibity = from.OSSensitibity;
    to.OSDoubleCliclSpeed = from.OSDoubleCliclSpeed;
    to.ButtonResponseTime = from.ButtonResponseTime;
    to.LockOSSettings = from.LockOSSettings;
    to.AngleSanpping = from.AngleSanpping;
}

QString WithProfileExtension(const QString& path)
{
    return path.endsWith(QLatin1String(".pof")) ? path : path + QStringLiteral(".pof");
}

std::optional<QString> ProfileFileProblem(const QString& path)
{
    // The reads go into a scratch set, so checking leaves the working set alone; the message of
    // the first KorvoError either read throws is returned.
    if (!QFileInfo(path).isFile())
        return QStringLiteral("The file does not exist.");
    SdbProfileSet scratch{};
    try {
        ReadTriggers(path, scratch);
        ReadAdvanced(path, scratch);
    } catch (const KorvoError& error) {
        return error.message();
    }
    return std::nullopt;
}

bool TakesAwayOnlyLeftClick(const SdbProfile& profile, int button)
{
    // The button must itself be a left click and no other button may be one; a second left click
    // elsewhere makes the change harmless.
    if (profile.triggers[button].Simulator != SimulatorCode::LeftButton)
        return false;
    for (int b = 0; b < kButtonCount; ++b)
        if (b != button && profile.triggers[b].Simulator == SimulatorCode::LeftButton)
            return false;
    return true;
}

QList<ProfileButton> ButtonsUsingMacroFile(const SdbProfileSet& set, const QString& path)
{
    // Paths are compared in absolute form, so a relative and an absolute spelling of one file
    // match; results come profile by profile, buttons ascending.
    const QString wanted = QFileInfo(path).absoluteFilePath();
    QList<ProfileButton> users;
    for (int p = 0; p < kProfileCount; ++p)
        for (int b = 0; b < kButtonCount; ++b) {
            const SdbTriggerContent& trigger = set[p].triggers[b];
            if (trigger.Simulator == SimulatorCode::Macro && !trigger.MacroPath.isEmpty()
                && QFileInfo(trigger.MacroPath).absoluteFilePath() == wanted)
                users.append({p, b});
        }
    return users;
}
