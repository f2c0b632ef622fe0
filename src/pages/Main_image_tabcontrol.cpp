/*
 * Builds the main window's shared chrome (four profile tiles, six tab radio buttons, four window
 * buttons and the in-place name editor) on the form, then places and skins it. Clicks become
 * posted window messages or device calls. The constructor's order matters: tileEvents_ must exist
 * before buildTiles hands widgets to it, and every widget must exist before layOut places and
 * skins it. One event filter sends the presses, hovers and leaves of every tile widget to
 * tileMouseDown, labelMouseDown or tileHover, using the tile index stored on the widget. Profile
 * switches go through makeCurrent; picture and name changes are written with WriteIndexValue under
 * the current language.
 */
#include "pages/Main_image_tabcontrol.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMouseEvent>

#include "app/App.h"
#include "app/MainMessages.h"
#include "app/MainUnit.h"
#include "device/Io_tarvox.h"
#include "device/MouseAccess.h"
#include "dialogs/FORM_DefaultSettings.h"
#include "pages/Main_imageform_advanced.h"
#include "pages/Main_imageform_macro.h"
#include "pages/Main_imageform_main.h"
#include "pages/PageBase.h"
#include "settings/Getinifile.h"
#include "settings/Stringprocessunit.h"
#include "skin/Placecontrol.h"
#include "skin/Skin_button.h"
#include "skin/Skin_radiobutton.h"
#include "skin/Windowdrag.h"

namespace {

// Added to the x of the tab bar and the four buttons to park them right of the window; layOut
// starts them there and SetChromeOnScreen(true) subtracts it again.
constexpr int kOffScreenShift = 1000;
// Longest profile name CommitProfileName keeps, counted in UTF-16 code units.
constexpr int kMaxProfileNameLength = 32;
const QColor kGreyLabel(127, 127, 127);

// Place texts for PlaceControl, one per tile; layOut indexes this and the next three tables by
// tile number k.
const char* const kTilePlaces[] = {"rectWH,22,522,162,84", "rectWH,194,522,162,84", "rectWH,367,522,162,84",
                                   "rectWH,538,522,162,84"};
const char* const kPicturePlaces[] = {"rectWH,29,530,146,45", "rectWH,202,530,146,45", "rectWH,375,530,146,45",
                                      "rectWH,546,530,146,45"};
const char* const kNumberPlaces[] = {"rectWH,31,583,13,15", "rectWH,203,583,13,15", "rectWH,376,583,13,15",
                                     "rectWH,547,583,13,15"};
const char* const kNamePlaces[] = {"rectWH,54,583,121,15", "rectWH,226,583,121,15", "rectWH,399,583,121,15",
                                   "rectWH,570,583,121,15"};

struct TabPlaces {
    QPoint advanced, macro, profiles;
};

// Tabs whose captions are longer in some languages sit further right.
TabPlaces tabPlaces(const QString& language)
{
    if (language == QLatin1String("French") || language == QLatin1String("German"))
        return {{125, 6}, {246, 6}, {463, 6}};
    if (language == QLatin1String("Italian"))
        return {{138, 6}, {259, 6}, {463, 6}};
    if (language == QLatin1String("Portuguese"))
        return {{138, 6}, {259, 6}, {450, 6}};
    if (language == QLatin1String("Russian"))
        return {{178, 6}, {299, 6}, {436, 6}};
    if (language == QLatin1String("Spanish") || language == QLatin1String("Swedish"))
        return {{138, 6}, {259, 6}, {436, 6}};
    return {{90, 6}, {211, 6}, {463, 6}};
}

// ParseColor's packed value holds red in the low byte, green in the next and blue in the third:
// 0x00FF8040 gives red 0x40, green 0x80, blue 0xFF.
QColor colourFromText(const QString& text)
{
    const unsigned value = ParseColor(text);
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

void setLabelColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// The key is 1-based: tile 0 reads and writes "ProfileImageName1". The ProfileName keys use k
// itself.
QString pictureKey(int k)
{
    return QStringLiteral("ProfileImageName%1").arg(k + 1);
}

// A free name in `folder` for a picture called `fileName`: the name itself,
// else "name (2).ext", "name (3).ext", ...
QString freePictureName(const QString& folder, const QString& fileName)
{
    // folder is joined to the name without a separator, so it must end in one. If "cat.png" and
    // "cat (2).png" both exist, the loop returns "cat (3).png". completeBaseName keeps inner dots,
    // so "a.b.png" becomes "a.b (2).png".
    const QFileInfo info(fileName);
    QString candidate = fileName;
    for (int n = 2; QFileInfo::exists(folder + candidate); ++n)
        candidate = QStringLiteral("%1 (%2).%3").arg(info.completeBaseName()).arg(n).arg(info.suffix());
    return candidate;
}

}  // namespace

// Presses, hovers and leaves of the tiles' pictures and labels.
class TMainImageTabControl::TileEvents : public QObject {
public:
    // Has no Qt parent; TMainImageTabControl's destructor deletes it.
    explicit TileEvents(TMainImageTabControl& shell) : QObject(nullptr), shell_(shell) {}

    // The tile index and the label flag are kept as dynamic properties on the widget, and
    // eventFilter reads them back for each event.
    void watch(QWidget* widget, int tile, bool isLabel)
    {
        widget->installEventFilter(this);
        widget->setProperty("korvoTile", tile);
        widget->setProperty("korvoTileLabel", isLabel);
    }

protected:
    // Presses are consumed (true), so the widget itself never sees them. Enter and Leave only
    // trigger the hover picture and then pass on.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QVariant tile = watched->property("korvoTile");
        // Objects that never went through watch carry no tile property and are left alone.
        if (!tile.isValid())
            return false;
        const int k = tile.toInt();
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto button = static_cast<QMouseEvent*>(event)->button();
            if (watched->property("korvoTileLabel").toBool())
                shell_.labelMouseDown(k, static_cast<QLabel*>(watched), button);
            else
                shell_.tileMouseDown(k, button);
            return true;
        }
        case QEvent::Enter:
            shell_.tileHover(k, true);
            return false;
        case QEvent::Leave:
            shell_.tileHover(k, false);
            return false;
        default:
            return false;
        }
    }

private:
    TMainImageTabControl& shell_;
};

// tileEvents_ is created first because buildTiles registers widgets with it. layOut runs last
// because it sizes tiles from the pictures loaded in buildTiles and skins the tabs and buttons
// built before it.
TMainImageTabControl::TMainImageTabControl(TMainForm& form) : form_(form)
{
    tileEvents_ = new TileEvents(*this);
    buildTiles();
    buildTabs();
    buildButtons();
    layOut();
    showTilePictures(App().profileContent.currentProfile);
    // All labels start white. ShowChrome later greys the tiles that are not current.
    colourLabels(-1);
}

TMainImageTabControl::~TMainImageTabControl()
{
    // The skins are owned here. The widgets are children of the form and go with it.
    qDeleteAll(tabSkins_);
    qDeleteAll(buttonSkins_);
    delete tileEvents_;
}

void TMainImageTabControl::buildTiles()
{
    const TApp& app = App();
    for (int k = 0; k < kProfileCount; ++k) {
        im_Profile[k] = new QLabel(&form_);
        im_Profile[k]->setObjectName(QStringLiteral("im_Profile%1").arg(k));
        im_Profile[k]->setCursor(Qt::PointingHandCursor);
        tileEvents_->watch(im_Profile[k], k, false);
    }
    im_NoPictureEnable = new QLabel(&form_);
    im_NoPictureEnable->setObjectName(QStringLiteral("im_NoPictureEnable"));
    im_NoPictureEnable->hide();
    im_NoPictureDisable = new QLabel(&form_);
    im_NoPictureDisable->setObjectName(QStringLiteral("im_NoPictureDisable"));
    im_NoPictureDisable->hide();

    QFont labelFont = form_.font();
    labelFont.setPixelSize(12);
    for (int k = 0; k < kProfileCount; ++k) {
        lb_Profile[k] = new QLabel(QString::number(k), &form_);
        lb_Profile[k]->setObjectName(QStringLiteral("lb_Profile%1").arg(k));
        lb_Profile[k]->setAlignment(Qt::AlignCenter);
        lb_ProfileName[k] = new QLabel(app.profileNames[k], &form_);
        lb_ProfileName[k]->setObjectName(QStringLiteral("lb_ProfileName%1").arg(k));
        lb_ProfileName[k]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        for (QLabel* label : {lb_Profile[k], lb_ProfileName[k]}) {
            label->setFont(labelFont);
            label->setCursor(Qt::PointingHandCursor);
            label->setAttribute(Qt::WA_TranslucentBackground);
            tileEvents_->watch(label, k, true);
        }
        im_ProfileImage[k] = new QLabel(&form_);
        im_ProfileImage[k]->setObjectName(QStringLiteral("im_ProfileImage%1").arg(k));
        im_ProfileImage[k]->setScaledContents(true);
        im_ProfileImage[k]->setCursor(Qt::PointingHandCursor);
        tileEvents_->watch(im_ProfileImage[k], k, false);
        // An empty value, "@@" (written by defaultClicked) or a file missing from the image folder
        // leaves the tile picture empty.
        const QString value = ReadIndexValue(app.language, pictureKey(k), QString());
        if (!value.isEmpty() && value != QLatin1String("@@") && QFileInfo::exists(app.imageDir + value))
            im_ProfileImage[k]->setPixmap(QPixmap(app.imageDir + value));
    }

    ed_ProfileName = new QLineEdit(&form_);
    ed_ProfileName->setObjectName(QStringLiteral("ed_ProfileName"));
    ed_ProfileName->setFrame(false);
    ed_ProfileName->setFont(labelFont);
    ed_ProfileName->setStyleSheet(QStringLiteral("QLineEdit { background: black; color: white; border: none; }"));
    ed_ProfileName->hide();
    // Only Return commits the name here. A press on a tile also commits it through tileMouseDown.
    QObject::connect(ed_ProfileName, &QLineEdit::returnPressed, ed_ProfileName, [this] { CommitProfileName(); });

    // These pixmaps also set the tile size in layOut, so they must be loaded before layOut runs.
    enabledTile_ = SharedPicture(QStringLiteral("NoPictureEnable"));
    disabledTile_ = SharedPicture(QStringLiteral("NoPictureDisable"));
    im_NoPictureEnable->setPixmap(enabledTile_);
    im_NoPictureDisable->setPixmap(disabledTile_);
}

void TMainImageTabControl::buildTabs()
{
    advgb_TabItem = new QWidget(&form_);
    advgb_TabItem->setObjectName(QStringLiteral("advgb_TabItem"));
    advgb_TabItem->hide();
    InstallBackgroundDrag(advgb_TabItem);
    // tabs_ keeps the order of these calls. tabClicked turns a tab's index into a message offset
    // from UM_ShowButtonPage, so the order must match those messages.
    const auto addTab = [this](QRadioButton*& tab, const char* name) {
        tab = new QRadioButton(advgb_TabItem);
        tab->setObjectName(QLatin1String(name));
        tab->setCursor(Qt::PointingHandCursor);
        tab->setFocusPolicy(Qt::NoFocus);
        QObject::connect(tab, &QRadioButton::clicked, tab, [this, tab] { tabClicked(tab); });
        tabs_.append(tab);
    };
    addTab(rb_Main, "rb_Main");
    addTab(rb_Advanced, "rb_Advanced");
    addTab(rb_Macro, "rb_Macro");
    addTab(rb_Profiles, "rb_Profiles");
    addTab(rb_Library, "rb_Library");
    addTab(rb_Support, "rb_Support");
    // Checking the first tab counts as the run's first tab click.
    rb_Main->setChecked(true);
    // firstTabClick_ is still true here, so this call posts the page message without storing the
    // pages into the profile.
    tabClicked(rb_Main);
}

void TMainImageTabControl::buildButtons()
{
    // Buttons start hidden; ShowChrome shows them.
    const auto addButton = [this](QPushButton*& button, const char* name, auto handler) {
        button = new QPushButton(&form_);
        button->setObjectName(QLatin1String(name));
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        QObject::connect(button, &QPushButton::clicked, button, handler);
    };
    addButton(bt_Minimize, "bt_Minimize", [this] { PostWindowMessage(&form_, UM_Minimize); });
    addButton(bt_Close, "bt_Close", [this] { PostWindowMessage(&form_, UM_CloseToTray); });
    addButton(bt_Apply, "bt_Apply", [this] { applyClicked(); });
    addButton(bt_Default, "bt_Default", [this] { defaultClicked(); });
    // Only Russian gets its own tooltip; every other language shows the English one.
    bt_Default->setToolTip(App().language == QLatin1String("Russian") ? QStringLiteral("По умолчанию")
                                                                       : QStringLiteral("Default"));
}

void TMainImageTabControl::layOut()
{
    const QString& language = App().language;
    for (int k = 0; k < kProfileCount; ++k) {
        PlaceControl(im_Profile[k], QLatin1String(kTilePlaces[k]));
        PlaceControl(im_ProfileImage[k], QLatin1String(kPicturePlaces[k]));
        PlaceControl(lb_Profile[k], QLatin1String(kNumberPlaces[k]));
        PlaceControl(lb_ProfileName[k], QLatin1String(kNamePlaces[k]));
        // The tile then takes the size of its picture, whatever width and height its place text
        // gave.
        im_Profile[k]->resize(enabledTile_.deviceIndependentSize().toSize());
    }
    // Only the size matters here; labelMouseDown moves the editor onto the label being renamed.
    PlaceControl(ed_ProfileName, QStringLiteral("rectWH,0,0,121,15"));
    // x 1006 is SetChromeOnScreen's home of 6 plus kOffScreenShift, so the tab bar starts off
    // screen like the buttons below.
    PlaceControl(advgb_TabItem, QStringLiteral("rectWH,1006,104,786,41"));

    const TabPlaces places = tabPlaces(language);
    rb_Main->move(4, 6);
    rb_Advanced->move(places.advanced);
    rb_Macro->move(places.macro);
    rb_Profiles->move(places.profiles);
    rb_Library->move(574, 6);
    rb_Support->move(675, 6);
    bt_Minimize->move(727 + kOffScreenShift, 9);
    bt_Close->move(757 + kOffScreenShift, 8);
    bt_Apply->move(702 + kOffScreenShift, 568);
    bt_Default->move(702 + kOffScreenShift, 532);

    const QColor white = colourFromText(QStringLiteral("RGB,255,255,255,白色"));
    for (int k = 0; k < kProfileCount; ++k) {
        setLabelColour(lb_Profile[k], white);
        setLabelColour(lb_ProfileName[k], white);
    }

    // Picture names follow the order of tabs_, one per tab.
    const char* const tabPictures[] = {"Main", "Advanced", "Macro", "Profiles", "Library", "Support"};
    for (int i = 0; i < tabs_.size(); ++i) {
        auto* skin = new TskinRadioButton(tabs_[i]);
        skin->SetSkin(QLatin1String(tabPictures[i]), language);
        tabSkins_.append(skin);
    }
    const std::pair<QPushButton*, const char*> buttons[] = {
        {bt_Minimize, "WindowMinimize"}, {bt_Close, "WindowClose"}, {bt_Apply, "Apply"}, {bt_Default, "Default"}};
    for (const auto& [button, picture] : buttons) {
        auto* skin = new TskinButton(button);
        skin->SetSkin(QLatin1String(picture), language);
        buttonSkins_.append(skin);
    }
}

void TMainImageTabControl::ShowChrome()
{
    // Showing does not move anything: the tab bar and buttons stay off screen until
    // SetChromeOnScreen(true).
    advgb_TabItem->show();
    for (QPushButton* button : {bt_Minimize, bt_Close, bt_Apply, bt_Default})
        button->show();
    for (int k = 0; k < kProfileCount; ++k) {
        im_Profile[k]->raise();
        im_ProfileImage[k]->raise();
        lb_Profile[k]->raise();
        lb_ProfileName[k]->raise();
    }
    advgb_TabItem->raise();
    for (QPushButton* button : {bt_Minimize, bt_Close, bt_Apply, bt_Default})
        button->raise();
    // Raised last so the name editor covers the name label it edits.
    ed_ProfileName->raise();
    colourLabels(App().profileContent.currentProfile);
}

// Only x changes; each control keeps its y. The x values here are the on-screen homes matching
// layOut's shifted ones.
void TMainImageTabControl::SetChromeOnScreen(bool onScreen)
{
    const int shift = onScreen ? 0 : kOffScreenShift;
    advgb_TabItem->move(6 + shift, advgb_TabItem->y());
    bt_Minimize->move(727 + shift, bt_Minimize->y());
    bt_Close->move(757 + shift, bt_Close->y());
    bt_Apply->move(702 + shift, bt_Apply->y());
    bt_Default->move(702 + shift, bt_Default->y());
}

void TMainImageTabControl::showTilePictures(int current)
{
    // Only the current tile gets the enabled picture, so -1 or an out-of-range index shows every
    // tile disabled.
    for (int k = 0; k < kProfileCount; ++k)
        im_Profile[k]->setPixmap(k == current ? enabledTile_ : disabledTile_);
}

// Labels of the current tile white, the others grey; -1 colours all white.
void TMainImageTabControl::colourLabels(int current)
{
    for (int k = 0; k < kProfileCount; ++k) {
        // Example: current 2 gives tile 2 white and tiles 0, 1 and 3 grey; -1 makes every tile
        // white.
        const QColor colour = (current < 0 || k == current) ? QColor(Qt::white) : kGreyLabel;
        setLabelColour(lb_Profile[k], colour);
        setLabelColour(lb_ProfileName[k], colour);
    }
}

bool TMainImageTabControl::recording() const
{
    // Without a macro page this is false. Otherwise only a recording value of 1 counts.
    return form_.macroPage() && form_.macroPage()->recording == 1;
}

void TMainImageTabControl::SelectProfile(int k)
{
    makeCurrent(k, true);
}

// An out-of-range k changes nothing. With storePages, the pages' controls are stored before
// currentProfile changes, so they land in the profile being left; reversing the order would write
// them into the new one. The pages reload when the form handles UM_ProfileChanged, and the device
// call gets the new profile's EnableDPI.
void TMainImageTabControl::makeCurrent(int k, bool storePages)
{
    if (k < 0 || k >= kProfileCount)
        return;
    colourLabels(k);
    showTilePictures(k);
    if (storePages) {
        form_.buttonPage()->StoreToProfile(false);
        form_.advancedPage()->StoreToProfile(false);
    }
    TApp& app = App();
    app.profileContent.currentProfile = k;
    PostWindowMessage(&form_, UM_ProfileChanged);
    SendWhenMouseFree(app.devicePath,
                      [&] { return SetActiveProfile(app.devicePath, k, app.profileContent.profiles[k].EnableDPI); });
}

// During recording, tile presses are ignored. A right press picks a picture, left or middle
// selects the profile, and other buttons do nothing.
void TMainImageTabControl::tileMouseDown(int k, Qt::MouseButton button)
{
    if (recording())
        return;
    if (button == Qt::RightButton) {
        chooseTilePicture(k);
        return;
    }
    if (button != Qt::LeftButton && button != Qt::MiddleButton)
        return;
    SelectProfile(k);
    // The name being edited is committed after the switch, so a press on any tile ends the edit.
    if (ed_ProfileName->isVisible())
        CommitProfileName();
}

// A right press opens the editor on top of the label. CommitProfileName later finds the tile again
// by matching the editor's x to a name label. Left or middle switches profile without storing the
// pages, unlike a press on the picture.
void TMainImageTabControl::labelMouseDown(int k, QLabel* label, Qt::MouseButton button)
{
    if (recording())
        return;
    if (button == Qt::RightButton) {
        ed_ProfileName->move(label->pos());
        ed_ProfileName->setText(label->text());
        ed_ProfileName->show();
        ed_ProfileName->raise();
        ed_ProfileName->setFocus();
        ed_ProfileName->selectAll();
        return;
    }
    if (button == Qt::LeftButton || button == Qt::MiddleButton)
        makeCurrent(k, false);
}

// The current tile always keeps its enabled picture; the others light up only while hovered.
void TMainImageTabControl::tileHover(int k, bool entered)
{
    if (k == App().profileContent.currentProfile)
        return;
    im_Profile[k]->setPixmap(entered ? enabledTile_ : disabledTile_);
}

// A cancelled dialog returns an empty name and nothing changes.
void TMainImageTabControl::chooseTilePicture(int k)
{
    TApp& app = App();
    const QString chosen = QFileDialog::getOpenFileName(&form_, QString(), app.imageDir,
                                                        QStringLiteral("Image (*.png *.bmp *.jpg)"));
    if (chosen.isEmpty())
        return;
    // The picture is copied into the image folder; another picture that
    // already bears the name is kept, and the new one gets a free name.
    QString fileName = QFileInfo(chosen).fileName();
    // imageDir is compared with the chosen folder plus '/', so a picture already in the image
    // folder is used in place and not copied. If the copy fails, the picture below cannot be
    // loaded and the warning is shown.
    if (QFileInfo(chosen).absolutePath() + QLatin1Char('/') != app.imageDir) {
        fileName = freePictureName(app.imageDir, fileName);
        QFile::copy(chosen, app.imageDir + fileName);
    }
    const QPixmap picture(app.imageDir + fileName);
    if (picture.isNull()) {
        QMessageBox::warning(&form_, QStringLiteral("Korvo Software"),
                             QStringLiteral("The picture \"%1\" cannot be shown.").arg(chosen));
        return;
    }
    im_ProfileImage[k]->setPixmap(picture);
    // Only the file name is stored, and buildTiles reads it back relative to imageDir.
    WriteIndexValue(app.language, pictureKey(k), fileName);
}

void TMainImageTabControl::CommitProfileName()
{
    QString text = ed_ProfileName->text();
    // text.back() is safe because the text has more than 32 code units. When the cut leaves a lone
    // high surrogate, it is dropped too, leaving 31 units.
    if (text.size() > kMaxProfileNameLength) {
        text.truncate(kMaxProfileNameLength);
        if (text.back().isHighSurrogate())
            text.chop(1);
        ed_ProfileName->setText(text);
    }
    // Each tile's name label has its own x (54, 226, 399, 570), so the x match finds the tile
    // being edited. No match hides the editor and changes nothing.
    int k = -1;
    for (int i = 0; i < kProfileCount; ++i)
        if (lb_ProfileName[i]->x() == ed_ProfileName->x())
            k = i;
    ed_ProfileName->hide();
    if (k < 0)
        return;
    // A name already shown on another tile is refused silently: the editor is hidden and the label
    // keeps its old text.
    for (int i = 0; i < kProfileCount; ++i)
        if (i != k && lb_ProfileName[i]->text() == text)
            return;
    ShowProfileName(k, text);
    WriteIndexValue(App().language, QStringLiteral("ProfileName%1").arg(k), text);
}

// Updates the shown name and App().profileNames only. Writing it to the settings is left to the
// caller, as CommitProfileName and defaultClicked do.
void TMainImageTabControl::ShowProfileName(int k, const QString& name)
{
    if (k < 0 || k >= kProfileCount)
        return;
    App().profileNames[k] = name;
    lb_ProfileName[k]->setText(name);
}

void TMainImageTabControl::CheckButtonTab()
{
    rb_Main->setChecked(true);
    // setChecked does not emit clicked, so the handler is called directly.
    tabClicked(rb_Main);
}

void TMainImageTabControl::tabClicked(QRadioButton* tab)
{
    // While recording, any tab click snaps back to the Macro tab and posts nothing.
    if (recording()) {
        rb_Macro->setChecked(true);
        return;
    }
    if (!firstTabClick_) {
        form_.buttonPage()->StoreToProfile(false);
        form_.advancedPage()->StoreToProfile(false);
    }
    firstTabClick_ = false;
    // Example: rb_Macro is third in tabs_, so its message is UM_ShowButtonPage + 2.
    const int message = UM_ShowButtonPage + static_cast<int>(tabs_.indexOf(tab));
    PostWindowMessage(&form_, message);
}

void TMainImageTabControl::applyClicked()
{
    // Apply works only on the Main and Advanced tabs. On any other tab it returns before
    // signalling the device.
    if (rb_Main->isChecked())
        PostWindowMessage(&form_, UM_ApplyButtonPage);
    else if (rb_Advanced->isChecked())
        PostWindowMessage(&form_, UM_ApplyAdvancedPage);
    else
        return;
    SendWhenMouseFree(App().devicePath, [] { return SignalApply(App().devicePath, 1); });
}

void TMainImageTabControl::defaultClicked()
{
    if (recording())
        return;
    // DefaultSettingsForm is run modally, and anything but Accept leaves everything as it was.
    if (DefaultSettingsForm->exec() != QDialog::Accepted)
        return;
    PostWindowMessage(&form_, UM_ApplyButtonPage);
    TApp& app = App();
    SendWhenMouseFree(app.devicePath, [&] { return SignalApply(app.devicePath, 0); });
    for (int k = 0; k < kProfileCount; ++k) {
        // "@@" is the value buildTiles treats as no picture. Names reset to 0-based "Profile 0" to
        // "Profile 3".
        WriteIndexValue(app.language, pictureKey(k), QStringLiteral("@@"));
        im_ProfileImage[k]->clear();
        const QString name = QStringLiteral("Profile %1").arg(k);
        ShowProfileName(k, name);
        WriteIndexValue(app.language, QStringLiteral("ProfileName%1").arg(k), name);
    }
    // The Profiles page is re-shown only when it is the visible tab.
    if (rb_Profiles->isChecked())
        PostWindowMessage(&form_, UM_ShowProfilesPage);
}
