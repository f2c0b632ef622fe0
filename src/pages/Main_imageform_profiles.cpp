/*
 * Builds the Profiles page and moves single profiles between .pof files and the working profile
 * set held in App().profileContent. Build places the pictures, six buttons, two name grids and a
 * painted scroll bar, and wires each button to its click handler. ShowPage fills the right grid
 * with the working set's profile names and the left grid with the .pof files of the profile
 * folder. Import copies profile 0 of the selected file into the chosen slot, and Export copies
 * that slot into profile 0 of a chosen file. New, Load, Delete and Save only create, copy or
 * remove whole files. isWorkingSetFile keeps every one of these actions off the working set's own
 * file.
 */
#include "pages/Main_imageform_profiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include "app/App.h"
#include "app/MainMessages.h"
#include "app/MainUnit.h"
#include "pages/Main_image_tabcontrol.h"
#include "pages/PageControls.h"
#include "pages/PageDialogs.h"
#include "profile/ProfileLibrary.h"
#include "settings/Errors.h"
#include "settings/Fileexecuate.h"
#include "settings/Getinifile.h"
#include "settings/Resources.h"
#include "skin/Placecontrol.h"
#include "skin/Skin_button.h"
#include "skin/Skin_windowshape.h"

namespace {

// Filter handed to the open and save dialogs, so they list only profile files.
const QString kFilter = QStringLiteral("*.pof");
// Joined to both the default and the current profile folder in isWorkingSetFile, so either copy
// counts as protected.
const QString kWorkingSetFileName = QStringLiteral("DefaultScript.pof");

// The hints are the program's own texts, as they stand.
const PageControlRow kControls[] = {
    {"im_ProfileBox", PageControlKind::Picture, "ProfileBox", "rectWH,37,187,268,17"},
    {"im_NameBox", PageControlKind::Picture, "ProfileNameBox", "rectWH,350,187,396,17"},
    {"bt_ProfileImport", PageControlKind::Button, "ProfileArrowImport", "rectWH,316,293,34,34", "Export"},
    {"bt_ProfileExport", PageControlKind::Button, "ProfileArrowExport", "rectWH,316,336,34,34", "Inport"},
    {"bt_ProfileNew", PageControlKind::Button, "New", "rectWH,203,473,31,31"},
    {"bt_ProfileLoad", PageControlKind::Button, "Load", "rectWH,306,473,31,31"},
    {"bt_ProfileDelete", PageControlKind::Button, "Delete", "rectWH,408,473,31,31"},
    {"bt_ProfileSave", PageControlKind::Button, "Save", "rectWH,511,473,31,31"},
};

// Always asks for the English variant, whatever language the program is set to.
QImage englishPicture(const QString& name)
{
    QImage picture;
    LoadLocalizedPng(picture, name, QStringLiteral("English"));
    return picture;
}

// The profile list's scroll bar is a picture only: the list never scrolls.
QPixmap scrollBarPicture(QSize size)
{
    // Paints the background stretched over the whole bar, the up arrow at the top and the down
    // arrow at the bottom, then stretches the thumb between them at x 2. With 16-pixel arrows on
    // the 242-high bar, the thumb would span y 16 to 226.
    QPixmap bar(size);
    bar.fill(Qt::black);
    QPainter painter(&bar);
    const QImage up = englishPicture(QStringLiteral("ArrowUp1"));
    const QImage down = englishPicture(QStringLiteral("ArrowDown1"));
    painter.drawImage(QRect(QPoint(0, 0), size), englishPicture(QStringLiteral("ScrollBarBG")));
    painter.drawImage(0, 0, up);
    painter.drawImage(0, size.height() - down.height(), down);
    const QImage thumb = englishPicture(QStringLiteral("ScrollBar"));
    painter.drawImage(QRect(2, up.height(), thumb.width(), size.height() - up.height() - down.height()), thumb);
    return bar;
}

}  // namespace

// Only hands the background picture names to TPageBase; Build creates the controls.
TMainImageFormProfiles::TMainImageFormProfiles(QWidget* form)
    : TPageBase(form, QStringLiteral("im_ProfilesBackgroundImage"), QStringLiteral("im_ProfilesBackgroundImage2"),
                QStringLiteral("ProfilesBackground"))
{
}

TMainImageFormProfiles::~TMainImageFormProfiles() = default;

void TMainImageFormProfiles::Build()
{
    // built follows kControls order, and the casts below depend on it: entries 0 and 1 are
    // pictures, 2 to 7 are buttons. Reordering kControls without changing the casts breaks them.
    QWidget* built[std::size(kControls)] = {};
    for (size_t i = 0; i < std::size(kControls); ++i)
        built[i] = AddControl(BuildPageControl(form_, kControls[i], skins_), QLatin1String(kControls[i].name));
    im_ProfileBox = static_cast<QLabel*>(built[0]);
    im_NameBox = static_cast<QLabel*>(built[1]);
    bt_ProfileImport = static_cast<QPushButton*>(built[2]);
    bt_ProfileExport = static_cast<QPushButton*>(built[3]);
    bt_ProfileNew = static_cast<QPushButton*>(built[4]);
    bt_ProfileLoad = static_cast<QPushButton*>(built[5]);
    bt_ProfileDelete = static_cast<QPushButton*>(built[6]);
    bt_ProfileSave = static_cast<QPushButton*>(built[7]);

    // One selection colour shared by both grids.
    const QColor selection(56, 54, 60);
    advsg_ProfileFileList = AddControl(BuildNameGrid(form_, QStringLiteral("rectWH,44,210,268,238"), 267, 1, selection),
                                       QStringLiteral("advsg_ProfileFileList"));
    advsg_ProfileList = AddControl(BuildNameGrid(form_, QStringLiteral("rectWH,357,210,397,238"), 397, 4, selection),
                                   QStringLiteral("advsg_ProfileList"));
    // The label is placed before its pixmap is painted, so scrollBarPicture gets the placed size.
    advssb_ProfileList = AddControl(new QLabel(form_), QStringLiteral("advssb_ProfileList"));
    PlaceControl(advssb_ProfileList, QStringLiteral("rectWH,738,210,17,242"));
    advssb_ProfileList->setPixmap(scrollBarPicture(advssb_ProfileList->size()));

    // Pairs each button with its member handler; the lambda below captures the handler by value
    // for each pair.
    const std::pair<QPushButton*, void (TMainImageFormProfiles::*)()> handlers[] = {
        {bt_ProfileImport, &TMainImageFormProfiles::bt_ProfileImportClick},
        {bt_ProfileExport, &TMainImageFormProfiles::bt_ProfileExportClick},
        {bt_ProfileNew, &TMainImageFormProfiles::bt_ProfileNewClick},
        {bt_ProfileLoad, &TMainImageFormProfiles::bt_ProfileLoadClick},
        {bt_ProfileDelete, &TMainImageFormProfiles::bt_ProfileDeleteClick},
        {bt_ProfileSave, &TMainImageFormProfiles::bt_ProfileSaveClick},
    };
    // form_ is the connection's context, so the connections end when form_ is destroyed.
    for (const auto& [button, handler] : handlers)
        QObject::connect(button, &QPushButton::clicked, form_, [this, handler = handler] { (this->*handler)(); });
}

void TMainImageFormProfiles::ShowPage()
{
    // The background is lowered and each control raised so all of them stack above it. The file
    // list is read again on every show, so files added outside the program appear.
    SetPageVisible(true);
    background_->lower();
    for (QWidget* control : std::initializer_list<QWidget*>{
             panel_, im_ProfileBox, im_NameBox, advsg_ProfileFileList, advsg_ProfileList, advssb_ProfileList,
             bt_ProfileImport, bt_ProfileExport, bt_ProfileNew, bt_ProfileLoad, bt_ProfileDelete, bt_ProfileSave})
        control->raise();
    const TApp& app = App();
    for (int k = 0; k < kProfileCount; ++k)
        advsg_ProfileList->item(k, 0)->setText(app.profileNames[k]);
    refreshFileList();
}

void TMainImageFormProfiles::refreshFileList()
{
    FillFileGrid(advsg_ProfileFileList, App().profileDir, QStringLiteral(".pof"));
}

QString TMainImageFormProfiles::selectedFileName() const
{
    return SelectedGridText(advsg_ProfileFileList);
}

int TMainImageFormProfiles::targetProfile() const
{
    // A grid with no selected row gives -1, which clamps to slot 0; a row past the end clamps to
    // the last slot.
    return std::clamp(advsg_ProfileList->currentRow(), 0, kProfileCount - 1);
}

// Compares absolute paths, so relative or differently written paths to the same file still match.
bool TMainImageFormProfiles::isWorkingSetFile(const QString& path) const
{
    const TApp& app = App();
    const QFileInfo target(path);
    // DefaultScript.pof of the Profile folder is the working set's file by
    // the program's own convention, whatever the index names.
    return target.absoluteFilePath() == QFileInfo(app.profileContent.profilesFile).absoluteFilePath()
           || target.absoluteFilePath() == QFileInfo(app.defaultProfileDir + kWorkingSetFileName).absoluteFilePath()
           || target.absoluteFilePath() == QFileInfo(app.profileDir + kWorkingSetFileName).absoluteFilePath();
}

// Returns an empty string when the dialog is cancelled or the name points at the working set's
// file. The extension is applied before the check, so the check sees the name that will actually
// be written.
QString TMainImageFormProfiles::chooseTarget(const QString& proposed)
{
    const QString chosen = PageDialogs().SaveFile(form_, App().profileDir, proposed, kFilter);
    if (chosen.isEmpty())
        return {};
    const QString target = WithProfileExtension(chosen);
    if (isWorkingSetFile(target)) {
        InformUser(form_, QStringLiteral("\"%1\" holds the working profile set and cannot be replaced from here."),
                   target);
        return {};
    }
    return target;
}

void TMainImageFormProfiles::bt_ProfileImportClick()
{
    // Nothing happens when no file row is selected.
    const QString fileName = selectedFileName();
    if (fileName.isEmpty())
        return;
    TApp& app = App();
    const QString path = app.profileDir + fileName;
    // A damaged or foreign file changes nothing: it is read whole first.
    if (const auto problem = ProfileFileProblem(path)) {
        InformUser(form_, QStringLiteral("The profile file \"%1\" cannot be imported."), fileName, *problem);
        refreshFileList();
        return;
    }
    TdbProfileContent& content = app.profileContent;
    // Drops the last four characters, the ".pof" the file grid lists, so "Game.pof" becomes
    // "Game".
    const QString baseName = fileName.left(fileName.size() - 4);
    try {
        content.LoadTransferSet(app.profileDir, baseName);
    } catch (const KorvoError& error) {
        InformUser(form_, QStringLiteral("The profile file \"%1\" cannot be imported."), fileName, error.message());
        return;
    }
    // The profile goes into the slot highlighted in the right grid, after the whole file has
    // loaded without error.
    const int t = targetProfile();
    CopyProfileFields(content.transferProfiles[0], content.profiles[t]);
    // A failed save only informs the user; the slot, its name and the index below are still
    // updated.
    if (!content.SaveProfileSet())
        InformUser(form_, QStringLiteral("The working profile set could not be saved to \"%1\"."),
                   content.profilesFile);

    advsg_ProfileList->item(t, 0)->setText(baseName);
    // Without the main shell, the name is written straight into app.profileNames.
    if (MainForm && MainForm->shell())
        MainForm->shell()->ShowProfileName(t, baseName);
    else
        app.profileNames[t] = baseName;
    WriteIndexValue(app.language, QStringLiteral("ProfileName%1").arg(t), baseName);
    // The Button and Advanced pages hold a working copy of the current
    // profile and store it back on the next tab change: they must reload.
    if (t == content.currentProfile)
        PostWindowMessage(form_, UM_ProfileChanged);
    // Posted after every successful import, whether or not the current slot changed.
    PostWindowMessage(form_, UM_ApplyProfilesPage);
}

void TMainImageFormProfiles::bt_ProfileExportClick()
{
    const QString target = chooseTarget({});
    if (target.isEmpty())
        return;
    TApp& app = App();
    TdbProfileContent& content = app.profileContent;
    // An existing file is checked and edited in place. A new one is built in a work file and
    // renamed at the end.
    const bool existed = QFileInfo::exists(target);
    if (existed) {
        // An existing file keeps its other profiles; its profile 0 is replaced.
        if (const auto problem = ProfileFileProblem(target)) {
            InformUser(form_, QStringLiteral("The profile file \"%1\" cannot be written to."), target, *problem);
            return;
        }
        if (!PageDialogs().Confirm(
                form_, App()
                           .Translate(QStringLiteral("The file \"%1\" already exists. Replace its profile with "
                                                     "the chosen one?"))
                           .arg(QDir::toNativeSeparators(target))))
            return;
    }
    // A new file is made whole beside its place and then renamed into it:
    // it never shows with the working set's profile in place of the chosen.
    const QFileInfo info(target);
    const QString folder = info.absolutePath() + QLatin1Char('/');
    const QString baseName = info.fileName().left(info.fileName().size() - 4);
    // For a new "Game.pof" the work file is ".Game.export.pof" in the same folder. For an existing
    // one, the work name is "Game" and the work file is the target itself.
    const QString workName = existed ? baseName : QStringLiteral(".%1.export").arg(baseName);
    const QString workFile = folder + workName + QStringLiteral(".pof");
    try {
        if (!existed) {
            // A new file is seeded with the working set's file when it exists, or else with the
            // built-in English set, so it holds a full set to carry the profile.
            const bool copied = QFileInfo::exists(content.profilesFile)
                                    ? CopyFileReplacing(content.profilesFile, workFile)
                                    : WriteResourceToFile(QStringLiteral("DefaultScript_English"), workFile);
            if (!copied)
                throw KorvoError(QStringLiteral("The folder cannot be written."));
        }
        // The profile goes into the file that was chosen, wherever it lies.
        content.LoadTransferSet(folder, workName);
        // The opposite direction to Import: the highlighted slot goes into profile 0 of the file.
        CopyProfileFields(content.profiles[targetProfile()], content.transferProfiles[0]);
        if (!content.SaveTransferSet())
            throw KorvoError(QStringLiteral("The file could not be saved."));
        if (!existed) {
            if (!QFile::rename(workFile, target))
                throw KorvoError(QStringLiteral("The file could not be renamed into place."));
            // After the rename the transfer set names the final file, not the work file.
            content.transferFile = target;
        }
    } catch (const KorvoError& error) {
        // Only a new export's work file is removed; an existing target is left as the failed save
        // left it.
        if (!existed)
            QFile::remove(workFile);
        InformUser(form_, QStringLiteral("The file \"%1\" could not be written."), target, error.message());
        return;
    }
    refreshFileList();
    // Re-selects the written file so the user sees it in the refreshed list.
    SelectGridRow(advsg_ProfileFileList, info.fileName());
}

void TMainImageFormProfiles::bt_ProfileNewClick()
{
    const QString target = chooseTarget({});
    // ConfirmReplace is asked only after chooseTarget has ruled out the working set's file.
    if (target.isEmpty() || !ConfirmReplace(form_, target))
        return;
    const TApp& app = App();
    // Uses the built-in set for the current language, falling back to English when there is none.
    const QString resource = HasResource(QStringLiteral("DefaultScript_") + app.language)
                                 ? QStringLiteral("DefaultScript_") + app.language
                                 : QStringLiteral("DefaultScript_English");
    if (!WriteResourceToFile(resource, target)) {
        InformUser(form_, QStringLiteral("The file \"%1\" could not be written."), target);
        return;
    }
    refreshFileList();
    SelectGridRow(advsg_ProfileFileList, QFileInfo(target).fileName());
}

// Copies a profile file from anywhere into the profile folder under the same file name.
void TMainImageFormProfiles::bt_ProfileLoadClick()
{
    const TApp& app = App();
    const QString chosen = PageDialogs().OpenFile(form_, app.profileDir, kFilter);
    if (chosen.isEmpty())
        return;
    const QString fileName = QFileInfo(chosen).fileName();
    const QString target = app.profileDir + fileName;
    // A file chosen from the profile folder itself is not copied, only selected.
    if (QFileInfo(chosen).absoluteFilePath() == QFileInfo(target).absoluteFilePath()) {
        refreshFileList();
        SelectGridRow(advsg_ProfileFileList, fileName);
        return;
    }
    // The source is checked first, then the target's protection, and only then does
    // CopyAfterAsking ask and copy.
    if (const auto problem = ProfileFileProblem(chosen)) {
        InformUser(form_, QStringLiteral("\"%1\" is not a profile file that can be loaded."), chosen, *problem);
        return;
    }
    if (isWorkingSetFile(target)) {
        InformUser(form_, QStringLiteral("\"%1\" holds the working profile set and cannot be replaced from here."),
                   target);
        return;
    }
    if (!CopyAfterAsking(form_, chosen, target))
        return;
    refreshFileList();
    SelectGridRow(advsg_ProfileFileList, fileName);
}

void TMainImageFormProfiles::bt_ProfileDeleteClick()
{
    const QString fileName = selectedFileName();
    if (fileName.isEmpty())
        return;
    const QString path = App().profileDir + fileName;
    if (isWorkingSetFile(path)) {
        InformUser(form_, QStringLiteral("\"%1\" holds the working profile set and cannot be deleted."), fileName);
        return;
    }
    // A file that is already gone is not an error; the list is simply refreshed.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        InformUser(form_, QStringLiteral("The file \"%1\" could not be deleted."), path);
    refreshFileList();
}

void TMainImageFormProfiles::bt_ProfileSaveClick()
{
    const QString fileName = selectedFileName();
    if (fileName.isEmpty())
        return;
    const QString source = App().profileDir + fileName;
    // Saves the selected file under a new name; the selected name is offered as the default.
    const QString target = chooseTarget(fileName);
    if (target.isEmpty())
        return;
    // Choosing the same file again does nothing, since a file would otherwise be copied onto
    // itself.
    if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        return;
    if (!CopyAfterAsking(form_, source, target))
        return;
    refreshFileList();
}
