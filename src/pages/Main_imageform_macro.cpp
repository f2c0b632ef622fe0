/*
 * Builds and runs the Macro page: five skinned combos with text labels open eight picture-drawn
 * pop-up lists, two grids show the macro files and the steps of the loaded macro, and skinned
 * buttons edit those steps. One Events filter receives presses, moves and enter/leave on the
 * combos, labels, list surfaces and backgrounds, and routes each by the index stored on the widget
 * to ToggleList, HighlightRow, ChooseRow or drawCombo. The steps live in steps_, and each edit
 * goes through it and then through showSteps, which rebuilds the grid and the scroll bar. Build
 * must run before ShowPage, which raises and redraws what Build creates; the recorder is made on
 * first need or swapped in through SetRecorder.
 */
#include "pages/Main_imageform_macro.h"
#include "pages/PageControls.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "app/App.h"
#include "dialogs/FORM_Delay.h"
#include "dialogs/FORM_KeyStroke.h"
#include "macro/MacroGrid.h"
#include "platform/MacroRecorder.h"
#include "profile/Mousekeyboardtable.h"
#include "settings/Errors.h"
#include "settings/Stringprocessunit.h"
#include "skin/Picturestrip.h"
#include "skin/Placecontrol.h"
#include "skin/Skin_button.h"
#include "skin/Skin_checkbox.h"
#include "skin/Skin_scrollbar.h"
#include "skin/Skin_windowshape.h"

namespace {

// Height in pixels of a grid row and of one band of a pop-up picture; dividing a mouse y by it
// gives the row, so y 45 gives row 2.
constexpr int kRowHeight = 20;
// Color string handed to ParseColor for the combo labels' text; Build reads the result's low byte
// as red, the next byte as green and the third as blue.
const char* const kWhite = "RGB,255,255,255,白色";

// The six languages whose longer captions move the file buttons.
bool wideLanguage(const QString& language)
{
    // Compared exactly, so the language must match one of these spellings letter for letter.
    for (const char* name : {"German", "Italian", "Portuguese", "Russian", "Spanish", "Swedish"})
        if (language == QLatin1String(name))
            return true;
    return false;
}

// One button of the page: object name, skin picture, place on the form, an alternate place, and
// its captions.
struct ButtonSpec {
    const char* name;
    const char* picture;
    const char* place;
    const char* widePlace;  // the six languages; null: the same
    // Caption for every language but Russian; the four file buttons have an empty caption in both
    // fields.
    const char* caption;
    const char* russianCaption;
};

// Build walks this table in order; the name also picks the click handler, and bt_Stop gets a press
// filter instead of a click connection. Only the four file buttons have an alternate place.
const ButtonSpec kButtons[] = {
    {"bt_MacroNew", "New", "rectWH,355,169,22,21", "rectWH,325,169,22,21", "", ""},
    {"bt_Load", "Load", "rectWH,448,169,22,21", "rectWH,438,169,22,21", "", ""},
    {"bt_MacroDelete", "Delete", "rectWH,540,169,22,21", "rectWH,550,169,22,21", "", ""},
    {"bt_Save", "Save", "rectWH,628,169,22,21", "rectWH,658,169,22,21", "", ""},
    {"bt_Record", "MacroRecord", "rectWH,186,485,22,21", nullptr, "Record", "Запись"},
    {"bt_Stop", "MacroStop", "rectWH,250,485,22,21", nullptr, "Pause", "Пауза"},
    {"bt_DeleteRow", "MacroDelete", "rectWH,581,485,22,21", nullptr, "Delete", "Удалить"},
    {"bt_MoveUp", "MacroUp", "rectWH,645,485,22,21", nullptr, "Up", "Вверх"},
    {"bt_MoveDown", "MacroDown", "rectWH,708,485,22,21", nullptr, "Down", "Вниз"},
};

// A combo picture and the text label laid over it; both get the same index, so a press on either
// toggles the same list.
struct ComboSpec {
    const char* combo;
    const char* comboPlace;
    const char* strip;
    const char* label;
    const char* labelPlace;
};

// The five combos with their labels, in the order of the first five lists.
const ComboSpec kCombos[] = {
    {"im_MacroProfileCombo", "rectWH,42,160,127,21", "MacroCombox", "lb_SelectProfile", "rectWH,49,162,104,17"},
    {"im_MacroButtonCombo", "rectWH,175,160,127,21", "MacroCombox", "lb_SelectButton", "rectWH,183,162,104,17"},
    {"im_ExecutionCombo", "rectWH,142,183,169,21", "ExecutionCombox", "lb_Execution", "rectWH,150,185,145,17"},
    {"im_CycleCombo", "rectWH,232,457,70,21", "OrderCombox", "lb_Cycle", "rectWH,240,459,46,17"},
    {"im_InsertCombo", "rectWH,109,491,70,21", "OrderCombox", "lb_Insert", "rectWH,117,493,46,17"},
};

// One pop-up list: frame and surface object names, band count, plain and highlighted pictures, and
// a place whose width and height size the frame.
struct ListSpec {
    const char* frame;
    const char* surface;
    int bands;  // rows of the picture
    const char* normal;
    const char* select;
    const char* place;
};

// Indexed by List value: the first five lists belong to the five combos, the last three are the
// submenus of the insert list. bands tells HighlightBand how many equal rows the pictures are
// split into. Every place sits at 0,0 because ToggleList and openSubmenu move the frame before
// showing it.
const ListSpec kLists[] = {
    {"advgb_SelectProfile", "pb_SelectProfile", 4, "Select_Profile_Normal", "Select_Profile_Select", "rectWH,0,0,113,86"},
    {"advgb_SelectButton", "pb_SelectButton", 7, "Select_button_Normal", "Select_button_Select", "rectWH,0,0,113,146"},
    {"advgb_Execution", "pb_Execution", 5, "Execution_Normal", "Execution_Select", "rectWH,0,0,296,106"},
    {"advgb_Cycle", "pb_Cycle", 12, "Cycle_Normal", "Cycle_Select", "rectWH,0,0,64,246"},
    {"advgb_Insert", "pb_Insert", 5, "Insert_Normal", "Insert_Select", "rectWH,0,0,203,106"},
    {"advgb_Mouse", "pb_Mouse", 5, "Mouse_Normal", "Mouse_Select", "rectWH,0,0,202,106"},
    {"advgb_Basic", "pb_Basic", 9, "Basic_Normal", "Basic_Select", "rectWH,0,0,114,186"},
    {"advgb_Commands", "pb_Commands", 8, "Additional_Commands_Normal", "Additional_Commands_Select", "rectWH,0,0,213,166"},
};

// One text per execution-list row; ChooseRow stores row + 1 in executionMode, so row 0 gives 1,
// the value ShowPage sets with this same first text.
const char* const kExecutionTexts[] = {"Press to run once", "Release to run once", "Press to loop", "Release to loop",
                                       "Hold to loop"};
// One text per cycle-list row; the text on the cycle label becomes the delay of each key or
// command step inserted afterwards.
const char* const kCycleTexts[] = {"12 ms", "24 ms", "36 ms", "48 ms", "60 ms", "72 ms",
                                   "84 ms", "96 ms", "200 ms", "250 ms", "400 ms", "0.5 sec"};

// A submenu row: the text shown on the insert label and the key stored as the new step's object,
// each passed through Translate.
struct CommandEntry {
    const char* shown;
    const char* key;
};

// Rows of the mouse submenu, picked by row index; their steps get the action MouseClick.
const CommandEntry kMouseEntries[] = {{"Left Click", "LeftClick"}, {"Right Click", "RightClick"},
                                      {"Wheel Click", "WheelClick"}, {"IE back", "IEbackward"},
                                      {"IE forward", "IEforward"},   {"DPI +", "DPI+"},
                                      {"DPI -", "DPI-"}};
// Rows of the basic submenu; their steps get the action ComplexKey.
const CommandEntry kBasicEntries[] = {{"Cut", "Cut"},   {"Copy", "Copy"}, {"Paste", "Paster"},
                                      {"Undo", "Undo"}, {"All", "All"},   {"Find", "Find"},
                                      {"New", "New"},   {"Print", "Print"}, {"Save", "Save"}};
// Rows of the commands submenu; their steps also get the action ComplexKey.
const CommandEntry kCommandEntries[] = {{"Swap Windows", "SwapWindows"}, {"Close Window", "CloseWindow"},
                                        {"Lock PC", "LockPC"},           {"Open Explorer", "OpenExplorer"},
                                        {"Run", "Run"},                  {"Show Desktop", "ShowDesktop"},
                                        {"Zoom in", "Zoomin"},           {"Zoom out", "Zoomout"}};

// Translates a text into the current language through the application object.
QString lookup(const QString& text)
{
    return App().Translate(text);
}

// Makes a grid with the page's row height, font and dark colors, with separate colors for selected
// items and for the in-cell editor; the parent widget owns it.
QTableWidget* newGrid(QWidget* parent)
{
    auto* grid = new QTableWidget(parent);
    SetPlainGridLook(grid, kRowHeight);
    grid->setFont(QFont(QStringLiteral("Arial"), 13));
    grid->setStyleSheet(QStringLiteral("QTableWidget { background: black; color: white; border: none; }"
                                       "QTableWidget::item:selected { background: rgb(56,55,60); color: white; }"
                                       "QLineEdit { background: rgb(36,36,36); color: white; }"));
    return grid;
}

}  // namespace

// State of one pop-up list; work is rebuilt from normal on each row change, so only one band is
// highlighted at a time.
struct TMainImageFormMacro::PopupList {
    QWidget* frame = nullptr;
    QLabel* surface = nullptr;
    int bands = 1;
    QImage normal;
    QImage work;
    QImage select;
    int lastRow = -1;  // remembered for the life of the program
};

// Presses, hovers and moves on the combos, labels, lists and backgrounds.
class TMainImageFormMacro::Events : public QObject {
public:
    // Holds a reference, so the page must outlive the filter; the page owns it through events_.
    explicit Events(TMainImageFormMacro& page) : page_(page) {}

protected:
    // Widgets are told apart by dynamic properties set in Build: korvoMacroStop on bt_Stop,
    // korvoMacroList with the list index on list surfaces, korvoMacroCombo with the combo index on
    // combos and labels; backgrounds carry none. Both properties are read once per event.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QVariant list = watched->property("korvoMacroList");
        const QVariant combo = watched->property("korvoMacroCombo");
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            // Handled on press rather than on click so the stop happens while the mouse is still
            // down; right and middle map through, any other button counts as left, and false lets
            // the button still see the press.
            if (watched->property("korvoMacroStop").toBool()) {
                const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
                page_.bt_StopMouseDown(button == Qt::RightButton    ? MouseButton::Right
                                       : button == Qt::MiddleButton ? MouseButton::Middle
                                                                    : MouseButton::Left);
                return false;
            }
            if (list.isValid()) {
                // Row from y, e.g. y 65 / 20 is row 3; returning true keeps the press from widgets
                // underneath.
                const int y = int(static_cast<QMouseEvent*>(event)->position().y());
                page_.ChooseRow(List(list.toInt()), y / kRowHeight);
                return true;
            }
            if (combo.isValid()) {
                page_.ToggleList(List(combo.toInt()));
                return true;
            }
            page_.ClosePopups();  // a background: the drag filter moves the window next
            return false;
        }
        // Only list surfaces react; Build turns on their mouse tracking, so moves arrive with no
        // button held.
        case QEvent::MouseMove:
            if (list.isValid()) {
                const int y = int(static_cast<QMouseEvent*>(event)->position().y());
                page_.HighlightRow(List(list.toInt()), y / kRowHeight);
            }
            return false;
        // Enter shows combo frame 1 and Leave frame 0; the label carries the combo's index, so
        // pointing at the label lights the combo as well.
        case QEvent::Enter:
        case QEvent::Leave:
            if (combo.isValid())
                page_.drawCombo(combo.toInt(), event->type() == QEvent::Enter ? 1 : 0);
            return false;
        default:
            return false;
        }
    }

private:
    TMainImageFormMacro& page_;
};

// Passes the two background image names and the background picture to the page base; every control
// is made later in Build.
TMainImageFormMacro::TMainImageFormMacro(QWidget* form)
    : TPageBase(form, QStringLiteral("im_MacroBackgroundImage"), QStringLiteral("im_MacroBackgroundImage2"),
                QStringLiteral("MacroBackground"))
{
}

// A running recorder is stopped before the members go away; button skins and pop-up lists are held
// by raw pointers and deleted here.
TMainImageFormMacro::~TMainImageFormMacro()
{
    if (recorder_)
        recorder_->Stop();
    qDeleteAll(buttonSkins_);
    qDeleteAll(lists_);
}

// Creates the recorder the first time something needs it and reuses it afterwards.
TMacroRecorder& TMainImageFormMacro::recorder()
{
    if (!recorder_)
        recorder_ = CreateMacroRecorder();
    return *recorder_;
}

// Stops the old recorder before replacing it. Once Build has made bt_Record, the button is enabled
// only when the new recorder gives an empty reason, and a non-empty reason becomes the tooltip;
// the new recorder must not be null here.
void TMainImageFormMacro::SetRecorder(std::unique_ptr<TMacroRecorder> recorder)
{
    if (recorder_)
        recorder_->Stop();
    recorder_ = std::move(recorder);
    if (bt_Record) {
        const QString why = recorder_->Unavailable();
        bt_Record->setEnabled(why.isEmpty());
        bt_Record->setToolTip(why.isEmpty() ? lookup(QStringLiteral("Record")) : why);
    }
}

// events_ is made first because the combos, buttons, lists and backgrounds all install it.
void TMainImageFormMacro::Build()
{
    const QString language = App().language;
    events_ = std::make_unique<Events>(*this);
    background_->installEventFilter(events_.get());
    panel_->installEventFilter(events_.get());

    // Index i is stored on both widgets and matches kCombos, comboStrips_, combos_, labels_ and
    // the first five List values.
    for (int i = 0; i < 5; ++i) {
        const ComboSpec& spec = kCombos[i];
        QLabel* combo = AddControl(new QLabel(form_), QLatin1String(spec.combo));
        LoadLocalizedPng(comboStrips_[i], QLatin1String(spec.strip), language);
        PlaceControl(combo, QLatin1String(spec.comboPlace));
        QLabel* label = AddControl(new QLabel(form_), QLatin1String(spec.label));
        label->setFont(QFont(QStringLiteral("Arial"), 10));
        const unsigned white = ParseColor(QLatin1String(kWhite));
        label->setStyleSheet(QStringLiteral("color: rgb(%1,%2,%3); background: transparent;")
                                 .arg(white & 0xFF).arg((white >> 8) & 0xFF).arg((white >> 16) & 0xFF));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        PlaceControl(label, QLatin1String(spec.labelPlace));
        // Both widgets get the index, so a press on the label toggles the same list as a press on
        // the combo.
        for (QLabel* widget : {combo, label}) {
            widget->setProperty("korvoMacroCombo", i);
            widget->setCursor(Qt::PointingHandCursor);
            widget->installEventFilter(events_.get());
        }
        combos_[i] = combo;
        labels_[i] = label;
        // Frame 0 of the two-frame strip is the plain combo; the Enter event shows frame 1.
        drawCombo(i, 0);
    }

    ck_WithTime = AddControl(new QCheckBox(form_), QStringLiteral("ck_WithTime"));
    ck_WithTime->setCursor(Qt::PointingHandCursor);
    ck_WithTime->setChecked(withTimeChecked_);
    PlaceControl(ck_WithTime, QStringLiteral("rectWH,42,459,97,16"));
    withTimeSkin_ = std::make_unique<TskinCheckBox>(ck_WithTime);
    withTimeSkin_->SetSkin(QStringLiteral("RadioButton"), language);
    // While recording is 1 the box is put back to the stored state, so a recording keeps the delay
    // mode it began with.
    QObject::connect(ck_WithTime, &QCheckBox::clicked, ck_WithTime, [this](bool checked) {
        // A recording keeps the way its delays are measured.
        if (recording == 1)
            ck_WithTime->setChecked(withTimeChecked_);
        else
            withTimeChecked_ = checked;
    });

    for (const ButtonSpec& spec : kButtons) {
        auto* button = AddControl(new QPushButton(form_), QLatin1String(spec.name));
        // Russian captions are UTF-8 literals; every other language uses the Latin-1 caption.
        button->setText(language == QLatin1String("Russian") ? QString::fromUtf8(spec.russianCaption)
                                                             : QLatin1String(spec.caption));
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        // The alternate place applies only when the spec has one and the language is one of the
        // six.
        PlaceControl(button, QLatin1String(spec.widePlace && wideLanguage(language) ? spec.widePlace : spec.place));
        auto* skin = new TskinButton(button);
        skin->SetSkin(QLatin1String(spec.picture), language);
        buttonSkins_.append(skin);
        const QString name = QLatin1String(spec.name);
        // Stays null for bt_Stop, which is the one button not connected to clicked.
        void (TMainImageFormMacro::*handler)() = nullptr;
        if (name == QLatin1String("bt_MacroNew")) handler = &TMainImageFormMacro::bt_MacroNewClick;
        else if (name == QLatin1String("bt_Load")) handler = &TMainImageFormMacro::bt_LoadClick;
        else if (name == QLatin1String("bt_MacroDelete")) handler = &TMainImageFormMacro::bt_MacroDeleteClick;
        else if (name == QLatin1String("bt_Save")) handler = &TMainImageFormMacro::bt_SaveClick;
        else if (name == QLatin1String("bt_Record")) handler = &TMainImageFormMacro::bt_RecordClick;
        else if (name == QLatin1String("bt_DeleteRow")) handler = &TMainImageFormMacro::bt_DeleteRowClick;
        else if (name == QLatin1String("bt_MoveUp")) handler = &TMainImageFormMacro::bt_MoveUpClick;
        else if (name == QLatin1String("bt_MoveDown")) handler = &TMainImageFormMacro::bt_MoveDownClick;
        if (name == QLatin1String("bt_Stop")) {
            bt_Stop = button;
            // On the press: the press itself is the last recorded event.
            button->setProperty("korvoMacroStop", true);
            button->installEventFilter(events_.get());
        } else {
            // The lambda calls the member function picked above on this page.
            QObject::connect(button, &QPushButton::clicked, button, [this, handler] { (this->*handler)(); });
        }
        if (name == QLatin1String("bt_Record"))
            bt_Record = button;
    }

    buildGrids();
    buildPopups();

    // The timer's timeout drives updateTicks; it is only created here, not started.
    tm_Delay = new QTimer(form_);
    tm_Delay->setObjectName(QStringLiteral("tm_Delay"));
    QObject::connect(tm_Delay, &QTimer::timeout, tm_Delay, [this] { updateTicks(); });
    // A clock set before Build is kept; otherwise the lambda shares a started QElapsedTimer and
    // returns milliseconds since Build.
    if (!clock) {
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        clock = [started] { return started->elapsed(); };
    }

    // Same availability rule as SetRecorder; bt_Record was set in the button loop above.
    const QString why = recorder().Unavailable();
    bt_Record->setEnabled(why.isEmpty());
    bt_Record->setToolTip(why.isEmpty() ? lookup(QStringLiteral("Record")) : why);
}

// The file grid has one column; the step grid has five, the last only 1 pixel wide.
// Double-clicking column 1 captures a new key, while column 3 is edited in place and checked
// through itemChanged.
void TMainImageFormMacro::buildGrids()
{
    advsg_MacroList = AddControl(newGrid(form_), QStringLiteral("advsg_MacroList"));
    advsg_MacroList->setColumnCount(1);
    advsg_MacroList->setColumnWidth(0, 267);
    PlaceControl(advsg_MacroList, QStringLiteral("rectWH,38,238,267,210"));
    QObject::connect(advsg_MacroList, &QTableWidget::cellClicked, advsg_MacroList,
                     [this](int row, int) { advsg_MacroListClickCell(row); });

    advsg_Macro = AddControl(newGrid(form_), QStringLiteral("advsg_Macro"));
    advsg_Macro->setColumnCount(5);
    const int widths[] = {62, 135, 142, 101, 1};
    for (int c = 0; c < 5; ++c)
        advsg_Macro->setColumnWidth(c, widths[c]);
    advsg_Macro->setEditTriggers(QAbstractItemView::DoubleClicked);
    PlaceControl(advsg_Macro, QStringLiteral("rectWH,317,238,442,210"));
    QObject::connect(advsg_Macro, &QTableWidget::cellClicked, advsg_Macro,
                     [this](int row, int) { advsg_MacroClickCell(row); });
    QObject::connect(advsg_Macro, &QTableWidget::cellDoubleClicked, advsg_Macro, [this](int row, int column) {
        if (column == 1)
            editKeyCell(row);
    });
    // showSteps sets every item, which fires itemChanged; the showingSteps_ guard stops each
    // rebuilt delay cell from calling editDelayCell, which would call showSteps again.
    QObject::connect(advsg_Macro, &QTableWidget::itemChanged, advsg_Macro, [this](QTableWidgetItem* item) {
        if (!showingSteps_ && item->column() == 3)
            editDelayCell(item->row());
    });

    // The scroll bar's position is the selected step row; showSteps sets its maximum.
    auto* scrollBar = new TskinScrollBar(form_);
    advssb_Macro = AddControl(scrollBar, QStringLiteral("advssb_Macro"));
    scrollBar->SetPictures(QStringLiteral("ScrollBarBG_English"),
                           {QStringLiteral("ArrowUp1_English"), QStringLiteral("ArrowUp2_English"),
                            QStringLiteral("ArrowUp3_English")},
                           {QStringLiteral("ArrowDown1_English"), QStringLiteral("ArrowDown2_English"),
                            QStringLiteral("ArrowDown3_English")},
                           QStringLiteral("ScrollBar_English"));
    PlaceControl(advssb_Macro, QStringLiteral("rectWH,741,238,17,210"));
    QObject::connect(advssb_Macro, &QScrollBar::valueChanged, advssb_Macro,
                     [this](int position) { advssb_MacroPositionChanged(position); });
    // Filled once here so the grid matches steps_ before the page is first shown.
    showSteps();
}

void TMainImageFormMacro::buildPopups()
{
    const QString language = App().language;
    // Each list starts hidden; its surface fills the frame and carries index i so the filter knows
    // the list.
    for (int i = 0; i < kListCount; ++i) {
        const ListSpec& spec = kLists[i];
        auto* list = new PopupList;
        list->bands = spec.bands;
        list->frame = new QWidget(form_);
        list->frame->setObjectName(QLatin1String(spec.frame));
        list->frame->setAttribute(Qt::WA_StyledBackground);
        list->frame->setStyleSheet(QStringLiteral("background: black;"));
        // For the language "ChineseT" the button list's frame is 83 pixels wide instead of 113.
        const bool narrow = i == ButtonList && language == QLatin1String("ChineseT");
        PlaceControl(list->frame, narrow ? QStringLiteral("rectWH,0,0,83,146") : QLatin1String(spec.place));
        list->frame->hide();
        list->frame->installEventFilter(events_.get());
        list->surface = new QLabel(list->frame);
        list->surface->setObjectName(QLatin1String(spec.surface));
        list->surface->setGeometry(list->frame->rect());
        list->surface->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Tracking lets moves reach the filter with no button held, so rows highlight under the
        // pointer.
        list->surface->setMouseTracking(true);
        list->surface->setProperty("korvoMacroList", i);
        list->surface->installEventFilter(events_.get());
        LoadLocalizedPng(list->normal, QLatin1String(spec.normal), language);
        LoadLocalizedPng(list->select, QLatin1String(spec.select), language);
        list->work = list->normal.copy();
        list->surface->setPixmap(QPixmap::fromImage(list->normal));
        lists_.append(list);
    }
}

// Ignores an index outside 0..4 or a combo Build has not made yet; state picks frame 0 or 1 of the
// strip.
void TMainImageFormMacro::drawCombo(int index, int state)
{
    if (index < 0 || index >= 5 || !combos_[index])
        return;
    ShowStripFrame(comboStrips_[index], comboWork_[index], combos_[index], 2, state);
}

// Raises the controls above the background and panel, then resets the combos, lists and labels to
// their first choices. keyDownTable, recording and executionMode reset with them; executionMode 1
// matches the "Press to run once" label. Last, the file list is reread, its first row selected and
// that macro loaded.
void TMainImageFormMacro::ShowPage()
{
    SetPageVisible(true);
    panel_->raise();
    for (QLabel* combo : combos_)
        combo->raise();
    for (QLabel* label : labels_)
        label->raise();
    ck_WithTime->raise();
    for (QPushButton* button : form_->findChildren<QPushButton*>())
        for (const ButtonSpec& spec : kButtons)
            if (button->objectName() == QLatin1String(spec.name))
                button->raise();
    advsg_Macro->raise();
    advsg_MacroList->raise();
    advssb_Macro->raise();
    for (int i = 0; i < 5; ++i)
        drawCombo(i, 0);
    for (PopupList* list : std::as_const(lists_))
        list->surface->setPixmap(QPixmap::fromImage(list->normal));
    // With limits 91 and 77 a text wider than 91 pixels is cut to at most 77 pixels and gets "..."
    // after it.
    setLabel(labels_[ProfileList], lookup(QStringLiteral("Select Profile")), 91, 77);
    setLabel(labels_[ButtonList], lookup(QStringLiteral("Select Button")), 91, 77);
    setLabel(labels_[ExecutionList], lookup(QStringLiteral("Press to run once")), 126, 112);
    labels_[CycleList]->setText(QStringLiteral("12 ms"));
    labels_[CycleList]->setToolTip(QStringLiteral("12 ms"));
    labels_[InsertList]->clear();
    keyDownTable.fill(false);
    recording = 0;
    executionMode = 1;
    RefreshMacroList();
    advsg_MacroList->setCurrentCell(0, 0);
    LoadSelectedMacro();
}

// The pop-up lists close whenever the page is shown or hidden.
void TMainImageFormMacro::SetPageVisible(bool visible)
{
    TPageBase::SetPageVisible(visible);
    ClosePopups();
}

void TMainImageFormMacro::ClosePopups()
{
    for (PopupList* list : std::as_const(lists_))
        list->frame->hide();
}

// The stored state is set too, so a call before Build still takes effect when Build makes the box.
void TMainImageFormMacro::CheckWithTime()
{
    withTimeChecked_ = true;
    if (ck_WithTime)
        ck_WithTime->setChecked(true);
}

// The tooltip always has the full text. A text within limit is shown whole; otherwise characters
// are chopped until it fits in cut and "..." is added. With cut 77 and limit 91, the gap leaves
// room for the dots.
void TMainImageFormMacro::setLabel(QLabel* label, const QString& text, int limit, int cut)
{
    label->setToolTip(text);
    const QFontMetrics metrics(label->font());
    if (metrics.horizontalAdvance(text) <= limit) {
        label->setText(text);
        return;
    }
    QString shown = text;
    while (!shown.isEmpty() && metrics.horizontalAdvance(shown) > cut)
        shown.chop(1);
    label->setText(shown + QStringLiteral("..."));
}

// Does nothing while recording is 1 or for a submenu index. If the list is open, every list
// closes; otherwise the others close and this one opens under the combo. The cycle list opens
// above instead: with combo top 457 and frame height 246 its top is 211.
void TMainImageFormMacro::ToggleList(List index)
{
    if (recording == 1 || index > InsertList)
        return;
    PopupList* list = lists_[index];
    if (list->frame->isVisible()) {
        ClosePopups();
        return;
    }
    ClosePopups();
    const QRect combo = combos_[index]->geometry();
    const int top = index == CycleList ? combo.top() - list->frame->height() : combo.top() + kRowHeight;
    list->frame->move(combo.left(), top);
    list->frame->show();
    list->frame->raise();
}

// Returns early while the pointer stays in the same row. On the insert list, rows 2, 3 and 4 open
// the mouse, basic and commands submenus, and any other row hides all three.
void TMainImageFormMacro::HighlightRow(List index, int row)
{
    PopupList* list = lists_[index];
    if (row == list->lastRow)
        return;
    list->lastRow = row;
    list->work = list->normal.copy();
    HighlightBand(list->select, list->work, list->surface, list->bands, row);
    if (index != InsertList)
        return;
    const List submenus[] = {MouseList, BasicList, CommandsList};
    for (int k = 0; k < 3; ++k) {
        if (row == k + 2)
            openSubmenu(submenus[k]);
        else
            lists_[submenus[k]]->frame->hide();
    }
}

// An open submenu stays put. submenu - MouseList gives the submenu's offset in the List order, so
// rowBottom is 60, 80 or 100, the bottom of insert rows 2, 3 or 4. The frame overlaps the insert
// frame's right edge by 5 pixels and its bottom lines up with that row; the basic list, 186 high,
// gets top insert.y - 106.
void TMainImageFormMacro::openSubmenu(List submenu)
{
    QWidget* frame = lists_[submenu]->frame;
    if (frame->isVisible())
        return;
    const QWidget* insert = lists_[InsertList]->frame;
    const int rowBottom = 60 + (submenu - MouseList) * kRowHeight;
    frame->move(insert->x() + insert->width() - 5, insert->y() - frame->height() + rowBottom);
    frame->show();
    frame->raise();
}

// A row outside a list's table changes nothing, but the lists still close at the end. The profile
// label shows the row itself, 0 to 3; the button label shows row + 1, so row 0 reads "Button 1"
// and stores 0.
void TMainImageFormMacro::ChooseRow(List index, int row)
{
    const auto inRange = [row](auto& table) { return row >= 0 && row < int(std::size(table)); };
    switch (index) {
    case ProfileList:
        if (row >= 0 && row < 4) {
            setLabel(labels_[ProfileList], lookup(QStringLiteral("Profile %1").arg(row)), 91, 77);
            selectedProfile = row;
        }
        break;
    case ButtonList:
        if (row >= 0 && row < 7) {
            setLabel(labels_[ButtonList], lookup(QStringLiteral("Button %1").arg(row + 1)), 91, 77);
            selectedButton = row;
        }
        break;
    case ExecutionList:
        if (inRange(kExecutionTexts)) {
            setLabel(labels_[ExecutionList], lookup(QLatin1String(kExecutionTexts[row])), 126, 112);
            executionMode = row + 1;
        }
        break;
    case CycleList:
        if (inRange(kCycleTexts)) {
            labels_[CycleList]->setText(QLatin1String(kCycleTexts[row]));
            labels_[CycleList]->setToolTip(QLatin1String(kCycleTexts[row]));
        }
        break;
    case InsertList:
        // Insert rows 2 to 4 return before ClosePopups so the submenu opened by HighlightRow stays
        // visible.
        if (row >= 2 && row <= 4)
            return;  // the submenus open on hover; the menus stay open
        ClosePopups();
        // Only rows 0 and 1 insert, and only when a macro has steps to insert into.
        if (steps_.IsEmpty() || (row != 0 && row != 1))
            return;
        if (row == 0) {
            // A delay of 0 counts as cancelled and inserts nothing.
            DelayForm->exec();
            if (DelayForm->delayValue == 0)
                return;
            labels_[InsertList]->setText(QStringLiteral("%1 ms").arg(DelayForm->delayValue));
            insertStep(QStringLiteral("<NULL>"), lookup(QStringLiteral("Delay")), labels_[InsertList]->text());
        } else {
            KeyStrokeForm->exec();
            if (!KeyStrokeForm->keyCaptured)
                return;
            // A key stroke becomes a KeyDown and a KeyUp step for the same key, each with the
            // cycle label's delay.
            const QString object = KeyStepObject(KeyStrokeForm->keyCode);
            labels_[InsertList]->setText(object);
            insertStep(object, QStringLiteral("KeyDown"), labels_[CycleList]->text());
            insertStep(object, QStringLiteral("KeyUp"), labels_[CycleList]->text());
        }
        return;
    case MouseList:
    case BasicList:
    case CommandsList: {
        ClosePopups();
        const CommandEntry* entry = nullptr;
        // The List value picks the table and inRange its row; a row past the table leaves entry
        // null and nothing is inserted.
        if (index == MouseList && inRange(kMouseEntries))
            entry = &kMouseEntries[row];
        else if (index == BasicList && inRange(kBasicEntries))
            entry = &kBasicEntries[row];
        else if (index == CommandsList && inRange(kCommandEntries))
            entry = &kCommandEntries[row];
        if (!entry || steps_.IsEmpty())
            return;
        labels_[InsertList]->setText(lookup(QLatin1String(entry->shown)));
        insertStep(lookup(QLatin1String(entry->key)),
                   index == MouseList ? QStringLiteral("MouseClick") : QStringLiteral("ComplexKey"),
                   labels_[CycleList]->text());
        return;
    }
    }
    ClosePopups();
}

// The grid is redrawn and scrolled to the selection only when steps_ accepts the step.
void TMainImageFormMacro::insertStep(const QString& object, const QString& action, const QString& delayText)
{
    if (!steps_.InsertStep(object, action, delayText))
        return;
    showSteps();
    setScrollPosition();
}

// Rebuilds every item from steps_. Only the delay cell of a row with a number is editable. The
// scroll maximum is the last row index, and the current cell is clamped into the row range.
void TMainImageFormMacro::showSteps()
{
    if (!advsg_Macro)
        return;
    showingSteps_ = true;
    advsg_Macro->setRowCount(steps_.rowCount());
    for (int r = 0; r < steps_.rowCount(); ++r) {
        const SMacroStep& step = steps_.rows[r];
        const QString cells[] = {step.no, step.object, step.action, step.delay, step.group};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (c == 3 && !step.no.isEmpty())
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            advsg_Macro->setItem(r, c, item);
        }
    }
    advssb_Macro->setMaximum(steps_.rowCount() - 1);
    advsg_Macro->setCurrentCell(std::clamp(steps_.selectedRow, 0, steps_.rowCount() - 1), 0);
    showingSteps_ = false;
}

// valueChanged then also selects that grid row when there are at least two steps.
void TMainImageFormMacro::setScrollPosition()
{
    advssb_Macro->setValue(steps_.selectedRow);
}

// The typed text is simplified first. While recording or when the text is not a valid delay, the
// grid is rebuilt from steps_, undoing the typing; the error shows only when not recording.
void TMainImageFormMacro::editDelayCell(int row)
{
    if (row < 0 || row >= steps_.rowCount())
        return;
    const QString typed = advsg_Macro->item(row, 3)->text().simplified();
    if (recording == 1 || !IsValidDelayCell(typed)) {
        if (recording != 1)
            showError(QStringLiteral("\"%1\" is not a delay. Type a whole number of milliseconds or a number of "
                                     "seconds with its unit, for example 12 ms or 0.5 sec.")
                          .arg(typed));
        showSteps();
        return;
    }
    steps_.rows[row].delay = typed;
    showSteps();
}

// Only KeyDown and KeyUp rows take a new key. Each key step with the old object and the same group
// gets the new object, so a press and its release stay one pair.
void TMainImageFormMacro::editKeyCell(int row)
{
    if (recording == 1 || row < 0 || row >= steps_.rowCount())
        return;
    const SMacroStep old = steps_.rows[row];
    if (old.action != QLatin1String("KeyDown") && old.action != QLatin1String("KeyUp"))
        return;
    KeyStrokeForm->exec();
    if (!KeyStrokeForm->keyCaptured)
        return;
    const QString object = KeyStepObject(KeyStrokeForm->keyCode);
    // The press and its release change together.
    for (SMacroStep& step : steps_.rows)
        if (step.object == old.object && step.group == old.group &&
            (step.action == QLatin1String("KeyDown") || step.action == QLatin1String("KeyUp")))
            step.object = object;
    showSteps();
}

void TMainImageFormMacro::showError(const QString& message) const
{
    QMessageBox::warning(form_, QStringLiteral("Korvo Software"), message);
}

// With no current row the first row is read; an empty grid gives an empty string.
QString TMainImageFormMacro::selectedMacroName() const
{
    const int row = advsg_MacroList->currentRow();
    const QTableWidgetItem* item = advsg_MacroList->item(row < 0 ? 0 : row, 0);
    return item ? item->text() : QString();
}

// Moving the scroll bar calls advssb_MacroPositionChanged, which selects the same row in the grid.
void TMainImageFormMacro::advsg_MacroClickCell(int row)
{
    steps_.selectedRow = row;
    advssb_Macro->setValue(row);
}

// Ignored with fewer than two steps or past the last row; otherwise it sets both the selection and
// the grid's current cell.
void TMainImageFormMacro::advssb_MacroPositionChanged(int position)
{
    if (steps_.rowCount() >= 2 && position < steps_.rowCount()) {
        steps_.selectedRow = position;
        advsg_Macro->setCurrentCell(position, 0);
    }
}

// Takes a TMacroSteps member function. It is blocked while recording, redraws only when the edit
// reports a change, and syncs the scroll bar either way.
void TMainImageFormMacro::editSteps(bool (TMacroSteps::*edit)())
{
    if (recording == 1)
        return;
    ClosePopups();
    if ((steps_.*edit)())
        showSteps();
    setScrollPosition();
}

void TMainImageFormMacro::bt_DeleteRowClick()
{
    editSteps(&TMacroSteps::DeleteSelected);
}

void TMainImageFormMacro::bt_MoveUpClick()
{
    editSteps(&TMacroSteps::MoveUp);
}

void TMainImageFormMacro::bt_MoveDownClick()
{
    editSteps(&TMacroSteps::MoveDown);
}

