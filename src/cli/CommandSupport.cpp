#include "cli/CommandSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cctype>
#include <cstdio>

#include "device/MacroDump.h"
#include "device/MacroImage.h"
#include "settings/Subroutines.h"
#include "settings/TextFile.h"

namespace {

void writeTo(FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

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

}  // namespace

ToolOptions& GlobalToolOptions()
{
    static ToolOptions options;
    return options;
}

void PrintLine(const QString& text)
{
    writeTo(GlobalToolOptions().outputToStdout ? stderr : stdout, (text + QLatin1Char('\n')).toUtf8());
}

void PrintJson(const QJsonValue& value)
{
    const QByteArray line = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                            : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    writeTo(stdout, line + '\n');
}

void PrintWarning(const QString& text)
{
    if (!GlobalToolOptions().quiet)
        PrintError(text);
}

void PrintError(const QString& text)
{
    writeTo(stderr, (text + QLatin1Char('\n')).toUtf8());
}

bool WriteStandardOutput(const QByteArray& bytes)
{
    const bool ok = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
    return std::fflush(stdout) == 0 && ok;
}

QByteArray ReadStandardInput()
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        throw KorvoError(QStringLiteral("standard input cannot be read"));
    return input.readAll();
}

CommandArguments::CommandArguments(const QStringList& arguments, const QList<QCommandLineOption>& options,
                                   int minPositional, int maxPositional)
{
    parser_.addOptions(options);
    if (!parser_.parse(QStringList{QStringLiteral("korvoctl")} + arguments))
        throw UsageError(parser_.errorText());
    const qsizetype count = parser_.positionalArguments().size();
    if (count < minPositional)
        throw UsageError(QStringLiteral("missing argument"));
    if (count > maxPositional)
        throw UsageError(QStringLiteral("unexpected argument '%1'").arg(parser_.positionalArguments().at(maxPositional)));
}

QString CommandArguments::required(const QString& name) const
{
    if (!parser_.isSet(name))
        throw UsageError(QStringLiteral("option %1%2 is required")
                             .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name));
    return parser_.value(name);
}

int CommandArguments::number(const QString& name, int first, int last) const
{
    const int value = StrToIntStrict(required(name), QStringLiteral("option %1").arg(name));
    if (value < first || value > last)
        throw UsageError(QStringLiteral("option %1 must lie in %2..%3, not %4").arg(name).arg(first).arg(last).arg(value));
    return value;
}

QByteArray ReadInputFile(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw KorvoError(QStringLiteral("%1: the file cannot be read").arg(path));
    return file.readAll();
}

bool WriteOutputFile(const QString& path, const QByteArray& bytes)
{
    if (path == QLatin1String("-")) {
        if (WriteStandardOutput(bytes))
            return true;
        PrintError(QStringLiteral("korvoctl: standard output cannot be written"));
        return false;
    }
    if (WriteFileAtomic(path, bytes))
        return true;
    PrintError(QStringLiteral("korvoctl: %1: the file cannot be written").arg(path));
    return false;
}

void WarnAboutDump(const QString& path, const DumpContent& dump)
{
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

SdbProfileSet LoadProfileFile(const QString& path)
{
    SdbProfileSet set{};
    if (!ReadTriggers(path, set) || !ReadAdvanced(path, set))
        throw KorvoError(QStringLiteral("%1: no such profile file").arg(path));
    return set;
}

const QCommandLineOption kNamesOption(QStringLiteral("names"), QString(), QStringLiteral("N0,N1,N2,N3"));

ProfileNames DefaultProfileNames()
{
    ProfileNames names;
    for (int k = 0; k < kProfileCount; ++k)
        names[k] = QStringLiteral("Profile %1").arg(k);
    return names;
}

ProfileNames ProfileNamesArgument(const CommandArguments& args)
{
    ProfileNames names = DefaultProfileNames();
    if (args.isSet(kNamesOption.names().first())) {
        const QStringList given = args.value(kNamesOption.names().first()).split(QLatin1Char(','));
        if (given.size() != kProfileCount)
            throw UsageError(QStringLiteral("--names takes four names separated by commas"));
        std::copy(given.begin(), given.end(), names.begin());
    }
    return names;
}

QByteArray EncodeProfileFile(const QString& path, const ProfileNames& names, int* nextMacroOffset)
{
    TProfileEncode encoder;
    encoder.BuildDeviceImage(LoadProfileFile(path), names, ReadMacroScript);
    if (nextMacroOffset)
        *nextMacroOffset = encoder.nextMacroOffset;
    const std::optional<QByteArray> image = PackDeviceImage(encoder);
    if (!image) {
        const auto hex = [](int value) {
            return QString::number(value, 16).toUpper().rightJustified(5, QLatin1Char('0'));
        };
        throw KorvoError(QStringLiteral("the macros end at offset 0x%1; the device holds them only below 0x%2")
                             .arg(hex(encoder.nextMacroOffset), hex(kMacroImageLimit)));
    }
    return *image;
}
