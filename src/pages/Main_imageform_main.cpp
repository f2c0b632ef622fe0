/*
 * Shows the Main page: a marker, an icon, a combo picture and a label for each mouse button, plus
 * a set of pop-up lists painted from picture strips. A press on a button's combo or label opens
 * the Button list for that button and stores it in openButton. Moving the pointer over the list
 * highlights rows and opens the Multimedia, Rapid fire, Profile, DPI or macro submenu beside it. A
 * press turns the row into a code through kLists, and AssignFunction writes the result into the
 * codes, values, macroNames and macroPaths arrays and the label. LoadFromProfile and
 * StoreToProfile copy these arrays to and from the current profile's triggers.
 */
#include "pages/Main_imageform_main.h"

#include <QCursor>
#include <QDir>
#include <QFrame>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "app/App.h"
#include "app/MainMessages.h"
#include "app/MainUnit.h"
#include "dialogs/FORM_KeyboardInput.h"
#include "dialogs/FORM_MessageConfirm.h"
#include "dialogs/FORM_RepidKeyboard.h"
#include "dialogs/FORM_RepidMouseForm.h"
#include "profile/ButtonFunctions.h"
#include "profile/Mousekeyboardtable.h"
#include "settings/Errors.h"
#include "settings/Fileexecuate.h"
#include "settings/Stringprocessunit.h"
#include "skin/Picturestrip.h"
#include "skin/Placecontrol.h"
#include "skin/Skin_windowshape.h"
#include "skin/Windowdrag.h"

namespace {

// Pointer y is divided by this to get the row index, so y = 45 falls on row 2.
constexpr int kRowHeight = 20;
constexpr int kSubmenuRow = 0;  // an entry that only opens a submenu
// menuStyle subtracts the 11-pixel left padding from this, giving a min-width of 144.
constexpr int kMacroMenuItemWidth = 155;
// Parsed by ParseColor through colourOf and used as the text colour of every button label.
constexpr char kLabelColour[] = "RGB,255,255,255,白色";

// One entry per pop-up list. Only the first `rows` entries are ever read, because both pointer
// handlers reject rows at or beyond that count. In a shorter list the trailing entries are zero,
// which equals kSubmenuRow.
struct ListSpec {
    const char* frame;
    const char* surface;
    const char* picture;  // + "_Normal" / "_Select"
    int rows;
    QSize size;  // the frame's default size
    std::array<int, 13> entries;  // the code of each row; kSubmenuRow opens a submenu
};

// Indexed by ListId, so the order here has to follow that enum. In the Button list, rows 6 and 8
// to 11 hold kSubmenuRow, which matches the row constants below. With 13 rows of 20 pixels each,
// the Button picture is 260 high inside a frame 266 high.
const ListSpec kLists[TMainImageFormMain::ListCount] = {
    {"advgb_Button", "pb_Button", "Button", 13, {138, 266},
     {1, 2, 3, 4, 5, 6, kSubmenuRow, 8, kSubmenuRow, kSubmenuRow, kSubmenuRow, kSubmenuRow, 13}},
    {"advgb_Multimedia", "pb_Multimedia", "Multimedia", 12, {184, 246}, {91, 92, 93, 94, 95, 96, 97, 98, 99, 910, 911, 912}},
    {"advgb_RapidFire", "pb_RapidFire", "Rapid_Fire", 2, {115, 46}, {kSubmenuRow, 106}},
    {"advgb_RapidFireMouse", "pb_RapidFireMouse", "Rapid_Fire_Mouse", 5, {202, 106}, {101, 102, 103, 104, 105}},
    {"advgb_Profile", "pb_Profile", "Profile", 8, {178, 166}, {111, 112, 113, 114, 115, 116, 117, 118}},
    {"advgb_DPI", "pb_DPI", "DPI", 8, {123, 166}, {121, 122, 123, 124, 125, 126, 127, 128}},
};

// Rows of the Button list that open a submenu.
constexpr int kMacroRow = 6, kMultimediaRow = 8, kRapidFireRow = 9, kProfileRow = 10, kDpiRow = 11;

// Frame sizes that differ from the default in a language (an empty size
// keeps the default): Button, Multimedia, Profile, Rapid fire.
struct LanguageSizes {
    // Compared exactly against App().language.
    const char* language;
    QSize button, multimedia, profile, rapidFire;
};

// Only the Button, Multimedia, Profile and Rapid fire frames have per-language sizes. A
// default-constructed QSize is invalid, so it keeps the size from kLists.
const LanguageSizes kLanguageSizes[] = {
    {"French", {180, 266}, {147, 246}, {128, 166}, {116, 46}},
    {"German", {138, 266}, {}, {126, 166}, {116, 46}},
    {"Italian", {155, 266}, {153, 246}, {131, 166}, {116, 46}},
    {"Japanese", {182, 266}, {147, 246}, {}, {116, 46}},
    {"Korean", {138, 266}, {128, 246}, {131, 166}, {116, 46}},
    {"Portuguese", {203, 266}, {147, 246}, {129, 166}, {116, 106}},
    {"Russian", {190, 266}, {}, {165, 166}, {116, 106}},
    {"ChineseS", {}, {102, 246}, {131, 166}, {116, 106}},
    {"ChineseT", {}, {}, {}, {135, 106}},
    {"Spanish", {190, 266}, {164, 246}, {126, 166}, {116, 106}},
    {"Swedish", {138, 266}, {128, 246}, {131, 166}, {116, 106}},
};

// For example, French with ButtonList gives 180×266. German with MultimediaList finds an empty
// size and keeps 184×246. DpiList and RapidFireMouseList always get their kLists size.
QSize frameSize(TMainImageFormMain::ListId list, const QString& language)
{
    QSize size = kLists[list].size;
    for (const LanguageSizes& row : kLanguageSizes) {
        if (language != QLatin1String(row.language))
            continue;
        const QSize* replaced = nullptr;
        switch (list) {
        case TMainImageFormMain::ButtonList: replaced = &row.button; break;
        case TMainImageFormMain::MultimediaList: replaced = &row.multimedia; break;
        case TMainImageFormMain::ProfileList: replaced = &row.profile; break;
        case TMainImageFormMain::RapidFireList: replaced = &row.rapidFire; break;
        default: break;
        }
        if (replaced && replaced->isValid())
            size = *replaced;
    }
    return size;
}

// True only when App().language exactly equals one of the given names.
bool languageIn(std::initializer_list<const char*> languages)
{
    const QString& language = App().language;
    for (const char* name : languages)
        if (language == QLatin1String(name))
            return true;
    return false;
}

// Markers on the mouse picture, by button.
const QPoint kMarkerPlaces[kButtonCount] = {{178, 178}, {232, 178}, {232, 221}, {114, 288},
                                            {114, 324}, {232, 276}, {232, 310}};

// Reads the parsed value with red in the lowest byte, then green, then blue. For example,
// 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
QColor colourOf(const char* text)
{
    const unsigned value = ParseColor(QString::fromUtf8(text));
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The macro menu always uses the English MenuNormal and MenuSelect pictures, whatever the current
// language.
QString menuStyle()
{
    const QString normal = LocalizedPictureResource(QStringLiteral("MenuNormal"), QStringLiteral("English"));
    const QString select = LocalizedPictureResource(QStringLiteral("MenuSelect"), QStringLiteral("English"));
    return QStringLiteral("QMenu { background: black; border: 0px; padding: 0px; }"
                          "QMenu::item { color: white; font-family: Arial; font-size: 17px; min-width: %1px;"
                          " height: 20px; padding: 0px 0px 0px 11px; margin: 0px; border-image: url(%2); }"
                          "QMenu::item:selected { border-image: url(%3); }")
        .arg(kMacroMenuItemWidth - 11)
        .arg(normal, select);
}

}  // namespace

// Paints its list's picture and passes pointer moves and presses on.
class TMainImageFormMain::ListSurface : public QWidget {
public:
    // Mouse tracking delivers pointer moves even when no button is held, which is what drives the
    // hover highlight and the opening of submenus.
    ListSurface(TMainImageFormMain& page, ListId list, QWidget* parent) : QWidget(parent), page_(page), list_(list)
    {
        setMouseTracking(true);
    }

protected:
    // Draws `work` when it exists and otherwise `normal`. Before ensureListPictures has run, both
    // images are null and nothing visible is drawn.
    void paintEvent(QPaintEvent*) override
    {
        const ListState& state = page_.lists_[list_];
        QPainter painter(this);
        painter.drawImage(0, 0, state.work.isNull() ? state.normal : state.work);
    }
    // Only y is passed on, because the page picks rows by height alone.
    void mouseMoveEvent(QMouseEvent* event) override { page_.listPointerMove(list_, event->position().toPoint().y()); }
    void mousePressEvent(QMouseEvent* event) override { page_.listMouseDown(list_, event->position().toPoint().y()); }

private:
    TMainImageFormMain& page_;
    const ListId list_;
};

// Presses, enters and leaves of the page's pictures and rows.
class TMainImageFormMain::Events : public QObject {
public:
    // Has no Qt parent; the page's destructor deletes it.
    explicit Events(TMainImageFormMain& page) : QObject(nullptr), page_(page) {}

    // A press closes the lists (and then the window drag goes on).
    void watchClose(QWidget* widget)
    {
        InstallBackgroundDrag(widget);
        widget->installEventFilter(this);
        // eventFilter tests this property first. Widgets marked with it never swallow events, so
        // the background drag still receives the press.
        widget->setProperty("korvoClose", true);
    }
    void watchRow(QWidget* widget, int button)
    {
        widget->installEventFilter(this);
        widget->setProperty("korvoRow", button);
    }

protected:
    // A press on a button row is consumed after it toggles the Button list. Enter and Leave only
    // change the look of the combo and pass the event on.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched->property("korvoClose").toBool()) {
            if (event->type() == QEvent::MouseButtonPress)
                page_.HideMenus();
            return false;
        }
        const QVariant row = watched->property("korvoRow");
        if (!row.isValid())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            page_.toggle(row.toInt());
            return true;
        case QEvent::Enter:
            page_.rowLook(row.toInt(), true);
            return false;
        case QEvent::Leave:
            page_.rowLook(row.toInt(), false);
            return false;
        default:
            return false;
        }
    }

private:
    TMainImageFormMain& page_;
};

TMainImageFormMain::TMainImageFormMain(QWidget* form)
    : TPageBase(form, QStringLiteral("im_MainBackgroundImage"), QStringLiteral("im_MainBackgroundImage2"),
                QStringLiteral("MainBackground"))
{
    // Created before Build so that Build can register widgets with it. The posted UM_FirstShow is
    // handled by the form.
    events_ = new Events(*this);
    PostWindowMessage(form, UM_FirstShow);
}

TMainImageFormMain::~TMainImageFormMain()
{
    delete events_;
}

void TMainImageFormMain::Build()
{
    // The page's background and panel close the lists when pressed. The button-strip picture is
    // loaded here so that rowLook can use it from ShowPage on.
    events_->watchClose(background_);
    events_->watchClose(panel_);
    mouseButtonStrip_ = SharedPicture(QStringLiteral("MouseButton")).toImage();
    buildLists();
    buildButtons();
    openButton = 0;
}

void TMainImageFormMain::buildLists()
{
    // Each frame is a plain child of the form, not registered through AddControl, so it stays
    // hidden until a list opens it. Its surface fills the frame and receives the pointer events.
    for (int i = 0; i < ListCount; ++i) {
        const auto list = static_cast<ListId>(i);
        ListState& state = lists_[i];
        // Not one of the page's shown controls: a list shows only when opened.
        state.frame = new QFrame(form_);
        state.frame->setObjectName(QLatin1String(kLists[i].frame));
        state.frame->setFrameShape(QFrame::NoFrame);
        state.frame->setAutoFillBackground(true);
        QPalette palette = state.frame->palette();
        palette.setColor(QPalette::Window, Qt::black);
        state.frame->setPalette(palette);
        // The size is chosen from the language at the time the page is built.
        state.frame->resize(frameSize(list, App().language));
        state.frame->hide();
        events_->watchClose(state.frame);
        state.surface = new ListSurface(*this, list, state.frame);
        state.surface->setObjectName(QLatin1String(kLists[i].surface));
        state.surface->setGeometry(state.frame->rect());
    }
}

void TMainImageFormMain::buildButtons()
{
    // Each button's row sits 36 pixels below the previous one. For button 2 the icon is at y 273
    // and the combo and label at y 279.
    const QColor labelColour = colourOf(kLabelColour);
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPixelSize(17);
    for (int n = 0; n < kButtonCount; ++n) {
        QLabel* marker = AddControl(new QLabel(form_), QStringLiteral("im_MouseKeyMarked%1").arg(n));
        marker->setPixmap(SharedPicture(QStringLiteral("MouseIcon%1_1").arg(n + 1)));
        marker->move(kMarkerPlaces[n]);
        marker->adjustSize();
        events_->watchClose(marker);

        QLabel* icon = AddControl(new QLabel(form_), QStringLiteral("im_MouseKey%1").arg(n));
        icon->setPixmap(SharedPicture(QStringLiteral("MouseIcon%1").arg(n + 1)));
        icon->move(424, 201 + 36 * n);
        icon->adjustSize();
        events_->watchClose(icon);

        QLabel* combo = AddControl(new QLabel(form_), QStringLiteral("im_MouseCombo%1").arg(n));
        PlaceControl(combo, QStringLiteral("rectWH,459,%1,215,21").arg(207 + 36 * n));
        events_->watchRow(combo, n);

        QLabel* label = AddControl(new QLabel(form_), QStringLiteral("lb_MouseKeyContent%1").arg(n));
        PlaceControl(label, QStringLiteral("rectWH,464,%1,194,21").arg(207 + 36 * n));
        label->setFont(labelFont);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, labelColour);
        label->setPalette(palette);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Both the combo and the label are watched as row n, so a press on either one toggles the
        // Button list for that button.
        events_->watchRow(label, n);

        im_MouseKeyMarked[n] = marker;
        im_MouseKey[n] = icon;
        im_MouseCombo[n] = combo;
        lb_MouseKeyContent[n] = label;
    }
}

// Loads the picture pair on first use only, using a null `normal` as the marker that it has not
// been loaded.
void TMainImageFormMain::ensureListPictures(ListId list)
{
    ListState& state = lists_[list];
    if (!state.normal.isNull())
        return;
    const QString name = QLatin1String(kLists[list].picture);
    state.normal = SharedPicture(name + QStringLiteral("_Normal")).toImage();
    state.select = SharedPicture(name + QStringLiteral("_Select")).toImage();
    state.work = state.normal;
}

// A list opens unhighlighted, and the first row pointed at highlights
// whichever it is.
void TMainImageFormMain::resetList(ListId list)
{
    ensureListPictures(list);
    ListState& state = lists_[list];
    state.lastRow = -1;
    state.work = state.normal.copy();
}

// Lowers the background and raises every row above it, then resets each combo to its normal frame.
// The macro menu is rebuilt from the folder and the labels are reloaded from the current profile
// each time the page is shown.
void TMainImageFormMain::ShowPage()
{
    SetPageVisible(true);
    background_->lower();
    for (int n = 0; n < kButtonCount; ++n) {
        im_MouseKeyMarked[n]->raise();
        im_MouseKey[n]->raise();
        im_MouseCombo[n]->raise();
        lb_MouseKeyContent[n]->raise();
        rowLook(n, false);
    }
    FillMacroMenu();
    LoadFromProfile();
}

void TMainImageFormMain::SetPageVisible(bool visible)
{
    TPageBase::SetPageVisible(visible);
    if (!visible)
        HideMenus();
}

void TMainImageFormMain::HideMenus()
{
    for (ListState& state : lists_)
        if (state.frame)
            state.frame->hide();
}

// The combo strip has two frames: frame 1 while the pointer is over the row, frame 0 otherwise.
void TMainImageFormMain::rowLook(int button, bool over)
{
    ShowStripFrame(mouseButtonStrip_, mouseButtonWork_, im_MouseCombo[button], 2, over ? 1 : 0);
}

// If the Button list is already open, a press on any row just closes all lists.
void TMainImageFormMain::toggle(int button)
{
    QFrame* menu = lists_[ButtonList].frame;
    if (menu->isVisible()) {
        HideMenus();
        return;
    }
    HideMenus();
    resetList(ButtonList);
    const QRect row = im_MouseCombo[button]->geometry();
    // The lower rows open their menu upwards, so that it stays in the window.
    const int top = button <= 3 ? row.top() + 20 : row.top() - menu->height();
    menu->move(row.left(), top);
    menu->show();
    menu->raise();
    // openButton names the button that later presses and choices apply to. updateSubmenus uses it
    // to tell whether the menu opened upwards.
    openButton = button;
}

// Starts from a fresh copy of the normal picture each time, so only the new row's band is taken
// from the select picture.
void TMainImageFormMain::highlight(ListId list, int row)
{
    ListState& state = lists_[list];
    ensureListPictures(list);
    state.lastRow = row;
    state.work = state.normal.copy();
    HighlightBand(state.select, state.work, nullptr, kLists[list].rows, row);
    state.surface->update();
}

// Ignores moves that stay on the same row, except in the Rapid fire list, where row 0 reopens the
// mouse submenu if it has been hidden. Any row change in the Button list hides the rapid-fire
// mouse submenu.
void TMainImageFormMain::listPointerMove(ListId list, int y)
{
    const int row = y / kRowHeight;
    if (row < 0 || row >= kLists[list].rows)
        return;
    ListState& state = lists_[list];
    if (row == state.lastRow && list != RapidFireList)
        return;
    if (list == ButtonList && lists_[RapidFireMouseList].frame->isVisible())
        lists_[RapidFireMouseList].frame->hide();
    highlight(list, row);
    if (list == ButtonList) {
        updateSubmenus(row);
    } else if (list == RapidFireList) {
        QFrame* mouseList = lists_[RapidFireMouseList].frame;
        if (row == 0) {
            if (!mouseList->isVisible())
                showSubmenu(RapidFireMouseList, QPoint(lists_[ButtonList].frame->x() - mouseList->width(),
                                                       lists_[RapidFireList].frame->y()));
        } else {
            mouseList->hide();
        }
    }
}

// Every opened submenu starts with no row highlighted.
void TMainImageFormMain::showSubmenu(ListId list, QPoint place)
{
    resetList(list);
    QFrame* frame = lists_[list].frame;
    frame->move(place);
    frame->show();
    frame->raise();
}

// Hides each submenu whose row is not under the pointer and leaves an already visible one alone.
// When the menu opened downwards, the Multimedia list's bottom lines up at y 180, the bottom of
// row 8 (160–180). When it opened upwards, its top starts at 160 and it hangs down.
void TMainImageFormMain::updateSubmenus(int row)
{
    const QRect menu = lists_[ButtonList].frame->geometry();
    const bool upwards = openButton >= 4;
    const auto place = [&](ListId list, bool openLeft, int top) {
        QFrame* frame = lists_[list].frame;
        const int left = openLeft ? menu.left() - frame->width() : menu.left() + menu.width();
        return QPoint(left, top);
    };
    struct Submenu {
        int row;
        ListId list;
    };
    const Submenu submenus[] = {
        {kMultimediaRow, MultimediaList}, {kRapidFireRow, RapidFireList}, {kProfileRow, ProfileList}, {kDpiRow, DpiList}};
    for (const Submenu& submenu : submenus) {
        QFrame* frame = lists_[submenu.list].frame;
        if (row != submenu.row) {
            frame->hide();
            continue;
        }
        if (frame->isVisible())
            continue;
        QPoint at;
        switch (submenu.list) {
        case MultimediaList:
            // The Multimedia list opens to the left of the Button list for these languages, and to
            // the right otherwise.
            at = place(MultimediaList, languageIn({"Portuguese", "Russian", "Spanish"}),
                       upwards ? menu.top() + 160 : menu.top() + 180 - frame->height());
            break;
        case RapidFireList:
            at = place(RapidFireList, false, menu.top() + 180);
            break;
        case ProfileList:
            at = place(ProfileList, languageIn({"Japanese", "Russian"}),
                       upwards ? menu.top() + 200 : menu.top() + 240 - frame->height());
            break;
        default:
            at = place(DpiList, false, upwards ? menu.top() + 220 : menu.top() + 240 - frame->height());
            break;
        }
        showSubmenu(submenu.list, at);
    }
    // Row 6 opens the separate QMenu listing the macros, not one of the painted lists.
    if (row == kMacroRow)
        openMacroMenu();
}

// Records the cursor position in the main form and the Button list's area in popupRegion, then
// starts the tm_PopupMenu timer before showing the menu.
void TMainImageFormMain::openMacroMenu()
{
    QMenu* menu = macroMenu();
    if (!menu || menu->isVisible() || menu->actions().isEmpty())
        return;
    QFrame* buttonMenu = lists_[ButtonList].frame;
    if (auto* mainForm = dynamic_cast<TMainForm*>(form_))
        mainForm->popupAnchor = QCursor::pos();
    popupRegion = buttonMenu->geometry();
    if (QTimer* timer = popupTimer())
        timer->start();
    // Places the menu at the Button list's right edge and 140 pixels above its bottom. For a
    // 266-high list that is 126, and after the +3 nudge it is 129, which lies inside row 6
    // (120–140).
    menu->popup(buttonMenu->mapToGlobal(QPoint(buttonMenu->width(), buttonMenu->height() - 140)) + QPoint(-4, 3));
}

// The left-click rule is checked before submenu rows return. On the only left-click button, even a
// press on a submenu row shows the confirmation and closes the lists.
void TMainImageFormMain::listMouseDown(ListId list, int y)
{
    const int row = y / kRowHeight;
    if (row < 0 || row >= kLists[list].rows)
        return;
    if (list == ButtonList)
        highlight(list, row);
    if (!leftClickRuleAllows()) {
        MessageConfirm->exec();
        HideMenus();
        return;
    }
    const int code = kLists[list].entries[row];
    if (code == kSubmenuRow)
        return;
    AssignFunction(code, QString());
    HideMenus();
}

// Looks for another button, other than the one in openButton, whose code is left click.
bool TMainImageFormMain::HasOtherLeftClick() const
{
    for (int n = 0; n < kButtonCount; ++n)
        if (n != openButton && codes[n] == SimulatorCode::LeftButton)
            return true;
    return false;
}

// Taking the left click from the only button that has it is refused; a
// profile without any left click can still be given one.
bool TMainImageFormMain::leftClickRuleAllows() const
{
    // For example, if only button 0 has the left click and it is the open button, this returns
    // false. If no button has it at all, the open button's code is not left click, so this returns
    // true.
    return codes[openButton] != SimulatorCode::LeftButton || HasOtherLeftClick();
}

// EnsureBuilt comes first so the labels exist. If currentProfile is out of range, the page keeps
// what it holds.
void TMainImageFormMain::LoadFromProfile()
{
    EnsureBuilt();
    TdbProfileContent& content = App().profileContent;
    if (content.currentProfile < 0 || content.currentProfile >= kProfileCount)
        return;
    const SdbProfile& profile = content.profiles[content.currentProfile];
    for (int n = 0; n < kButtonCount; ++n) {
        const SdbTriggerContent& trigger = profile.triggers[n];
        lb_MouseKeyContent[n]->setText(trigger.Text);
        codes[n] = trigger.Simulator;
        values[n] = trigger.Object;
        macroNames[n] = trigger.MacroName;
        macroPaths[n] = trigger.MacroPath;
    }
}

// Nothing is copied until the page has been built. With `save` set, the set is written anyway.
void TMainImageFormMain::StoreToProfile(bool save)
{
    TdbProfileContent& content = App().profileContent;
    // Before its first load the page holds nothing of the profile.
    if (built() && content.currentProfile >= 0 && content.currentProfile < kProfileCount) {
        SdbProfile& profile = content.profiles[content.currentProfile];
        for (int n = 0; n < kButtonCount; ++n) {
            SdbTriggerContent& trigger = profile.triggers[n];
            trigger.Text = lb_MouseKeyContent[n]->text();
            trigger.Simulator = codes[n];
            trigger.Object = values[n];
            trigger.MacroName = macroNames[n];
            trigger.MacroPath = macroPaths[n];
        }
    }
    if (save)
        content.SaveProfileSet();
}

// Always clears the macro name and path; assignMacro fills them in again afterwards.
void TMainImageFormMain::setButton(int button, int code, int value, const QString& label)
{
    codes[button] = code;
    values[button] = value;
    macroNames[button].clear();
    macroPaths[button].clear();
    lb_MouseKeyContent[button]->setText(label);
}

// The left-click rule is checked here as well, because a choice from the macro menu reaches this
// method without going through listMouseDown. A code that matches none of the branches only closes
// the lists.
void TMainImageFormMain::AssignFunction(int code, const QString& text)
{
    EnsureBuilt();
    const int b = openButton;
    if (!leftClickRuleAllows()) {
        MessageConfirm->exec();
        return;
    }
    if (const auto function = DirectButtonFunction(code)) {
        setButton(b, function->code, function->value, App().Translate(function->english));
    } else if (code == EntryCode::Macro) {
        assignMacro(b, text);
    } else if (code == EntryCode::Keyboard) {
        assignKeyboard(b);
    } else if (code >= EntryCode::RapidFireLeft && code <= EntryCode::RapidFireButton5) {
        assignRapidFireMouse(b, code);
    } else if (code == EntryCode::RapidFireKey) {
        assignRapidFireKey(b);
    }
    HideMenus();
}

// The button's value becomes the macro's RepeatType, and its label becomes the bare name.
void TMainImageFormMain::assignMacro(int button, const QString& name)
{
    if (name.isEmpty())
        return;
    const QString path = App().macroDir + name + QStringLiteral(".mac");
    TdbProfileMacroContent macro;
    try {
        // A missing file reads as empty: repeat type 0.
        macro.LoadMacro(path);
    } catch (const KorvoError& error) {
        QMessageBox::warning(form_, QStringLiteral("Korvo Software"), error.message());
        return;
    }
    setButton(button, SimulatorCode::Macro, macro.macro.RepeatType, name);
    macroNames[button] = name;
    macroPaths[button] = path;
}

// Prefills the dialog only when the button already holds a keyboard combination.
void TMainImageFormMain::assignKeyboard(int button)
{
    TKeyboardInputForm& dialog = *KeyboardInputForm;
    dialog.prefill = codes[button] == SimulatorCode::Keyboard;
    if (dialog.prefill) {
        const SKeyCombination combination = DecodeKeyCombination(values[button]);
        const int keys[] = {combination.keys[0], combination.keys[1], combination.keys[2]};
        QString* const texts[] = {&dialog.prefillKeyText1, &dialog.prefillKeyText2, &dialog.prefillKeyText3};
        for (int i = 0; i < 3; ++i)
            *texts[i] = keys[i] != 0 ? KeyName(keys[i]) : QString();
        dialog.keyCode1 = keys[0];
        dialog.keyCode2 = keys[1];
        dialog.keyCode3 = keys[2];
        dialog.prefillModifiers = combination.modifiers & 0x0F;
    }
    dialog.exec();
    // A resultKind of 0 puts back the default function for that button's position.
    if (dialog.resultKind == 0) {
        const SButtonFunction function = PositionButtonFunction(button);
        setButton(button, function.code, function.value, App().Translate(function.english));
        return;
    }
    const int keys[] = {dialog.keyCode1, dialog.keyCode2, dialog.keyCode3};
    for (int key : keys)
        if (key < 0 || key > kMaxCombinationKey)
            return;  // cannot be packed: the button keeps what it had
    // The combination stores the high nibble of modifierByte.
    setButton(button, SimulatorCode::Keyboard, KeyboardObject(dialog.modifierByte / 16, keys[0], keys[1], keys[2]),
              KeyComboText(dialog.modifierByte, keys[0], keys[1], keys[2], dialog.resultKind));
}

void TMainImageFormMain::assignRapidFireMouse(int button, int code)
{
    RepidMouseForm->exec();
    const auto function = RapidFireMouseFunction(code, RepidMouseForm->repeatCount);
    if (!function)
        return;  // cancelled: function, value and label stay
    setButton(button, function->code, function->value,
              RapidFireMouseLabel(App().Translate(QStringLiteral("Rapid fire")), App().Translate(function->english),
                                  code));
}

void TMainImageFormMain::assignRapidFireKey(int button)
{
    RepidKeyboardForm->exec();
    const int key = RepidKeyboardForm->keyCode;
    const auto value = RapidFireKeyValue(RepidKeyboardForm->repeatCount, key);
    if (!value)
        return;  // cancelled, or a count without a key: nothing changes
    setButton(button, SimulatorCode::RapidFire, *value,
              App().Translate(QStringLiteral("Rapid fire")) + QLatin1Char(' ') + KeyName(key));
}

// Returns null when the form has no direct child with this name.
QMenu* TMainImageFormMain::macroMenu() const
{
    return form_->findChild<QMenu*>(QStringLiteral("advpm_Button"), Qt::FindDirectChildrenOnly);
}

QTimer* TMainImageFormMain::popupTimer() const
{
    return form_->findChild<QTimer*>(QStringLiteral("tm_PopupMenu"), Qt::FindDirectChildrenOnly);
}

// Every caption is a file name without its four-character extension: "Fast.mac" shows as "Fast",
// and choosing it calls AssignFunction for the open button with "Fast".
void TMainImageFormMain::FillMacroMenu()
{
    QMenu* menu = macroMenu();
    if (!menu)
        return;
    menu->clear();
    menu->setStyleSheet(menuStyle());
    QStringList files;
    ListFiles(App().macroDir, QStringLiteral(".mac"), files);
    int position = 0;
    for (const QString& file : files) {
        const QString caption = file.left(file.size() - 4);
        QAction* item = menu->addAction(caption);
        item->setProperty("tag", EntryCode::Macro);
        // The status tip holds the item's 1-based position in the menu.
        item->setStatusTip(QString::number(++position));
        QObject::connect(item, &QAction::triggered, menu, [this, caption] { AssignFunction(EntryCode::Macro, caption); });
    }
}
