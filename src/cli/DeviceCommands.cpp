// Commands that talk to the mouse: list, identify, profile, read, write,
// apply, restore, backups, watch.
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
#include "device/SafeWrite.h"
#include "device/WriteBackups.h"
#include "platform/StopSignals.h"
#include "settings/Subroutines.h"

using namespace tarvox;

namespace {

// A single-letter name, so required("o") reports a missing option as "-o".
const QCommandLineOption kOutputOption(QStringLiteral("o"), QString(), QStringLiteral("FILE"));
const QCommandLineOption kDumpOption(QStringLiteral("dump"), QString(), QStringLiteral("FILE"));
// Takes a DPI level; activeProfile rejects it unless a profile number is given.
const QCommandLineOption kDpiOption(QStringLiteral("dpi"), QString(), QStringLiteral("L"));

// Uppercase and zero-padded to the given width; hex(0x46D, 4) gives "046D". A longer value is not
// cut.
QString hex(int value, int digits)
{
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

// The four numbers HidGetDeviceInfo reports for a path; all zero until it fills them.
struct Identity {
    uint16_t vendor = 0, product = 0, usagePage = 0, usage = 0;
};

// Empty when HidGetDeviceInfo fails, which identityText shows as "(gone)".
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
    // Vendor 0x1234, product 0xAB, usage page 1 and usage 2 give "1234:00AB usage page 01 usage
    // 02".
    return QStringLiteral("%1:%2 usage page %3 usage %4")
        .arg(hex(id->vendor, 4), hex(id->product, 4), hex(id->usagePage, 2), hex(id->usage, 2));
}

// {"path", "vendor", "product", "usagePage", "usage"}: hexadecimal texts as
// the identity line prints them; without the identity when the mouse is gone.
QJsonObject identityJson(const QString& path)
{
    // The path is always present, so a mouse that has gone still has an entry, without its
    // identity.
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
    // Parsed only to reject options and positional arguments; the command takes none.
    const CommandArguments args(arguments, {}, 0, 0);
    const QStringList mice = FindMice();
    // Having no mouse is an error with exit code 3 in JSON mode too, and nothing reaches stdout.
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
    // Each mouse is queried again for its identity, so one that vanished after FindMice still
    // prints, as "(gone)".
    for (const QString& path : mice)
        PrintLine(QStringLiteral("%1  %2").arg(path, identityText(path)));
    return ExitCode::Success;
}

int showInfo(const QStringList& arguments)
{
    const CommandArguments args(arguments, {kDeviceOption}, 0, 0);
    // PickMouse may replace this code when it finds no usable mouse; what it leaves is the exit
    // code.
    int noMouse = ExitCode::NoDevice;
    const QString path = PickMouse(args, &noMouse);
    if (path.isEmpty())
        return noMouse;
    // The lock stays held until the function returns and covers all three queries; if it cannot be
    // taken, ReportFailure gets what lock.holder() returns.
    const DeviceLock lock(path);
    if (!lock.held())
        return ReportFailure(lock.holder());
    int ready = 0;
    uint16_t version = 0;
    int profile = 0;
    // The queries run in order and stop at the first failure; any of them failing is reported the
    // same way, as "a query".
    if (!QueryDeviceReady(path, ready) || !ReadFirmwareVersion(path, version) || !GetActiveProfile(path, profile))
        return DeviceFailure(QStringLiteral("info"), path, QStringLiteral("a query"));
    // The JSON object extends the identity object with the firmware in both forms, the ready value
    // and the profile.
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
    // A ready value of 0 gets the note "(not ready)"; any other value prints bare.
    PrintLine(QStringLiteral("ready: %1%2").arg(ready).arg(ready == 0 ? QStringLiteral(" (not ready)") : QString()));
    PrintLine(QStringLiteral("profile: %1").arg(profile));
    return ExitCode::Success;
}

int activeProfile(const QStringList& arguments)
{
    // At most one positional argument: none reads the active profile, one sets it.
    const CommandArguments args(arguments, {kDeviceOption, kDpiOption}, 0, 1);
    const bool setting = !args.positional().isEmpty();
    int wanted = 0;
    int dpiLevel = 0;
    if (setting) {
        // Every input check happens before a mouse is picked, so bad usage never opens the device;
        // "profile 4" fails with the 0..3 message.
        wanted = StrToIntStrict(args.positional()[0], QStringLiteral("the profile"));
        if (wanted < 0 || wanted >= kProfileCount)
            throw UsageError(QStringLiteral("the profile is a number from 0 to 3"));
        // Without --dpi the level stays 0; "profile 2 --dpi 1" sets profile 2 with DPI level 1 and
        // prints "profile 2, DPI level 1".
        if (args.isSet(kDpiOption.names().first()))
            dpiLevel = args.number(kDpiOption.names().first(), 0, 3);
    } else if (args.isSet(kDpiOption.names().first())) {
        throw UsageError(QStringLiteral("--dpi goes with a profile number"));
    }
    int noMouse = ExitCode::NoDevice;
    const QString path = PickMouse(args, &noMouse);
    if (path.isEmpty())
        return noMouse;
    const DeviceLock lock(path);
    if (!lock.held())
        return ReportFailure(lock.holder());
    // Setting and reading are separate paths under the same lock; the setting path never reads the
    // profile back.
    if (setting) {
        if (!SetActiveProfile(path, wanted, dpiLevel))
            return DeviceFailure(QStringLiteral("profile"), path, QStringLiteral("a query"));
        PrintLine(QStringLiteral("profile %1, DPI level %2").arg(wanted).arg(dpiLevel));
        return ExitCode::Success;
    }
    int active = 0;
    if (!GetActiveProfile(path, active))
        return DeviceFailure(QStringLiteral("profile"), path, QStringLiteral("a query"));
    // Only the number is printed, e.g. "2".
    PrintLine(QString::number(active));
    return ExitCode::Success;
}

int readMemory(const QStringList& arguments)
{
    const CommandArguments args(arguments, {kDeviceOption, kStatsOption, kOutputOption, kDumpOption}, 0, 0);
    const QString output = args.required(QStringLiteral("o"));
    const bool withDump = args.isSet(kDumpOption.names().first());
    const QString dumpFile = args.value(kDumpOption.names().first());
    // Outputs are checked before the mouse is touched, so "-o a --dump a" fails without a read;
    // there are no inputs to compare against.
    CheckOutputPaths({}, withDump ? QStringList{output, dumpFile} : QStringList{output});
    int noMouse = ExitCode::NoDevice;
    const QString path = PickMouse(args, &noMouse);
    if (path.isEmpty())
        return noMouse;
    QString failedStep;
    const TransferStats stats;
    std::optional<QByteArray> image;
    {
        // The bar's scope ends with the read, so it is gone before any message is printed.
        ProgressBar bar(QStringLiteral("read"));
        image = ReadDeviceMemory(
            path, [&](int percent) { bar.Show(percent); }, &failedStep);
    }
    // Only failures in the two memory steps are device failures that name the path and step; any
    // other step name goes to ReportFailure as it is.
    if (!image && failedStep != QLatin1String("OpenMemoryAccess") && failedStep != QLatin1String("ReadMemory"))
        return ReportFailure(failedStep);  // the mouse's lock: who holds it
    if (!image)
        return DeviceFailure(QStringLiteral("the read"), path, failedStep);
    // The image and its optional dump text are written together, all or none on disk.
    QList<FileOutput> files{{output, *image}};
    if (withDump)
        files.append({dumpFile, DumpText(*image)});
    if (!WriteOutputFiles(files))
        return ExitCode::Failure;
    // Reads like "image.bin: 73728 bytes read from PATH"; with -o - this line goes to stderr.
    PrintLine(QStringLiteral("%1: %2 bytes read from %3").arg(output).arg(image->size()).arg(path));
    if (args.isSet(kStatsOption.names().first()))
        stats.Print();
    return ExitCode::Success;
}

// The image goes to the mouse as it is, as a safe write; the commands check
// it first. Ctrl+C and the other stop signals do not cut the write off once
// the erase is near: the first says so, a second stops it.
}  // namespace

// Callers check the image beforehand. args supplies --wait and --stats, and done is the words
// between the size and the path in the closing line.
int WriteImageToMouse(const QString& path, const QByteArray& image, const CommandArguments& args,
                      const QString& done)
{
    const TransferStats stats;
    SafeWriteResult result;
    {
        // Stop signals are deferred only inside this block, and the stop callback collects them
        // with Take.
        DeferredStopSignals stopSignals;
        int stops = 0;
        ProgressBar bar(QStringLiteral("write"));
        SafeWriteOptions options;
        options.lockWait = LockWait(args);
        options.progress = [&](int percent) { bar.Show(percent); };
        // Called with afterErase false while nothing has been changed yet, and any signal then
        // stops at once. After that, one Ctrl+C makes stops 1, prints the notice and returns
        // false, and later calls with no new signal keep returning false. A second Ctrl+C makes
        // stops 2 and the write stops. Two signals taken in one call reach 2 at once, so no notice
        // is printed.
        options.stop = [&](bool afterErase) {
            const int arrived = stopSignals.Take();
            if (arrived == 0)
                return stops >= 2;
            if (!afterErase)
                return true;  // nothing is changed yet: stop at once
            stops += arrived;
            if (stops == 1)
                PrintError(QStringLiteral("\nkorvoctl: the write goes on to its end, so that the mouse stays "
                                          "usable; press Ctrl+C again to stop it (the mouse then needs "
                                          "'korvoctl restore')"));
            return stops >= 2;
        };
        // The result holds success, a failure message and the path of the backup made before the
        // write.
        result = SafeWriteImage(path, image, options);
    }
    // The failure text comes from SafeWriteImage and is passed on unchanged.
    if (!result.ok)
        return ReportFailure(result.message);
    // With done "of b.bin restored to" the line reads "73728 bytes of b.bin restored to PATH,
    // checksum 1A2B; ...".
    PrintLine(QStringLiteral("%1 bytes %2 %3, checksum %4; the previous configuration is saved in %5")
                  .arg(image.size())
                  .arg(done, path, hex(ImageChecksum(image), 4), result.backupPath));
    if (args.isSet(kStatsOption.names().first()))
        stats.Print();
    return ExitCode::Success;
}

namespace {

int writeImage(const QStringList& arguments)
{
    // Exactly one positional argument, the image file.
    const CommandArguments args(arguments, {kDeviceOption, kStatsOption, kWaitOption}, 1, 1);
    const QString input = args.positional()[0];
    const QByteArray image = ReadInputFile(input);
    // The image must be exactly kMemorySize bytes and carry its own checksum; both are checked
    // before a mouse is picked.
    if (image.size() != kMemorySize)
        throw KorvoError(
            QStringLiteral("%1: an image has %2 bytes, this file %3").arg(input).arg(kMemorySize).arg(image.size()));
    // The checksum is stored little-endian in bytes 0..1, so bytes 34 12 read as 0x1234, and this
    // must equal ImageChecksum over the image.
    const uint16_t stored = GetLe16(BytesOf(image.left(2)), 0);
    if (stored != ImageChecksum(image))
        throw KorvoError(QStringLiteral("%1: the checksum in bytes 0..1 is %2, the bytes sum to %3")
                             .arg(input, hex(stored, 4), hex(ImageChecksum(image), 4)));
    int noMouse = ExitCode::NoDevice;
    const QString path = PickMouse(args, &noMouse);
    if (path.isEmpty())
        return noMouse;
    return WriteImageToMouse(path, image, args);
}

int applyProfile(const QStringList& arguments)
{
    const CommandArguments args(arguments, {kDeviceOption, kStatsOption, kNamesOption, kWaitOption}, 1, 1);
    // Encoding comes first, so a broken profile or macros that do not fit fail before a mouse is
    // picked; the image then goes through the same safe write as 'write'.
    const QByteArray image = EncodeProfileFile(args.positional()[0], ProfileNamesArgument(args));
    int noMouse = ExitCode::NoDevice;
    const QString path = PickMouse(args, &noMouse);
    if (path.isEmpty())
        return noMouse;
    return WriteImageToMouse(path, image, args);
}

int restore(const QStringList& arguments)
{
    const CommandArguments args(arguments, {kDeviceOption, kStatsOption, kWaitOption}, 0, 1);
    QString backup;
    if (!args.positional().isEmpty()) {
        backup = args.positional()[0];
    } else {
        // Without FILE, the first entry ListBackups returns is used, which the backups help
        // describes as the newest.
        const QStringList backups = ListBackups();
        if (backups.isEmpty())
            return ReportFailure(QStringLiteral("there is no backup in %1").arg(BackupFolder()));
        backup = backups.first();
    }
    const QByteArray image = ReadInputFile(backup);
    // The backup must be exactly kMemorySize bytes, checked before a mouse is picked.
    if (image.size() != kMemorySize)
        throw KorvoError(QStringLiteral("%1: a backup has %2 bytes, this file %3")
                             .arg(backup)
                             .arg(kMemorySize)
                             .arg(image.size()));
    int noMouse = ExitCode::NoDevice;
    const QString path = PickMouse(args, &noMouse);
    if (path.isEmpty())
        return noMouse;
    // done is "of FILE restored to", so the closing line names both the backup and the mouse.
    return WriteImageToMouse(path, image, args, QStringLiteral("of %1 restored to").arg(backup));
}

int listBackups(const QStringList& arguments)
{
    const CommandArguments args(arguments, {}, 0, 0);
    const QStringList backups = ListBackups();
    // The interrupted write, if there is one, marks the backup whose path equals its backupPath.
    const auto interrupted = FindInterruptedWrite();
    if (GlobalToolOptions().json) {
        QJsonArray list;
        for (const QString& backup : backups)
            list.append(QJsonObject{{QStringLiteral("path"), backup},
                                    {QStringLiteral("cutOff"), interrupted && interrupted->backupPath == backup}});
        PrintJson(list);
        return ExitCode::Success;
    }
    for (const QString& backup : backups) {
        const bool cutOff = interrupted && interrupted->backupPath == backup;
        PrintLine(backup + (cutOff ? QStringLiteral("  (before the write that was cut off)") : QString()));
    }
    // An empty list still exits 0 and leaves stdout empty, with the note on stderr; in JSON mode
    // an empty array is printed instead, with no note.
    if (backups.isEmpty())
        PrintError(QStringLiteral("korvoctl: no backups yet in %1").arg(BackupFolder()));
    return ExitCode::Success;
}

// Help lines shared by several commands and appended after each command's own text.
const QString kWaitHelp =
    QStringLiteral("  --wait S       wait up to S seconds while another program uses the mouse (default 10)\n");
const QString kSafeWriteHelp = QStringLiteral(
    "The image the mouse held is first saved as a backup (see 'korvoctl backups'). Once the\n"
    "write has begun, Ctrl+C does not cut it off: a second Ctrl+C stops it, and 'korvoctl\n"
    "restore' then writes the backup back.\n");

const QString kDeviceHelp = QStringLiteral("  --device PATH  the mouse to use (default: the first one found)\n");
// O is the time left over once the exchanges and the protocol's waits are taken from the elapsed
// time.
const QString kStatsHelp =
    QStringLiteral("  --stats        end with elapsed_ms=E exchanges=X exchange_ms=T waits_ms=W overhead_ms=O\n"
                   "                 (W: the waits the protocol prescribes; O = E - T - W)\n");

}  // namespace

// Each entry is the name, summary, help, handler and the --json flag. devices, info, backups and
// watch set the flag; the others keep the default false.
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
             + kSafeWriteHelp + kDeviceHelp + kWaitHelp + kStatsHelp,
         writeImage},
        {QStringLiteral("apply"), QStringLiteral("encode a profile file and write it to the mouse"),
         QStringLiteral("Usage: korvoctl apply PROFILE.pof [--names \"N0,N1,N2,N3\"] [--stats] [--device PATH]\n"
                        "Builds the image of PROFILE.pof as 'encode' does and writes it to the mouse.\n"
                        "  --names        the four profile names (default \"Profile 0\" .. \"Profile 3\")\n")
             + kSafeWriteHelp + kDeviceHelp + kWaitHelp + kStatsHelp,
         applyProfile},
        {QStringLiteral("restore"), QStringLiteral("write a backup back to the mouse"),
         QStringLiteral("Usage: korvoctl restore [FILE] [--wait S] [--device PATH]\n"
                        "Writes the newest backup, or the backup FILE, back to the mouse, as a write of its\n"
                        "own (the image the mouse holds now is backed up first).\n")
             + kDeviceHelp + kWaitHelp + kStatsHelp,
         restore},
        {QStringLiteral("backups"), QStringLiteral("list the backups made before each write"),
         QStringLiteral("Usage: korvoctl backups\n"
                        "Lists the backups of the mouse's memory, newest first; the last %1 are kept.\n"
                        "--json: [{\"path\", \"cutOff\"}], cutOff true for the backup before a write that\n"
                        "was cut off.")
             .arg(kBackupsKept),
         listBackups, true},
        {QStringLiteral("watch"), QStringLiteral("print each profile switch made on the mouse"),
         QStringLiteral("Usage: korvoctl watch [--device PATH]\n"
                        "Prints \"profile N\" for each profile switch the mouse reports, until Ctrl+C\n"
                        "(exit 0) or until the mouse is unplugged (exit 1).\n"
                        "--json: one {\"time\", \"profile\"} per line, time in ISO 8601 with milliseconds.\n")
             + kDeviceHelp,
         RunWatch, true},
    };
}
