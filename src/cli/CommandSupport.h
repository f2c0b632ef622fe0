#pragma once
// What the commands of korvoctl share: console output, argument parsing and
// the loading of the files they take.
#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include "profile/Db_profilecontent.h"
#include "device/MacroDump.h"
#include "profile/DeviceImage.h"
#include "profile/Profileencode.h"
#include "settings/Errors.h"
#include "settings/TextFile.h"

// Bad usage of a command; reported with a pointer to its --help.
class UsageError : public KorvoError {
public:
    using KorvoError::KorvoError;
};

// The global options of the tool, valid while a command runs.
struct ToolOptions {
    bool json = false;
    bool verbose = false;
    bool quiet = false;
    bool outputToStdout = false;  // -o -: messages go to standard error
};
ToolOptions& GlobalToolOptions();

// A line on standard output (standard error while the command's output goes
// to standard output) or standard error; control characters other than the
// line breaks of `text` are printed as escapes.
void PrintLine(const QString& text);
void PrintError(const QString& text);
bool WriteStandardOutput(const QByteArray& bytes);
QByteArray ReadStandardInput();  // throws KorvoError beyond kMaxInputFileBytes
// One JSON document on one line of standard output.
void PrintJson(const QJsonValue& value);
// A warning on standard error, unless -q.
void PrintWarning(const QString& text);

// Parses a command's arguments against its options and checks the number of
// positional arguments. Throws UsageError.
class CommandArguments {
public:
    CommandArguments(const QStringList& arguments, const QList<QCommandLineOption>& options, int minPositional,
                     int maxPositional);

    QStringList positional() const { return parser_.positionalArguments(); }
    bool isSet(const QString& name) const { return parser_.isSet(name); }
    QString value(const QString& name) const { return parser_.value(name); }
    // The option's value; throws UsageError when the option is missing.
    QString required(const QString& name) const;
    // The option's value as a decimal number within first..last.
    int number(const QString& name, int first, int last) const;

private:
    QCommandLineParser parser_;
};

// The whole content of a file; throws KorvoError, with the system's reason,
// when it cannot be read or is larger than kMaxInputFileBytes.
QByteArray ReadInputFile(const QString& path);

// Writes a file atomically ("-": standard output); prints the system's
// reason and returns false on failure, with an older file left whole.
bool WriteOutputFile(const QString& path, const QByteArray& bytes);
// The same for all outputs of a command at once: no target is replaced
// unless every one of them could be written.
bool WriteOutputFiles(const QList<FileOutput>& files);

// True when both paths name the same file (the same inode when both exist,
// else the same path once the folder's links are resolved).
bool SameFile(const QString& a, const QString& b);
// Throws UsageError when an output is one of the inputs or another output.
void CheckOutputPaths(const QStringList& inputs, const QStringList& outputs);

// Warns on standard error about malformed or missing lines of a dump.
void WarnAboutDump(const QString& path, const DumpContent& dump);

// A memory image from a 73,728-byte image file or from a dump text (warning
// on standard error about malformed or missing dump lines). Throws
// KorvoError for anything else.
DeviceImage LoadImageOrDump(const QString& path);

// --names "N0,N1,N2,N3": the four profile names of an image.
extern const QCommandLineOption kNamesOption;
// "Profile 0" .. "Profile 3".
ProfileNames DefaultProfileNames();
// The names given with --names, else the default ones. Throws UsageError.
ProfileNames ProfileNamesArgument(const CommandArguments& args);

// The image of a profile file with its macro files, checksum stored, as it
// goes to the mouse; `nextMacroOffset` (when given) where its macros end.
// Throws KorvoError when the file is broken or the macros do not fit.
QByteArray EncodeProfileFile(const QString& path, const ProfileNames& names, int* nextMacroOffset = nullptr);
// The same for a set already loaded.
QByteArray EncodeProfileSet(const SdbProfileSet& set, const ProfileNames& names, int* nextMacroOffset = nullptr);

// The profile set of a profile file; throws KorvoError when the file is
// missing or broken.
SdbProfileSet LoadProfileFile(const QString& path);

// The macro files the macro buttons of a set name: inputs of an encoding.
QStringList MacroFilesOf(const SdbProfileSet& set);
