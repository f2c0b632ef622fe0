#pragma once
// One macro file (.mac): its script, repeat type and four free texts.
#include <QByteArray>
#include <QString>

#include <optional>

struct SdbMacro {
    QString Major;
    QString Description;
    QString Comment;
    QString CPIRemark;
    int RepeatType = 0;  // execution mode 1..5; 0 in a new file
    QString Syntax;      // script lines separated by CR LF
    bool operator==(const SdbMacro&) const = default;
};

class TdbProfileMacroContent {
public:
    SdbMacro macro;

    // Reads the file into `macro`. False when the file is missing (the record
    // is unchanged). Throws FileFormatError when it does not parse, and
    // ConversionError on a bad repeat type (the four texts are then read).
    bool LoadMacro(const QString& path);

    // Writes `macro` into an existing file, adding missing elements. False
    // when the file is missing (nothing is created) or cannot be written.
    bool SaveMacro(const QString& path);

    bool operator==(const TdbProfileMacroContent&) const = default;
};

// Creates a macro file from the DefaultMacro template filled with `macro`,
// in one atomic write. False, with an older file at `path` left whole, when
// the file cannot be written or a text holds a character XML cannot carry;
// `reason` (when given) and LastWriteError() say why.
bool CreateMacroFile(const QString& path, const SdbMacro& macro, QString* reason = nullptr);

// The bytes CreateMacroFile writes; nullopt, with `reason`, when a text holds
// a character XML cannot carry.
std::optional<QByteArray> MacroFileBytes(const SdbMacro& macro, QString* reason = nullptr);
