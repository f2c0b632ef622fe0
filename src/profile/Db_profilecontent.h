#pragma once
// The in-memory model of the mouse's configuration and its profile file.
#include <QDomDocument>
#include <QString>

#include <array>

#include "macro/Db_profilemacrocontent.h"

// Function classes of a button assignment (`Simulator`).
namespace SimulatorCode {
constexpr int Disabled = 1;
constexpr int LeftButton = 2;
constexpr int RightButton = 3;
constexpr int MiddleButton = 4;
constexpr int Button4 = 5;
constexpr int Button5 = 6;
constexpr int Macro = 7;
constexpr int Keyboard = 8;
constexpr int Multimedia = 9;
constexpr int RapidFire = 10;
constexpr int ProfileSwitch = 11;
constexpr int Dpi = 12;
constexpr int SensorOnOff = 13;
}  // namespace SimulatorCode

constexpr int kProfileCount = 4;
constexpr int kButtonCount = 7;
constexpr int kDpiLevelCount = 4;

struct SdbTriggerContent {
    int Simulator = 0;
    int Object = 0;
    QString MacroName;
    QString MacroPath;
    QString Text;
    TdbProfileMacroContent macro;  // never filled; kept with the record
    bool operator==(const SdbTriggerContent&) const = default;
};

struct SdbProfile {
    std::array<SdbTriggerContent, kButtonCount> triggers{};
    int EnableDPI = 0;
    int IndependentXY = 0;
    std::array<int, kDpiLevelCount> AxisX{};
    std::array<int, kDpiLevelCount> AxisY{};
    int PollingRate = 0;
    int Mode = 0;
    int Color = 0;
    int LEDBrightness = 0;
    int OSSensitibity = 0;
    int OSDoubleCliclSpeed = 0;
    int ButtonResponseTime = 0;
    bool LockOSSettings = false;
    bool AngleSanpping = false;
    bool operator==(const SdbProfile&) const = default;
};

using SdbProfileSet = std::array<SdbProfile, kProfileCount>;

// Keyboard assignment parameter: modifier mask M and up to three key codes.
constexpr int KeyboardObject(int modifiers, int key1, int key2, int key3)
{
    return modifiers * 1000000 + key1 * 10000 + key2 * 100 + key3;
}

// The profile file operations. Each returns false when `file` does not exist
// (nothing read, nothing written: the writers never create a file). Readers
// throw FileFormatError on a file that does not parse and ConversionError
// (naming file and element) on a malformed number; fields read before the
// bad one stay changed. Writers return false when the file cannot be saved.
bool ReadTriggers(const QString& file, SdbProfileSet& set);
bool ReadAdvanced(const QString& file, SdbProfileSet& set);
bool WriteTriggers(const QString& file, const SdbProfileSet& set);
bool WriteAdvanced(const QString& file, const SdbProfileSet& set);

// Both parts with one parse and, for the writer, one save: what loading and
// saving a whole set use. Same results as the four above.
bool ReadProfileFile(const QString& file, SdbProfileSet& set);
bool WriteProfileFile(const QString& file, const SdbProfileSet& set);

// The same on a document already parsed (LoadXmlFile), for a command that
// reads a file and writes it back; `file` names it in messages. The readers
// throw as above; the writers only change the document.
void ReadProfileDocument(const QDomDocument& document, const QString& file, SdbProfileSet& set);
void WriteProfileDocument(QDomDocument& document, const SdbProfileSet& set);

class TdbProfileContent {
public:
    QString profilesFile;
    QString transferFile;
    SdbProfileSet profiles{};
    SdbProfileSet transferProfiles{};
    int currentProfile = 0;

    // False (nothing changed) when `folder` does not exist; otherwise records
    // folder + name + ".pof" and reads it when present, returning true.
    bool LoadProfileSet(const QString& folder, const QString& name);
    bool LoadTransferSet(const QString& folder, const QString& name);

    // Write the set into its recorded file when that file exists. Return true
    // even when there is nothing to write to, as callers expect; a failed
    // write of an existing file returns false.
    bool SaveProfileSet();
    bool SaveTransferSet();
};
