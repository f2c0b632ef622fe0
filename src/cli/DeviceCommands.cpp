// Commands that talk to the mouse: list, identify, profile, read, write,
// apply, watch.
#include <QJsonArray>
#include <QJsonObject>

#include <optional>

#include "cli/Command.h"
#include "cli/CommandSupport.h"
#include "cli/DeviceSupport.h"
#include "cli/WatchCommand.h"
#include "device/FirmwareVersion.h"
#include "device/Io_hid.h"
#include "device/Io_tarvox.h"
#include "device/MacroDump.h"
#include "device/MacroImage.h"
#include "device/MemoryTransfer.h"
#include "device/ReportBytes.h"
#include "settings/Subroutines.h"

using namespace tarvox;

namespace {

const QCommandLineOption kOutputOption(QStringLiteral("o"), QString(), QStringLiteral("FILE"));
const QCommandLineOption kDumpOption(QStringLiteral("dump"), QString(), QStringLiteral("FILE"));
const QCommandLineOption kDpiOption(QStringLiteral("dpi"), QString(), QStringLiteral("L"));

QString hex(int value, int digits)
{
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

struct Identity {
    uint16_t vendor = 0, product = 0, usagePage = 0, usage = 0;
};

std::optional<Identity> identityOf(const QString& path)
{
    Identity id;
    if (!HidGetDeviceInfo(path, &id.vendor, &id.product, &id.usagePage, &id.usage))
        return std::nullopt;
    return id;
}

QString identityText(const QString& path)
{
    const std::optional<Identity> id = identityOf(path);
    if (!id)
        return QStringLiteral("(gone)");
    return QStringLiteral("%1:%2 usage page %3 usage %4")
        .arg(hex(id->vendor, 4), hex(id->product, 4), hex(id->usagePage, 2), hex(id->usage, 2));
}

// {"path", "vendor", "product", "usagePage", "usage"}: hexadecimal texts as
// the identity line prints them; without the identity when the mouse is gone.
QJsonObject identityJson(const QString& path)
{
    QJsonObject object{{QStringLiteral("path"), path}};
    if (const std::optional<Identity> id = identityOf(path)) {
        object.insert(QStringLiteral("vendor"), hex(id->vendor, 4));
        object.insert(QStringLiteral("product"), hex(id->product, 4));
        object.insert(QStringLiteral("usagePage"), hex(id->usagePage, 2));
        object.insert(QStringLiteral("usage"), hex(id->usage, 2));
    }
    return object;
}

int listDevices(const QStringList& arguments)
{
    const CommandArguments args(arguments, {}, 0, 0);
    const QStringList mice = FindMice();
    if (mice.isEmpty()) {
        PrintError(QStringLiteral("korvoctl: no mouse found"));
        return ExitCode::NoDevice;
    }
    if (GlobalToolOptions().json) {
        QJsonArray list;
        for (const QString& path : mice)
            list.append(identityJson(path));
        PrintJson(list);
        return ExitCode::Success;
    }
    for (const QString& path : mice)
        PrintLine(QStringLiteral("%1  %2").arg(path, identityText(path)));
    return ExitCode::Success;
}

int showInfo(const QStringList& arguments)
{
    const CommandArguments args(arguments, {kDeviceOption}, 0, 0);
    const QString path = PickMouse(args);
    if (path.isEmpty())
        return ExitCode::NoDevice;
    int ready = 0;
    uint16_t version = 0;
    int profile = 0;
    if (!QueryDeviceReady(path, ready))
        return DeviceFailure(QStringLiteral("info"), QStringLiteral("QueryDeviceReady"));
    if (!ReadFirmwareVersion(path, version))
        return DeviceFailure(QStringLiteral("info"), QStringLiteral("ReadFirmwareVersion"));
    if (!GetActiveProfile(path, profile))
        return DeviceFailure(QStringLiteral("info"), QStringLiteral("GetActiveProfile"));
    if (GlobalToolOptions().json) {
        QJsonObject object = identityJson(path);
        object.insert(QStringLiteral("firmware"), hex(version, 4));
        object.insert(QStringLiteral("firmwareVersion"), FirmwareVersionText(version));
        object.insert(QStringLiteral("ready"), ready);
        object.insert(QStringLiteral("profile"), profile);
        PrintJson(object);
        return ExitCode::Success;
    }
    PrintLine(QStringLiteral("path: %1").arg(path));
    PrintLine(QStringLiteral("identity: %1").arg(identityText(path)));
    PrintLine(QStringLiteral("firmware: %1 (%2)").arg(FirmwareVersionText(version), hex(version, 4)));
    PrintLine(QStringLiteral("ready: %1%2").arg(ready).arg(ready == 0 ? QStringLiteral(" (not ready)") : QString()));
    PrintLine(QStringLiteral("profile: %1").arg(profile));
    return ExitCode::Success;
}

int activeProfile(const QStringList& arguments)
{
    const CommandArguments args(arguments, {kDeviceOption, kDpiOption}, 0, 1);
    const bool setting = !args.positional().isEmpty();
    int wanted = 0;
    int dpiLevel = 0;
    if (setting) {
        wanted = StrToIntStrict(args.positional()[0], QStringLiteral("the profile"));
        if (wanted < 0 || wanted >= kProfileCount)
            throw UsageError(QStringLiteral("the profile is a number from 0 to 3"));
        if (args.isSet(kDpiOption.names().first()))
            dpiLevel = args.number(kDpiOption.names().first(), 0, 3);
    } else if (args.isSet(kDpiOption.names().first())) {
        throw UsageError(QStringLiteral("--dpi goes with a profile number"));
    }
    const QString path = PickMouse(args);
    if (path.isEmpty())
        return ExitCode::NoDevice;
    if (setting) {
        if (!SetActiveProfile(path, wanted, dpiLevel))
            return DeviceFailure(QStringLiteral("profile"), QStringLiteral("SetActiveProfile"));
        PrintLine(QStringLiteral("profile %1, DPI level %2").arg(wanted).arg(dpiLevel));
        return ExitCode::Success;
    }
    int active = 0;
    if (!GetActiveProfile(path, active))
        return DeviceFailure(QStringLiteral("profile"), QStringLiteral("GetActiveProfile"));
    PrintLine(QString::number(active));
    return ExitCode::Success;
}

int readMemory(const QStringList& arguments)
{
    const CommandArguments args(arguments, {kDeviceOption, kStatsOption, kOutputOption, kDumpOption}, 0, 0);
    const QString output = args.required(QStringLiteral("o"));
    const QString path = PickMouse(args);
    if (path.isEmpty())
        return ExitCode::NoDevice;
    QString failedStep;
    const TransferStats stats;
    std::optional<QByteArray> image;
    {
        ProgressBar bar(QStringLiteral("read"));
        image = ReadDeviceMemory(
            path, [&](int percent) { bar.Show(percent); }, &failedStep);
    }
    if (!image)
        return DeviceFailure(QStringLiteral("the read"), failedStep);
    if (!WriteOutputFile(output, *image))
        return ExitCode::Failure;
    if (args.isSet(kDumpOption.names().first())
        && !WriteOutputFile(args.value(kDumpOption.names().first()), DumpText(*image)))
        return ExitCode::Failure;
    PrintLine(QStringLiteral("%1: %2 bytes read from %3").arg(output).arg(image->size()).arg(path));
    if (args.isSet(kStatsOption.names().first()))
        stats.Print();
    return ExitCode::Success;
}

}  // namespace

int WriteImageToMouse(const QString& path, const QByteArray& image, bool printStats)
{
    QString failedStep;
    const TransferStats stats;
    bool ok = false;
    {
        ProgressBar bar(QStringLiteral("write"));
        ok = WriteDeviceImage(path, image, &failedStep, [&](uint32_t address) {
            bar.Show(static_cast<int>((address - kMemoryStart + kBlockSize) * 100 / kMemorySize));
        });
    }
    if (!ok)
        return DeviceFailure(QStringLiteral("the write"), failedStep);
    PrintLine(QStringLiteral("%1 bytes written to %2, checksum %3")
                  .arg(image.size())
                  .arg(path, hex(ImageChecksum(image), 4)));
    if (printStats)
        stats.Print();
    return ExitCode::Success;
}

namespace {

int writeImage(const QStringList& arguments)
{
    const CommandArguments args(arguments, {kDeviceOption, kStatsOption}, 1, 1);
    const QString input = args.positional()[0];
    const QByteArray image = ReadInputFile(input);
    if (image.size() != kMemorySize)
        throw KorvoError(
            QStringLiteral("%1: an image has %2 bytes, this file %3").arg(input).arg(kMemorySize).arg(image.size()));
    const uint16_t stored = GetLe16(BytesOf(image.left(2)), 0);
    if (stored != ImageChecksum(image))
        throw KorvoError(QStringLiteral("%1: the checksum in bytes 0..1 is %2, the bytes sum to %3")
                             .arg(input, hex(stored, 4), hex(ImageChecksum(image), 4)));
    const QString path = PickMouse(args);
    if (path.isEmpty())
        return ExitCode::NoDevice;
    return WriteImageToMouse(path, image, args.isSet(kStatsOption.names().first()));
}

int applyProfile(const QStringList& arguments)
{
    const CommandArguments args(arguments, {kDeviceOption, kStatsOption, kNamesOption}, 1, 1);
    const QByteArray image = EncodeProfileFile(args.positional()[0], ProfileNamesArgument(args));
    const QString path = PickMouse(args);
    if (path.isEmpty())
        return ExitCode::NoDevice;
    return WriteImageToMouse(path, image, args.isSet(kStatsOption.names().first()));
}

const QString kDeviceHelp = QStringLiteral("  --device PATH  the mouse to use (default: the first one found)\n");
const QString kStatsHelp =
    QStringLiteral("  --stats        end with elapsed_ms=E exchanges=X exchange_ms=T waits_ms=W overhead_ms=O\n"
                   "                 (W: the waits the protocol prescribes; O = E - T - W)\n");

}  // namespace

std::vector<Command> DeviceCommands()
{
    return {
        {QStringLiteral("devices"), QStringLiteral("list the mice that are plugged in"),
         QStringLiteral("Usage: korvoctl devices\n"
                        "Lists the mouse's command interfaces, real ones first, then simulated ones, with\n"
                        "their identity. Exits with 3 when there is none.\n"
                        "--json: [{\"path\", \"vendor\", \"product\", \"usagePage\", \"usage\"}] (hexadecimal texts)."),
         listDevices, true},
        {QStringLiteral("info"), QStringLiteral("show a mouse's identity, firmware, readiness and profile"),
         QStringLiteral("Usage: korvoctl info [--device PATH]\n"
                        "Shows the path, the identity, the firmware version as the version dialog shows\n"
                        "it with the four hexadecimal digits it comes from, the ready value and the\n"
                        "active profile.\n"
                        "--json: {\"path\", \"vendor\", \"product\", \"usagePage\", \"usage\", \"firmware\",\n"
                        "\"firmwareVersion\", \"ready\", \"profile\"}.\n")
             + kDeviceHelp,
         showInfo, true},
        {QStringLiteral("profile"), QStringLiteral("show or set the active profile"),
         QStringLiteral("Usage: korvoctl profile [N [--dpi L]] [--device PATH]\n"
                        "Without N prints the active profile; with N makes profile N (0..3) active with\n"
                        "DPI level L (0..3, default 0).\n")
             + kDeviceHelp,
         activeProfile},
        {QStringLiteral("read"), QStringLiteral("read the mouse's memory into an image"),
         QStringLiteral("Usage: korvoctl read -o IMAGE.bin [--dump FILE] [--stats] [--device PATH]\n"
                        "Reads the 73,728 bytes of the mouse's configuration memory.\n"
                        "  -o FILE        the image file to write\n"
                        "  --dump FILE    also write its MacroData.txt dump\n")
             + kDeviceHelp + kStatsHelp,
         readMemory},
        {QStringLiteral("write"), QStringLiteral("write an image to the mouse"),
         QStringLiteral("Usage: korvoctl write IMAGE.bin [--stats] [--device PATH]\n"
                        "Writes a 73,728-byte image, whose checksum must be in bytes 0..1, with erase,\n"
                        "verification and end, as the program does.\n")
             + kDeviceHelp + kStatsHelp,
         writeImage},
        {QStringLiteral("apply"), QStringLiteral("encode a profile file and write it to the mouse"),
         QStringLiteral("Usage: korvoctl apply PROFILE.pof [--names \"N0,N1,N2,N3\"] [--stats] [--device PATH]\n"
                        "Builds the image of PROFILE.pof as 'encode' does and writes it to the mouse.\n"
                        "  --names        the four profile names (default \"Profile 0\" .. \"Profile 3\")\n")
             + kDeviceHelp + kStatsHelp,
         applyProfile},
        {QStringLiteral("watch"), QStringLiteral("print each profile switch made on the mouse"),
         QStringLiteral("Usage: korvoctl watch [--device PATH]\n"
                        "Prints \"profile N\" for each profile switch the mouse reports, until Ctrl+C\n"
                        "(exit 0) or until the mouse is unplugged (exit 1).\n"
                        "--json: one {\"time\", \"profile\"} per line, time in ISO 8601 with milliseconds.\n")
             + kDeviceHelp,
         RunWatch, true},
    };
}
