// The Macro page's macro files (New, Delete, select, Save) and the
// assignment of a macro to a button (Load).
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>

#include "app/App.h"
#include "app/MainMessages.h"
#include "app/MainUnit.h"
#include "device/Io_tarvox.h"
#include "device/MacroImage.h"
#include "device/MouseAccess.h"
#include "dialogs/FORM_MessageConfirm.h"
#include "macro/Db_profilemacrocontent.h"
#include "macro/MacroGrid.h"
#include "pages/Main_imageform_macro.h"
#include "pages/Main_imageform_main.h"
#include "platform/WindowMessage.h"
#include "profile/Profileencode.h"
#include "settings/Errors.h"
#include "settings/Fileexecuate.h"

namespace {

// Simulator codes stored in a trigger. bt_LoadClick treats 2 as a left click when it applies the
// left-click rule, and writes 7 into a trigger to mark it as a macro assignment.
constexpr int kSimulatorLeftClick = 2;
constexpr int kSimulatorMacro = 7;

// This is the translator handed to ScriptToGrid and GridToScript, so step names in the grid appear
// in the current language while the file keeps what GridToScript produces.
QString lookup(const QString& text)
{
    return App().Translate(text);
}

}  // namespace

// When the Macro folder holds no .mac files, one empty row is shown so the grid still has a row.
// Delete relies on this when it selects cell (0, 0), and Record checks for it with rowCount() ==
// 1.
void TMainImageFormMacro::RefreshMacroList()
{
    QStringList names;
    ListFiles(App().macroDir, QStringLiteral(".mac"), names);
    if (names.isEmpty())
        names.append(QString());
    advsg_MacroList->setRowCount(int(names.size()));
    for (int r = 0; r < names.size(); ++r) {
        auto* item = new QTableWidgetItem(names[r]);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        advsg_MacroList->setItem(r, 0, item);
    }
}

// An empty name skips the file and converts a default content. Splitting an empty Syntax gives one
// empty string, so the list is cleared to give zero lines instead of a single blank one. If a read
// error occurs, the grid is emptied and the error is shown.
void TMainImageFormMacro::LoadSelectedMacro()
{
    if (recording == 1)
        return;
    const QString name = selectedMacroName();
    TdbProfileMacroContent content;
    try {
        if (!name.isEmpty())
            content.LoadMacro(QDir(App().macroDir).filePath(name));
        scriptLines = content.macro.Syntax.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        if (content.macro.Syntax.isEmpty())
            scriptLines.clear();
        steps_ = ScriptToGrid(scriptLines, lookup);
    } catch (const KorvoError& error) {
        steps_ = TMacroSteps();
        showError(QStringLiteral("The macro %1 cannot be read: %2").arg(name, error.message()));
    }
    showSteps();
}

void TMainImageFormMacro::advsg_MacroListClickCell(int)
{
    LoadSelectedMacro();
}

// The dialog only supplies a base name. Its directory is dropped and ".mac" is appended, so
// choosing "Fast" in any folder creates "Fast.mac" in macroDir. The new empty macro is then
// selected in the list and the grid is cleared.
void TMainImageFormMacro::bt_MacroNewClick()
{
    if (recording == 1)
        return;
    ClosePopups();
    const QString macroDir = App().macroDir;
    QDir().mkpath(macroDir);
    const QString chosen = QFileDialog::getSaveFileName(form_, lookup(QStringLiteral("New")), macroDir,
                                                        QStringLiteral("*.mac"), nullptr,
                                                        QFileDialog::DontUseNativeDialog);
    if (chosen.isEmpty())
        return;
    // Macros live in the Macro folder, where the list looks for them.
    const QString name = QFileInfo(chosen).fileName() + QStringLiteral(".mac");
    if (!CreateMacroFile(QDir(macroDir).filePath(name), SdbMacro{})) {
        showError(QStringLiteral("The macro file %1 cannot be written.").arg(name));
        return;
    }
    RefreshMacroList();
    for (int r = 0; r < advsg_MacroList->rowCount(); ++r)
        if (advsg_MacroList->item(r, 0)->text() == name) {
            advsg_MacroList->setCurrentCell(r, 0);
            break;
        }
    steps_ = TMacroSteps();
    scriptLines.clear();
    showSteps();
    setScrollPosition();
}

// After the file is removed, row 0 is selected and loaded. If that was the last macro, row 0 is
// the empty placeholder row and the grid ends up empty.
void TMainImageFormMacro::bt_MacroDeleteClick()
{
    if (recording == 1)
        return;
    ClosePopups();
    const QString name = selectedMacroName();
    if (!name.isEmpty())
        QFile::remove(QDir(App().macroDir).filePath(name));
    RefreshMacroList();
    advsg_MacroList->setCurrentCell(0, 0);
    LoadSelectedMacro();
    setScrollPosition();
}

// Save only rewrites a file that already exists, and creating files is left to New. A conversion
// error returns before scriptLines or the file change. On success the lines are joined with CRLF,
// and the execution mode is stored as RepeatType.
void TMainImageFormMacro::bt_SaveClick()
{
    if (recording == 1)
        return;
    ClosePopups();
    const QString name = selectedMacroName();
    if (name.isEmpty())
        return;
    QStringList lines;
    try {
        lines = GridToScript(steps_, lookup);
    } catch (const ConversionError& error) {
        // Nothing half-converted reaches the file.
        showError(QStringLiteral("The macro was not saved: %1").arg(error.message()));
        return;
    }
    scriptLines = lines;
    TdbProfileMacroContent content;
    content.macro.RepeatType = executionMode;
    content.macro.Syntax = scriptLines.join(QStringLiteral("\r\n"));
    const QString path = QDir(App().macroDir).filePath(name);
    if (QFileInfo::exists(path) && !content.SaveMacro(path))
        showError(QStringLiteral("The macro file %1 cannot be written.").arg(name));
}

// Encodes every profile with the proposed trigger placed in a local set, then checks the resulting
// macro offset against the device's memory. The page's profiles are only changed by bt_LoadClick,
// after this returns true.
bool TMainImageFormMacro::macroFitsMouse(int profile, int button, const SdbTriggerContent& trigger) const
{
    TApp& app = App();
    SdbProfileSet set = app.profileContent.profiles;
    set[profile].triggers[button] = trigger;
    ProfileNames names;
    for (int k = 0; k < kProfileCount; ++k)
        names[k] = app.profileNames[k];
    TProfileEncode encoder;
    try {
        encoder.BuildDeviceImage(set, names, ReadMacroScript);
    } catch (const KorvoError& error) {
        showError(QStringLiteral("The macro cannot be put on the button: %1").arg(error.message()));
        return false;
    }
    if (!ImageFitsDevice(encoder.nextMacroOffset)) {
        showError(QStringLiteral("The macros no longer fit in the mouse's memory with %1 on this button. Shorten "
                                 "the macro or take macros off other buttons; nothing was changed.")
                      .arg(trigger.MacroName));
        return false;
    }
    return true;
}

// Does nothing while a list still shows its placeholder, or when no macro file is selected.
void TMainImageFormMacro::bt_LoadClick()
{
    if (recording == 1)
        return;
    ClosePopups();
    if (labels_[ProfileList]->toolTip() == lookup(QStringLiteral("Select Profile")) ||
        labels_[ButtonList]->toolTip() == lookup(QStringLiteral("Select Button")) ||
        labels_[ExecutionList]->toolTip().isEmpty())
        return;
    const QString name = selectedMacroName();
    if (name.isEmpty())
        return;  // no macro file: nothing to assign
    TApp& app = App();
    const int p = selectedProfile;
    const int b = selectedButton;
    SdbProfile& profile = app.profileContent.profiles[p];
    // Refuses to replace the left click of the only button in this profile that has one. The
    // confirmation dialog is shown instead and nothing is stored.
    if (profile.triggers[b].Simulator == kSimulatorLeftClick) {
        int others = 0;
        for (int i = 0; i < kButtonCount; ++i)
            if (i != b && profile.triggers[i].Simulator == kSimulatorLeftClick)
                ++others;
        if (others == 0) {
            MessageConfirm->exec();
            return;
        }
    }
    SdbTriggerContent trigger = profile.triggers[b];
    // Drops the four characters of ".mac", so "Fast.mac" is labelled "Fast".
    trigger.Text = name.left(name.size() - 4);
    trigger.Simulator = kSimulatorMacro;
    trigger.Object = executionMode;
    trigger.MacroName = name;
    trigger.MacroPath = QDir(app.macroDir).filePath(name);
    if (!macroFitsMouse(p, b, trigger))
        return;
    // Saves the profile set and reloads it, then refreshes the Main page's button rows when the
    // edited profile is the current one. After that it notifies the form and signals the device to
    // apply.
    profile.triggers[b] = trigger;
    app.profileContent.SaveProfileSet();
    app.profileContent.LoadProfileSet(app.defaultProfileDir, app.profileSetName);
    LoadSelectedMacro();
    if (p == app.profileContent.currentProfile && MainForm)
        MainForm->buttonPage()->LoadFromProfile();
    PostWindowMessage(form_, UM_ApplyMacroPage);
    if (!app.devicePath.isEmpty())
        SendWhenMouseFree(app.devicePath, [&] { return SignalApply(app.devicePath, 1); });
    setScrollPosition();
}
