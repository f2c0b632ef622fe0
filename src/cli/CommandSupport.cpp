/*
 * Provides the helpers the korvoctl commands share: console output that escapes control
 * characters, argument parsing that turns parser errors into UsageError, and the reading and
 * atomic writing of input and output files. Ordinary lines go to stdout or stderr according to the
 * process-wide ToolOptions, which commands reach through GlobalToolOptions while they run. Loaders
 * turn a path into a device image, a parsed dump or a profile set. The encoders run a profile set
 * through TProfileEncode and PackDeviceImage, and throw KorvoError when the macros pass the
 * device's limit.
 */
#include "cli/CommandSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <optional>

#include "device/MacroDump.h"
#include "device/MacroImage.h"
#include "settings/Stringprocessunit.h"
#include "settings/Subroutines.h"
#include "settings/TextFile.h"

namespace {

// Flushes after each write, so lines sent to stdout and stderr appear in the order they were
// printed.
void writeTo(FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// A dump begins with a five-digit hexadecimal address followed by "h:", as in "0A3F0h:"; input
// shorter than seven bytes cannot be one.
bool looksLikeDump(const QByteArray& bytes)
{
    constexpr int kAddressDigits = 5;
    if (bytes.size() < kAddressDigits + 2)
        return false;
    for (int i = 0; i < kAddressDigits; ++i)
        if (!std::isxdigit(uchar(bytes[i])))
            return false;
    return bytes.mid(kAddressDigits, 2) == "h:";
}

// Texts from files and from the mouse reach these lines; a control
// character in them must not steer the terminal.
QString terminalText(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = EscapeControls(line);
    return lines.join(QLatin1Char('\n'));
}

// Only the folder's links are resolved, so a file that does not exist yet still gets a comparable
// path; if the folder cannot be resolved, the plain absolute folder is used.
QString canonicalPath(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
}

}  // namespace

// Created on first use and shared by all callers, so a setting made before a command runs is seen
// by the helpers in this file.
ToolOptions& GlobalToolOptions()
{
    static ToolOptions options;
    return options;
}

void PrintLine(const QString& text)
{
    // With -o - the command's data owns stdout, so ordinary lines move to stderr and stay out of
    // that data.
    writeTo(GlobalToolOptions().outputToStdout ? stderr : stdout, (terminalText(text) + QLatin1Char('\n')).toUtf8());
}

void PrintJson(const QJsonValue& value)
{
    // QJsonDocument takes only an array or an object, so a value of any other kind prints as an
    // empty object; Compact keeps the document on one line.
    const QByteArray line = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                            : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    // JSON always goes to stdout, whatever -o says.
    writeTo(stdout, line + '\n');
}

void PrintWarning(const QString& text)
{
    if (!GlobalToolOptions().quiet)
        PrintError(text);
}

void PrintError(const QString& text)
{
    writeTo(stderr, (terminalText(text) + QLatin1Char('\n')).toUtf8());
}

bool SameFile(const QString& a, const QString& b)
{
    struct stat first {};
    struct stat second {};
    const QByteArray nameA = QFile::encodeName(a);
    const QByteArray nameB = QFile::encodeName(b);
    // When both paths exist, the device and inode pair decides, which sees through links; if
    // either stat fails, for example for an output not yet created, the resolved paths are
    // compared instead.
    if (::stat(nameA.constData(), &first) == 0 && ::stat(nameB.constData(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return canonicalPath(a) == canonicalPath(b);
}

void CheckOutputPaths(const QStringList& inputs, const QStringList& outputs)
{
    // Each output is compared with every input and with the outputs before it, so each pair is
    // tested once. "-" skips only the input check, so two "-" outputs are reported as the same
    // file.
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        for (const QString& input : inputs)
            if (outputs[i] != QLatin1String("-") && SameFile(outputs[i], input))
                throw UsageError(QStringLiteral("the output %1 is the input %2; it would be overwritten")
                                     .arg(outputs[i], input));
        for (qsizetype j = 0; j < i; ++j)
            if (SameFile(outputs[i], outputs[j]))
                throw UsageError(QStringLiteral("the outputs %1 and %2 are the same file").arg(outputs[j], outputs[i]));
    }
}

bool WriteStandardOutput(const QByteArray& bytes)
{
    // Success needs the full byte count written and a successful flush; the flush runs even after
    // a short write.
    const bool ok = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
    return std::fflush(stdout) == 0 && ok;
}

QByteArray ReadStandardInput()
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        throw KorvoError(QStringLiteral("standard input cannot be read"));
    // One byte past the limit is read, so input of exactly kMaxInputFileBytes passes while one
    // more byte is caught.
    const QByteArray bytes = input.read(kMaxInputFileBytes + 1);
    if (bytes.size() > kMaxInputFileBytes)
        throw KorvoError(QStringLiteral("standard input holds more than %1 bytes").arg(kMaxInputFileBytes));
    return bytes;
}

CommandArguments::CommandArguments(const QStringList& arguments, const QList<QCommandLineOption>& options,
                                   int minPositional, int maxPositional)
{
    parser_.addOptions(options);
    // QCommandLineParser takes the first element as the program name, so a placeholder goes in
    // front of the command's own arguments.
    if (!parser_.parse(QStringList{QStringLiteral("korvoctl")} + arguments))
        throw UsageError(parser_.errorText());
    const qsizetype count = parser_.positionalArguments().size();
    if (count < minPositional)
        throw UsageError(QStringLiteral("missing argument"));
    // The first extra argument sits at index maxPositional; with at most one allowed and "a b"
    // given, the error names 'b'.
    if (count > maxPositional)
        throw UsageError(QStringLiteral("unexpected argument '%1'").arg(parser_.positionalArguments().at(maxPositional)));
}

QString CommandArguments::required(const QString& name) const
{
    // Single-letter names get one dash and longer ones two, as in "-o" and "--names".
    if (!parser_.isSet(name))
        throw UsageError(QStringLiteral("option %1%2 is required")
                             .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name));
    return parser_.value(name);
}

int CommandArguments::number(const QString& name, int first, int last) const
{
    // Goes through required, so a missing option is a UsageError before any parsing. The bounds
    // are inclusive: number("dpi", 0, 3) accepts 3 and rejects 4.
    const int value = StrToIntStrict(required(name), QStringLiteral("option %1").arg(name));
    if (value < first || value > last)
        throw UsageError(QStringLiteral("option %1 must lie in %2..%3, not %4").arg(name).arg(first).arg(last).arg(value));
    return value;
}

QByteArray ReadInputFile(const QString& path)
{
    // The isFile check gives a plain "no such file" for missing paths and for folders; other read
    // failures carry the reason ReadFileBytes returns.
    if (!QFileInfo(path).isFile())
        throw KorvoError(QStringLiteral("%1: no such file").arg(path));
    QString reason;
    const std::optional<QByteArray> bytes = ReadFileBytes(path, &reason);
    if (!bytes)
        throw KorvoError(reason);
    return *bytes;
}

bool WriteOutputFile(const QString& path, const QByteArray& bytes)
{
    // Standard output is written directly; only a disk path goes through WriteFileAtomic.
    if (path == QLatin1String("-")) {
        if (WriteStandardOutput(bytes))
            return true;
        PrintError(QStringLiteral("korvoctl: standard output cannot be written"));
        return false;
    }
    QString reason;
    if (WriteFileAtomic(path, bytes, &reason))
        return true;
    PrintError(QStringLiteral("korvoctl: %1: the file cannot be written: %2").arg(path, reason));
    return false;
}

bool WriteOutputFiles(const QList<FileOutput>& files)
{
    // Disk targets are written first, together, all or none; standard output is written only after
    // they succeed, so a failed disk write leaves stdout untouched.
    QList<FileOutput> onDisk;
    std::optional<QByteArray> toStandardOutput;
    for (const FileOutput& file : files) {
        if (file.path == QLatin1String("-"))
            toStandardOutput = file.bytes;
        else
            onDisk.append(file);
    }
    QString reason;
    if (!onDisk.isEmpty() && !WriteFilesAtomic(onDisk, &reason)) {
        PrintError(QStringLiteral("korvoctl: nothing was written: %1").arg(reason));
        return false;
    }
    return !toStandardOutput || WriteOutputFile(QStringLiteral("-"), *toStandardOutput);
}

void WarnAboutDump(const QString& path, const DumpContent& dump)
{
    // The two checks are independent, so a short dump that also has bad lines gets both warnings;
    // 10 lines read gives "10 of kDumpLineCount dump lines".
    if (dump.malformedLines > 0)
        PrintWarning(QStringLiteral("korvoctl: warning: %1: %2 malformed dump lines").arg(path).arg(dump.malformedLines));
    if (dump.lines < kDumpLineCount)
        PrintWarning(QStringLiteral("korvoctl: warning: %1: %2 of %3 dump lines; the rest reads as FF")
                       .arg(path)
                       .arg(dump.lines)
                       .arg(kDumpLineCount));
}

DeviceImage LoadImageOrDump(const QString& path)
{
    const QByteArray bytes = ReadInputFile(path);
    // Dump detection comes first; anything else must be exactly kImageSize bytes, with no partial
    // image taken.
    if (!looksLikeDump(bytes)) {
        if (bytes.size() != ImageLayout::kImageSize)
            throw KorvoError(QStringLiteral("%1: neither a memory dump nor a %2-byte image (%3 bytes)")
                                 .arg(path)
                                 .arg(ImageLayout::kImageSize)
                                 .arg(bytes.size()));
        return DeviceImage::FromBytes(bytes);
    }
    const DumpContent dump = ParseDumpText(bytes);
    WarnAboutDump(path, dump);
    return dump.image;
}

QStringList MacroFilesOf(const SdbProfileSet& set)
{
    QStringList paths;
    // Only macro triggers that name a file count. removeDuplicates keeps each path's first
    // occurrence, so the list follows profile order and then trigger order.
    for (const SdbProfile& profile : set)
        for (const SdbTriggerContent& trigger : profile.triggers)
            if (trigger.Simulator == SimulatorCode::Macro && !trigger.MacroPath.isEmpty())
                paths << trigger.MacroPath;
    paths.removeDuplicates();
    return paths;
}

SdbProfileSet LoadProfileFile(const QString& path)
{
    SdbProfileSet set{};
    if (!ReadProfileFile(path, set))
        throw KorvoError(QStringLiteral("%1: no such profile file").arg(path));
    return set;
}

// The description is empty because each command writes its own help text; the value name shows the
// form expected.
const QCommandLineOption kNamesOption(QStringLiteral("names"), QString(), QStringLiteral("N0,N1,N2,N3"));

ProfileNames DefaultProfileNames()
{
    ProfileNames names;
    // k = 2 gives "Profile 2".
    for (int k = 0; k < kProfileCount; ++k)
        names[k] = QStringLiteral("Profile %1").arg(k);
    return names;
}

ProfileNames ProfileNamesArgument(const CommandArguments& args)
{
    ProfileNames names = DefaultProfileNames();
    if (args.isSet(kNamesOption.names().first())) {
        // split keeps empty parts, so "A,,C,D" gives four names with an empty second one, while
        // "A,B,C" is rejected; a name cannot contain a comma.
        const QStringList given = args.value(kNamesOption.names().first()).split(QLatin1Char(','));
        if (given.size() != kProfileCount)
            throw UsageError(QStringLiteral("--names takes four names separated by commas"));
        std::copy(given.begin(), given.end(), names.begin());
    }
    return names;
}

QByteArray EncodeProfileFile(const QString& path, const ProfileNames& names, int* nextMacroOffset)
{
    return EncodeProfileSet(LoadProfileFile(path), names, nextMacroOffset);
}

QByteArray EncodeProfileSet(const SdbProfileSet& set, const ProfileNames& names, int* nextMacroOffset)
{
    TProfileEncode encoder;
    encoder.BuildDeviceImage(set, names, CachingMacroScriptReader());
    // The offset is stored before packing, so the caller's variable is set even when packing fails
    // and the function throws.
    if (nextMacroOffset)
        *nextMacroOffset = encoder.nextMacroOffset;
    const std::optional<QByteArray> image = PackDeviceImage(encoder);
    if (!image) {
        // Five uppercase digits, so 0x1A2B becomes "01A2B", the same width as a dump address.
        const auto hex = [](int value) {
            return QString::number(value, 16).toUpper().rightJustified(5, QLatin1Char('0'));
        };
        throw KorvoError(QStringLiteral("the macros end at offset 0x%1; the device holds them only below 0x%2")
                             .arg(hex(encoder.nextMacroOffset), hex(kMacroImageLimit)));
    }
    return *image;
}
