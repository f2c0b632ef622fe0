/*
 * The Library page: a grid of the `.mac` files in the application's macro directory, two pop-up
 * choosers for a profile and a button, and five buttons that assign a file to the chosen button,
 * save that button's macro as a file, and delete, import or export library files. The Events
 * filter turns mouse presses, moves and enter/leave events on the backgrounds, combos and lists
 * into calls on the page. Each Chooser holds its widgets, pictures and highlighted row, and writes
 * its choice through a pointer into selectedProfile or selectedButton. ShowPage resets both
 * choices to -1, so the arrow buttons do nothing until both choosers are set again.
 */
#include "pages/Main_imageform_library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>

#include "app/App.h"
#include "app/MainMessages.h"
#include "device/MacroDump.h"
#include "dialogs/FORM_MessageConfirm.h"
#include "macro/Db_profilemacrocontent.h"
#include "macro/MacroLibrary.h"
#include "pages/PageControls.h"
#include "pages/PageDialogs.h"
#include "profile/MacroDecoder.h"
#include "profile/ProfileLibrary.h"
#include "settings/Errors.h"
#include "settings/Fileexecuate.h"
#include "skin/Picturestrip.h"
#include "skin/Placecontrol.h"
#include "skin/Skin_button.h"
#include "skin/Skin_windowshape.h"

namespace {

// The filter passed to each open and save dialog on this page.
const QString kFilter = QStringLiteral("*.mac");
// One row of a pop-up list is this tall, so a row index is y / 20 (y = 45 gives row 2); a list
// also opens this far below the top of its combo.
constexpr int kListRowHeight = 20;

// The hints are the program's own texts, as they stand.
const PageControlRow kControls[] = {
    {"im_MacroLibraryBox", PageControlKind::Picture, "LibraryMacroBox", "rectWH,31,191,268,17"},
    {"bt_LibraryArrowImport", PageControlKind::Button, "LibraryArrowImport", "rectWH,395,253,34,34", "Export"},
    {"bt_LibraryArrowExport", PageControlKind::Button, "LibraryArrowExport", "rectWH,395,376,34,34", "Inport"},
    {"bt_LibraryDelete", PageControlKind::Button, "Delete", "rectWH,39,479,31,31"},
    {"bt_LibraryImport", PageControlKind::Button, "Import", "rectWH,209,479,31,31"},
    {"bt_LibraryExport", PageControlKind::Button, "Export", "rectWH,302,479,31,31"},
};

// Languages whose Import caption is longer: the button sits further left.
bool importButtonShifted(const QString& language)
{
    // Matching is exact against App().language; any other language leaves the Import button at its
    // designed x of 209.
    for (const char* name : {"Russian", "Spanish", "Swedish", "German", "Portuguese", "Italian"})
        if (language == QLatin1String(name))
            return true;
    return false;
}

// Each part is translated on its own; the button index is zero-based and is shown one-based, while
// the profile number is shown as stored, so {2, 0} reads "Profile 2, Button 1".
QString profileButtonText(const ProfileButton& button)
{
    const TApp& app = App();
    return app.Translate(QStringLiteral("Profile %1").arg(button.profile)) + QStringLiteral(", ")
           + app.Translate(QStringLiteral("Button %1").arg(button.button + 1));
}

}  // namespace

// Presses on the backgrounds, the combos and their lists; the pointer over
// the combos and the lists.
class TMainImageFormLibrary::Events : public QObject {
public:
    // Holds a reference to the page, which deletes this filter in its destructor.
    explicit Events(TMainImageFormLibrary& page) : page_(page) {}

    void watchBackground(QWidget* widget) { watch(widget, nullptr, Role::Background); }
    void watchCombo(QWidget* widget, Chooser& chooser) { watch(widget, &chooser, Role::Combo); }
    void watchList(QWidget* widget, Chooser& chooser)
    {
        widget->setMouseTracking(true);
        watch(widget, &chooser, Role::List);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only widgets registered through watch() are handled; every other object's events pass
        // through untouched.
        const auto found = roles_.constFind(watched);
        if (found == roles_.constEnd())
            return false;
        const auto [role, chooser] = *found;
        // The cast is only evaluated on press and move events, which are mouse events.
        const auto mouseY = [event] { return int(static_cast<const QMouseEvent*>(event)->position().y()); };
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (role == Role::Background) {
                page_.ClosePopups();
                return false;  // the drag goes on
            }
            // A press on a combo or a list is consumed, so the widget underneath never sees it.
            if (role == Role::Combo)
                page_.toggleList(*chooser);
            else
                page_.chooseRow(*chooser, mouseY());
            return true;
        case QEvent::MouseMove:
            if (role == Role::List)
                page_.hoverList(*chooser, mouseY());
            return false;
        // Enter and Leave only swap the combo's strip frame; the lists and backgrounds ignore
        // them.
        case QEvent::Enter:
        case QEvent::Leave:
            if (role == Role::Combo)
                page_.hoverCombo(*chooser, event->type() == QEvent::Enter);
            return false;
        default:
            return false;
        }
    }

private:
    enum class Role { Background, Combo, List };

    // QHash::insert replaces an earlier entry, so a widget watched twice keeps only its last role
    // and chooser.
    void watch(QWidget* widget, Chooser* chooser, Role role)
    {
        roles_.insert(widget, {role, chooser});
        widget->installEventFilter(this);
    }

    TMainImageFormLibrary& page_;
    QHash<const QObject*, std::pair<Role, Chooser*>> roles_;
};

// Profile rows are numbered from 0 and button rows from 1, so row 0 of the button list reads
// "Button 1". The choosers' widgets stay null until Build runs.
TMainImageFormLibrary::TMainImageFormLibrary(QWidget* form)
    : TPageBase(form, QStringLiteral("im_LibraryBackgroundImage"), QStringLiteral("im_LibraryBackgroundImage2"),
                QStringLiteral("LibraryBackground"))
{
    profileChooser_.rows = kProfileCount;
    profileChooser_.prompt = "Select Profile";
    profileChooser_.rowPrefix = "Profile ";
    profileChooser_.firstNumber = 0;
    profileChooser_.selected = &selectedProfile;
    buttonChooser_.rows = kButtonCount;
    buttonChooser_.prompt = "Select Button";
    buttonChooser_.rowPrefix = "Button ";
    buttonChooser_.firstNumber = 1;
    buttonChooser_.selected = &selectedButton;
}

TMainImageFormLibrary::~TMainImageFormLibrary()
{
    delete events_;
}

void TMainImageFormLibrary::Build()
{
    // Events must exist before buildChooser and watchBackground, which install it as an event
    // filter.
    events_ = new Events(*this);
    QWidget* built[std::size(kControls)] = {};
    for (size_t i = 0; i < std::size(kControls); ++i)
        built[i] = AddControl(BuildPageControl(form_, kControls[i], skins_), QLatin1String(kControls[i].name));
    im_MacroLibraryBox = static_cast<QLabel*>(built[0]);
    bt_LibraryArrowImport = static_cast<QPushButton*>(built[1]);
    bt_LibraryArrowExport = static_cast<QPushButton*>(built[2]);
    bt_LibraryDelete = static_cast<QPushButton*>(built[3]);
    bt_LibraryImport = static_cast<QPushButton*>(built[4]);
    bt_LibraryExport = static_cast<QPushButton*>(built[5]);
    // The Import button moves 20 pixels left, from 209 to 189, for the languages with a longer
    // caption.
    if (importButtonShifted(App().language))
        bt_LibraryImport->move(189, 479);

    advsg_MacroFileList =
        AddControl(BuildNameGrid(form_, QStringLiteral("rectWH,38,215,338,252"), 338, 1, QColor(56, 55, 60)),
                   QStringLiteral("advsg_MacroFileList"));
    buildChooser(profileChooser_, "im_LibraryProfileCombo", "lb_SelectProfileFile", "im_SelectProfileFile",
                 QStringLiteral("rectWH,475,261,257,21"), QStringLiteral("rectWH,482,262,234,17"),
                 QStringLiteral("rectWH,0,0,108,81"), QStringLiteral("Select_Profile"));
    buildChooser(buttonChooser_, "im_LibraryButtonCombo", "lb_SelectButtonFile", "im_SelectButtonFile",
                 QStringLiteral("rectWH,475,291,257,21"), QStringLiteral("rectWH,482,293,234,17"),
                 QStringLiteral("rectWH,0,0,107,141"), QStringLiteral("Select_button"));
    // Named copies of the chooser widgets, used by ShowPage and choicesMade.
    im_LibraryProfileCombo = profileChooser_.combo;
    lb_SelectProfileFile = profileChooser_.label;
    im_SelectProfileFile = profileChooser_.list;
    im_LibraryButtonCombo = buttonChooser_.combo;
    lb_SelectButtonFile = buttonChooser_.label;
    im_SelectButtonFile = buttonChooser_.list;

    for (QWidget* background : std::initializer_list<QWidget*>{background_, panel_, im_MacroLibraryBox})
        events_->watchBackground(background);

    // Each handler is copied into its lambda; the connections use form_ as context, so they end
    // when the form is destroyed.
    const std::pair<QPushButton*, void (TMainImageFormLibrary::*)()> handlers[] = {
        {bt_LibraryArrowImport, &TMainImageFormLibrary::bt_LibraryArrowImportClick},
        {bt_LibraryArrowExport, &TMainImageFormLibrary::bt_LibraryArrowExportClick},
        {bt_LibraryDelete, &TMainImageFormLibrary::bt_LibraryDeleteClick},
        {bt_LibraryImport, &TMainImageFormLibrary::bt_LibraryImportClick},
        {bt_LibraryExport, &TMainImageFormLibrary::bt_LibraryExportClick},
    };
    for (const auto& [button, handler] : handlers)
        QObject::connect(button, &QPushButton::clicked, form_, [this, handler = handler] { (this->*handler)(); });
}

// The combo shows frame 0 of a two-frame strip and hoverCombo switches it to frame 1. The label
// lies on the combo and is watched as a combo too, so a click on its text also toggles the list.
void TMainImageFormLibrary::buildChooser(Chooser& chooser, const char* comboName, const char* labelName,
                                         const char* listName, const QString& comboPlace, const QString& labelPlace,
                                         const QString& listSize, const QString& listPicture)
{
    const QString& language = App().language;
    chooser.combo = AddControl(new QLabel(form_), QLatin1String(comboName));
    PlaceControl(chooser.combo, comboPlace);
    LoadLocalizedPng(chooser.comboStrip, QStringLiteral("LibraryCombox"), language);
    ShowStripFrame(chooser.comboStrip, chooser.comboFrame, chooser.combo, 2, 0);
    chooser.combo->adjustSize();

    chooser.label = AddControl(new QLabel(form_), QLatin1String(labelName));
    PlaceControl(chooser.label, labelPlace);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    chooser.label->setFont(font);
    chooser.label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    chooser.label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = chooser.label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    chooser.label->setPalette(palette);

    // The pop-up list is not one of the page's controls: only its combo
    // shows it.
    chooser.list = new QLabel(form_);
    chooser.list->setObjectName(QLatin1String(listName));
    chooser.list->hide();
    PlaceControl(chooser.list, listSize);
    LoadLocalizedPng(chooser.normal, listPicture + QStringLiteral("_Normal"), language);
    LoadLocalizedPng(chooser.select, listPicture + QStringLiteral("_Select"), language);

    events_->watchCombo(chooser.combo, chooser);
    events_->watchCombo(chooser.label, chooser);
    events_->watchList(chooser.list, chooser);
}

// The hidden pop-up lists are not raised here; toggleList raises a list when it opens it. Both
// choices are cleared and the grid is read from disk again each time the page is shown.
void TMainImageFormLibrary::ShowPage()
{
    SetPageVisible(true);
    background_->lower();
    for (QWidget* control : std::initializer_list<QWidget*>{
             panel_, im_MacroLibraryBox, im_LibraryProfileCombo, im_LibraryButtonCombo, lb_SelectProfileFile,
             lb_SelectButtonFile, bt_LibraryArrowImport, bt_LibraryArrowExport, bt_LibraryDelete, bt_LibraryImport,
             bt_LibraryExport, advsg_MacroFileList})
        control->raise();
    resetChooser(profileChooser_);
    resetChooser(buttonChooser_);
    RefreshLibraryList();
}

// Restores the unhighlighted list picture and the prompt text and sets the selection to -1, which
// keeps choicesMade false until a row is chosen again.
void TMainImageFormLibrary::resetChooser(Chooser& chooser)
{
    ShowStripFrame(chooser.comboStrip, chooser.comboFrame, chooser.combo, 2, 0);
    chooser.work = chooser.normal;
    chooser.list->setPixmap(QPixmap::fromImage(chooser.normal));
    chooser.highlighted = -1;
    chooser.label->setText(App().Translate(QLatin1String(chooser.prompt)));
    *chooser.selected = -1;
}

// Any open list is closed whether the page is being shown or hidden.
void TMainImageFormLibrary::SetPageVisible(bool visible)
{
    TPageBase::SetPageVisible(visible);
    ClosePopups();
}

void TMainImageFormLibrary::ClosePopups()
{
    // The null check covers calls that come before buildChooser has created the lists.
    for (Chooser* chooser : {&profileChooser_, &buttonChooser_})
        if (chooser->list)
            chooser->list->hide();
}

// Closing every list first keeps at most one list open, and a press on the combo of an open list
// only closes it.
void TMainImageFormLibrary::toggleList(Chooser& chooser)
{
    const bool wasOpen = chooser.list->isVisible();
    ClosePopups();
    if (wasOpen)
        return;
    // A combo at y = 261 opens its list at y = 281.
    chooser.list->move(chooser.combo->x(), chooser.combo->y() + kListRowHeight);
    chooser.work = chooser.normal;
    chooser.highlighted = -1;
    chooser.list->setPixmap(QPixmap::fromImage(chooser.normal));
    chooser.list->show();
    chooser.list->raise();
}

void TMainImageFormLibrary::hoverCombo(Chooser& chooser, bool inside)
{
    ShowStripFrame(chooser.comboStrip, chooser.comboFrame, chooser.combo, 2, inside ? 1 : 0);
}

// The picture is only redrawn when the pointer enters a new row. The redraw starts from the normal
// picture, so a pointer below the last row leaves no band highlighted.
void TMainImageFormLibrary::hoverList(Chooser& chooser, int y)
{
    const int row = y / kListRowHeight;
    if (row == chooser.highlighted)
        return;
    chooser.highlighted = row;
    chooser.work = chooser.normal;
    chooser.list->setPixmap(QPixmap::fromImage(chooser.normal));
    if (row >= 0 && row < chooser.rows)
        HighlightBand(chooser.select, chooser.work, chooser.list, chooser.rows, row);
}

// A press below the last row closes the list and leaves the choice as it was. In the button list,
// y = 65 gives row 3, shown as "Button 4", and stores 3.
void TMainImageFormLibrary::chooseRow(Chooser& chooser, int y)
{
    const int row = y / kListRowHeight;
    if (row >= 0 && row < chooser.rows) {
        chooser.label->setText(
            App().Translate(QLatin1String(chooser.rowPrefix) + QString::number(chooser.firstNumber + row)));
        *chooser.selected = row;
    }
    ClosePopups();
}

// Both the label texts and the stored indices must differ from their reset state, and the page
// must be built.
bool TMainImageFormLibrary::choicesMade() const
{
    const TApp& app = App();
    return built() && lb_SelectProfileFile->text() != app.Translate(QStringLiteral("Select Profile"))
           && lb_SelectButtonFile->text() != app.Translate(QStringLiteral("Select Button")) && selectedProfile >= 0
           && selectedButton >= 0;
}

void TMainImageFormLibrary::RefreshLibraryList()
{
    // The grid lists the files in App().macroDir that end in ".mac".
    FillFileGrid(advsg_MacroFileList, App().macroDir, QStringLiteral(".mac"));
}

// Assigns the selected library file to the chosen button of the chosen profile. The trigger is
// written, the profile set is saved and read back, and messages are posted so the other pages
// reload.
void TMainImageFormLibrary::bt_LibraryArrowImportClick()
{
    if (!choicesMade())
        return;
    TApp& app = App();
    TdbProfileContent& content = app.profileContent;
    const int p = selectedProfile;
    const int b = selectedButton;
    // The assignment is refused, with the confirm dialog shown if it exists, when this change
    // would take away the only left click.
    if (TakesAwayOnlyLeftClick(content.profiles[p], b)) {
        if (MessageConfirm)
            MessageConfirm->exec();
        return;
    }
    // An empty library has nothing to put on the button.
    const QString name = SelectedGridText(advsg_MacroFileList);
    if (name.isEmpty())
        return;
    const QString path = app.macroDir + name;
    // A file that fails the check is reported, and the grid is refreshed because the file may have
    // changed or gone.
    if (const auto problem = MacroFileProblem(path)) {
        InformUser(form_, QStringLiteral("The macro file \"%1\" cannot be used."), name, *problem);
        RefreshLibraryList();
        return;
    }
    TdbProfileMacroContent macro;
    // The macro is loaded only to read its RepeatType for the trigger's execution mode.
    macro.LoadMacro(path);

    SdbTriggerContent& trigger = content.profiles[p].triggers[b];
    // The last four characters are the ".mac" extension, so "Fire.mac" becomes "Fire".
    trigger.Text = name.left(name.size() - 4);
    trigger.Simulator = SimulatorCode::Macro;
    trigger.Object = MacroExecutionMode(macro.macro.RepeatType);
    trigger.MacroName = name;
    trigger.MacroPath = path;
    // A failed save is reported, and the reload below still runs.
    if (!content.SaveProfileSet())
        InformUser(form_, QStringLiteral("The working profile set could not be saved to \"%1\"."),
                   content.profilesFile);
    try {
        content.LoadProfileSet(app.defaultProfileDir, app.profileSetName);
    } catch (const KorvoError& error) {
        InformUser(form_, QStringLiteral("The working profile set could not be read back from \"%1\"."),
                   content.profilesFile, error.message());
    }
    // The Button and Advanced pages hold a working copy of the current
    // profile and store it back on the next tab change: they must reload.
    if (p == content.currentProfile)
        PostWindowMessage(form_, UM_ProfileChanged);
    PostWindowMessage(form_, UM_ApplyLibraryPage);
}

// Saves the chosen button's macro as a file. Its assigned file is copied when it exists; otherwise
// the macro is decoded from the dump of the mouse's memory.
void TMainImageFormLibrary::bt_LibraryArrowExportClick()
{
    if (!choicesMade())
        return;
    const TApp& app = App();
    const QString source = app.profileContent.profiles[selectedProfile].triggers[selectedButton].MacroPath;
    // Without its file (none known, or deleted since) the macro comes back
    // from the mouse's memory.
    if (source.isEmpty() || !QFileInfo(source).isFile()) {
        ExportMacroFromDump();
        RefreshLibraryList();
        return;
    }
    const QString chosen = PageDialogs().SaveFile(form_, app.macroDir, {}, kFilter);
    if (chosen.isEmpty())
        return;
    // A name that already exists is used as typed; otherwise WithMacroExtension adjusts the name.
    // Copying a file onto itself does nothing.
    const QString target = QFileInfo::exists(chosen) ? chosen : WithMacroExtension(chosen);
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(source).absoluteFilePath())
        return;
    if (!CopyAfterAsking(form_, source, target))
        return;
    RefreshLibraryList();
    // Selects the new copy in the refreshed grid.
    SelectGridRow(advsg_MacroFileList, QFileInfo(target).fileName());
}

// Reads the dump file, decodes the macro of the chosen profile and button, and writes it as a new
// macro file after the user agrees to replace any existing one.
void TMainImageFormLibrary::ExportMacroFromDump()
{
    const TApp& app = App();
    const QString dumpPath = DumpFilePath();
    const std::optional<DumpContent> dump = ReadDumpFile(dumpPath);
    if (!dump) {
        InformUser(form_, QStringLiteral("The copy of the mouse's memory \"%1\" cannot be read."), dumpPath);
        return;
    }
    const std::optional<DecodedMacro> decoded = DecodeButtonMacro(dump->image, selectedProfile, selectedButton);
    if (!decoded) {
        InformUser(form_, QStringLiteral("%1 holds no macro on the mouse."),
                   profileButtonText({selectedProfile, selectedButton}));
        return;
    }
    const QString chosen = PageDialogs().SaveFile(form_, app.macroDir, {}, kFilter);
    if (chosen.isEmpty())
        return;
    // Unlike the copy path, the name always goes through WithMacroExtension.
    const QString target = WithMacroExtension(chosen);
    if (!ConfirmReplace(form_, target))
        return;
    if (!CreateMacroFile(target, DecodedMacroFile(*decoded)))
        InformUser(form_, QStringLiteral("The file \"%1\" could not be written."), target);
    // The grid is refreshed and the target selected even when writing failed.
    RefreshLibraryList();
    SelectGridRow(advsg_MacroFileList, QFileInfo(target).fileName());
}

// Before deleting, the user is asked to confirm when any button in any profile has this exact path
// as its macro file.
void TMainImageFormLibrary::bt_LibraryDeleteClick()
{
    const QString name = SelectedGridText(advsg_MacroFileList);
    if (name.isEmpty())
        return;
    const QString path = App().macroDir + name;
    const QList<ProfileButton> users = ButtonsUsingMacroFile(App().profileContent.profiles, path);
    if (!users.isEmpty()) {
        QStringList buttons;
        for (const ProfileButton& user : users)
            buttons << profileButtonText(user);
        const QString question =
            App()
                .Translate(QStringLiteral("The macro \"%1\" is assigned to: %2.\nWithout its file these buttons "
                                          "get an empty macro at the next Apply. Delete it anyway?"))
                .arg(name, buttons.join(QStringLiteral("; ")));
        if (!PageDialogs().Confirm(form_, question))
            return;
    }
    // A file that is already gone is not reported; the grid is refreshed in either case.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        InformUser(form_, QStringLiteral("The file \"%1\" could not be deleted."), path);
    RefreshLibraryList();
}

// Copies a chosen macro file into the library. A file picked from the library folder itself is
// neither checked nor copied, and is simply selected in the grid.
void TMainImageFormLibrary::bt_LibraryImportClick()
{
    const TApp& app = App();
    const QString chosen = PageDialogs().OpenFile(form_, app.macroDir, kFilter);
    if (chosen.isEmpty())
        return;
    const QString fileName = QFileInfo(chosen).fileName();
    const QString target = app.macroDir + fileName;
    if (QFileInfo(chosen).absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
        // Files from elsewhere must pass the macro file check before they are copied.
        if (const auto problem = MacroFileProblem(chosen)) {
            InformUser(form_, QStringLiteral("\"%1\" is not a macro file that can be imported."), chosen, *problem);
            return;
        }
        if (!CopyAfterAsking(form_, chosen, target))
            return;
    }
    RefreshLibraryList();
    SelectGridRow(advsg_MacroFileList, fileName);
}

// Copies the selected library file to a place the user chooses.
void TMainImageFormLibrary::bt_LibraryExportClick()
{
    const QString name = SelectedGridText(advsg_MacroFileList);
    if (name.isEmpty())
        return;
    const TApp& app = App();
    const QString source = app.macroDir + name;
    // The name is taken as typed: no extension is added.
    const QString target = PageDialogs().SaveFile(form_, app.macroDir, {}, kFilter);
    if (target.isEmpty())
        return;
    // Exporting a file onto itself does nothing.
    if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        return;
    if (!CopyAfterAsking(form_, source, target))
        return;
    RefreshLibraryList();
}
