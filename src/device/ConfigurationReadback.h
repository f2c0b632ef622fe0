#pragma once
// The read-back of the mouse's configuration on a first start: the dump of
// its memory decoded into the working profile set, the profile names and
// rebuilt macro files.
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

#include "macro/Db_profilemacrocontent.h"
#include "profile/Db_profilecontent.h"
#include "profile/DeviceImage.h"
#include "profile/Profileencode.h"

// The translation of an English display text in the current language.
using TranslateText = std::function<QString(const QString& english)>;

// What the window does after a read-back; empty hooks are skipped.
struct ReadbackHooks {
    std::function<void(int profile, const QString& name)> showProfileName;  // the shell's name label
    std::function<void()> reloadPages;  // the Button page and the Advanced page load the current profile
};

struct ReadbackResult {
    std::array<bool, kProfileCount> nameRead{};  // names present in the image
    QStringList macroFilesWritten;
    QStringList macroFilesFailed;  // macro files that could not be written
    bool profileSetSaved = true;  // DecodeDumpIntoProfiles: the profile file was written
    QString saveError;            // the system's reason when it was not
};

// Where a rebuilt macro goes. Empty: a new file at `path` from the macro
// template (CreateMacroFile). A command that writes its outputs only after
// everything succeeded, or a fuzz target, keeps them elsewhere. Returns
// false when the macro could not be kept.
using MacroFileSink = std::function<bool(const QString& path, const SdbMacro& macro)>;

// Decodes the image into `profiles` and `names` and writes a macro file into
// `macroDir` (ending with "/") for every macro button, through `sink` when
// given. Fields whose stored value is not in their table, and texts that are
// absent, keep their values. Texts are cleaned (CleanText) before they
// become names; a macro's file name and its `MacroPath` always agree.
ReadbackResult DecodeImageIntoProfiles(const DeviceImage& image, SdbProfileSet& profiles, ProfileNames& names,
                                       const QString& macroDir, const TranslateText& translate,
                                       const MacroFileSink& sink = {});

// The whole read-back on the installed application: reads MacroData.txt,
// decodes it into the working set, the profile names and the profile index,
// saves the profile set and calls the hooks. Does nothing (and returns an
// empty result) when the dump cannot be read. A profile file that could not
// be saved shows in `profileSetSaved` and `saveError`, the macro files in
// `macroFilesFailed`.
ReadbackResult DecodeDumpIntoProfiles(const ReadbackHooks& hooks = {});

// Decodes a button's macro and writes it to basePath + ".mac" from the
// macro template (replacing any file there). Returns the execution mode;
// 0, with nothing written, when the slot holds no jump. `written` (when
// given) tells whether the file was written.
int RebuildMacroFile(const DeviceImage& image, int profile, int button, const QString& basePath,
                     bool* written = nullptr, const MacroFileSink& sink = {});

// A text read from the mouse as a file name that stays inside its folder:
// cleaned (CleanText), then path separators, drive colons, characters files
// cannot hold and ".." are replaced, blanks and dots trimmed from the ends;
// nothing left gives "Macro".
QString SafeMacroFileName(const QString& text);
