#pragma once
// One macro file (.mac): its script, repeat type and four free texts.
#include <QString>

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

// Creates a macro file from the DefaultMacro template and fills it with
// `macro`. False when the file cannot be written.
bool CreateMacroFile(const QString& path, const SdbMacro& macro);
