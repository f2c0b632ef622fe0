/*
 * Builds the Advanced page's controls from the kControls table, finds them again by object name,
 * and moves values between them and the current profile in App().profileContent. Build must run
 * before any member pointer is used. It creates, names, places and skins each table row, fetches
 * the members from built_, wires the bar handlers and sets the starting positions. LoadFromProfile
 * fills the controls, StoreToProfile writes them back only after a load, and ApplyOsSettings
 * pushes the pointer-speed and double-click bars to the desktop through pointer_. After each such
 * change, followDesktopDoubleClick sets the application's own double-click interval.
 */
#include "pages/Main_imageform_advanced.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMovie>
#include <QRadioButton>
#include <QStyleHints>

#include "app/App.h"
#include "platform/PointerSettings.h"
#include "skin/Placecontrol.h"
#include "skin/Skin_checkbox.h"
#include "skin/Skin_radiobutton.h"
#include "skin/Skin_trackbar.h"
#include "skin/Skin_windowshape.h"
#include "skin/Windowdrag.h"

namespace {

// The kind picks which widget buildControls creates for a row and which fields of the row it
// reads.
enum class Kind { Frame, Picture, TestArea, Title, Value, Radio, Check, Bar };

// One control, or one per DPI level when `perLevel` (its name then takes the
// level as suffix and its top edge comes from `y` by level). Places are in
// the main window, or in the named frame.
struct ControlRow {
    const char* name;
    Kind kind;
    // Name of a Frame row that serves as parent. buildControls looks it up among the widgets built
    // so far, so the frame must come before its rows in kControls.
    const char* frame;
    int x;
    // Per-level rows give one y per level. Other rows give a single value, and only y[0] is read.
    std::array<int, kDpiLevelCount> y;
    int width, height;
    // A pixmap for Picture, the animation for TestArea, the skin for Radio and Check, and the
    // thumb for Bar.
    const char* picture;
    // Used by Bar rows only: the range and the thumb's top offset passed to SetThumb.
    int minimum = 0, maximum = 0, thumbTop = 0;
    const char* text = nullptr;
    bool perLevel = false;
};

// Top edges of the box pictures, titles and values for levels 0 to 3; each level sits about 29 to
// 32 pixels below the last.
constexpr std::array<int, kDpiLevelCount> kBoxY{186, 215, 247, 277};
constexpr std::array<int, kDpiLevelCount> kTitleY{174, 203, 235, 265};
constexpr std::array<int, kDpiLevelCount> kValueY{187, 216, 248, 277};
// Thumbs sit on the scale line printed on the panel: X bars above it, Y
// bars below, the other bars centred on theirs.
constexpr int kXThumbTop = 4, kYThumbTop = 7, kOtherThumbTop = 5;

// Creation order is also the order in which the page comes to the front.
const ControlRow kControls[] = {
    {"im_DoubleClickTextArea", Kind::TestArea, nullptr, 564, {379}, 202, 105, "Double_Click_Text_Area"},
    {"advgb_DPILevel", Kind::Frame, nullptr, 32, {179}, 85, 115, nullptr},
    {"advgb_LEDMode", Kind::Frame, nullptr, 31, {340}, 510, 30, nullptr},
    {"advgb_LEDColor", Kind::Frame, nullptr, 585, {340}, 165, 30, nullptr},
    {"rb_AlwaysOn", Kind::Radio, "advgb_LEDMode", 3, {3}, 110, 16, "RadioButton"},
    {"rb_AlwaysOff", Kind::Radio, "advgb_LEDMode", 133, {3}, 110, 16, "RadioButton"},
    {"rb_Breathing", Kind::Radio, "advgb_LEDMode", 269, {3}, 110, 16, "RadioButton"},
    {"rb_RapidFire", Kind::Radio, "advgb_LEDMode", 395, {3}, 110, 16, "RadioButton"},
    {"rb_Red", Kind::Radio, "advgb_LEDColor", 3, {3}, 16, 16, "RedColor"},
    {"rb_White", Kind::Radio, "advgb_LEDColor", 27, {3}, 16, 16, "WhiteColor"},
    {"rb_Yellow", Kind::Radio, "advgb_LEDColor", 51, {3}, 16, 16, "YellowColor"},
    {"rb_Green", Kind::Radio, "advgb_LEDColor", 75, {3}, 16, 16, "GreenColor"},
    {"rb_Blue", Kind::Radio, "advgb_LEDColor", 99, {3}, 16, 16, "BlueColor"},
    {"rb_Aqua", Kind::Radio, "advgb_LEDColor", 123, {3}, 16, 16, "AquaColor"},
    {"rb_Fuchsia", Kind::Radio, "advgb_LEDColor", 146, {3}, 16, 16, "FuchsiaColor"},
    {"advtb_PollingRate", Kind::Bar, nullptr, 247, {287}, 271, 27, "OtherSet", 0, 9, kOtherThumbTop},
    {"advtb_LEDBrightness", Kind::Bar, nullptr, 247, {365}, 271, 27, "OtherSet", 0, 5, kOtherThumbTop},
    {"advtb_OSSensitivity", Kind::Bar, nullptr, 247, {398}, 271, 27, "OtherSet", 0, 10, kOtherThumbTop},
    {"advtb_OSDoubleClickSpeed", Kind::Bar, nullptr, 247, {431}, 271, 27, "OtherSet", 0, 10, kOtherThumbTop},
    {"advtb_ButtonResponseTime", Kind::Bar, nullptr, 247, {464}, 271, 27, "OtherSet", 1, 10, kOtherThumbTop},
    {"ck_LockOSSettings", Kind::Check, nullptr, 218, {498}, 175, 16, "RadioButton"},
    {"ck_AngleSnapping", Kind::Check, nullptr, 415, {498}, 175, 16, "RadioButton"},
    {"im_DPIX", Kind::Picture, nullptr, 660, kBoxY, 36, 17, "Box", 0, 0, 0, nullptr, true},
    {"im_DPIY", Kind::Picture, nullptr, 719, kBoxY, 36, 17, "Box", 0, 0, 0, nullptr, true},
    {"lb_DPIXTitle", Kind::Title, nullptr, 661, kTitleY, 34, 13, nullptr, 0, 0, 0, "X", true},
    {"lb_DPIYTitle", Kind::Title, nullptr, 720, kTitleY, 34, 13, nullptr, 0, 0, 0, "Y", true},
    {"lb_DPIX", Kind::Value, nullptr, 663, kValueY, 34, 17, nullptr, 0, 0, 0, nullptr, true},
    {"lb_DPIY", Kind::Value, nullptr, 721, kValueY, 34, 17, nullptr, 0, 0, 0, nullptr, true},
    {"rb_DPILevel", Kind::Radio, "advgb_DPILevel", 3, {3, 31, 59, 87}, 110, 16, "RadioButton", 0, 0, 0, nullptr,
     true},
    {"advtb_DPIX", Kind::Bar, nullptr, 152, {172, 200, 228, 256}, 514, 19, "DPIX", 1, 82, kXThumbTop, nullptr,
     true},
    {"advtb_DPIY", Kind::Bar, nullptr, 152, {180, 208, 236, 264}, 514, 20, "DPIY", 1, 82, kYThumbTop, nullptr,
     true},
    {"ck_LockDPI", Kind::Check, nullptr, 699, {189, 218, 250, 280}, 16, 11, "LockXY", 0, 0, 0, nullptr, true},
};

// Left edges of the three frames in the window; off screen 1000 further.
struct FrameHome {
    const char* name;
    int x;
};
// The x values repeat the frames' x in kControls. SetGroupsOnScreen adds kOffScreenShift to park
// them.
const FrameHome kFrameHomes[] = {{"advgb_DPILevel", 32}, {"advgb_LEDMode", 31}, {"advgb_LEDColor", 585}};
constexpr int kOffScreenShift = 1000;

constexpr int kTitlePixels = 11;  // Arial 8 pt
constexpr int kValuePixels = 13;  // Arial 10 pt
// Every bar starts here. Build then moves the DPI bars one step further so their change handlers
// run once.
constexpr int kInitialPosition = 5;

// Example: rectText(660, 186, 36, 17) gives "rectWH,660,186,36,17".
QString rectText(int x, int y, int width, int height)
{
    return QStringLiteral("rectWH,%1,%2,%3,%4").arg(x).arg(y).arg(width).arg(height);
}

// White Arial centred on a transparent background, so the panel picture shows through.
void styleLabel(QLabel* label, int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAlignment(Qt::AlignCenter);
}

}  // namespace

// Double clicks on the test area.
class TMainImageFormAdvanced::AreaEvents : public QObject {
public:
    // Has no Qt parent; the page's destructor deletes it.
    explicit AreaEvents(TMainImageFormAdvanced& page) : QObject(nullptr), page_(page) {}

protected:
    // Only double clicks are consumed; every other event reaches the test area.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        page_.playTestArea();
        return true;
    }

private:
    TMainImageFormAdvanced& page_;
};

// Without a pointer argument the page works on DesktopPointerSettings(). No widgets are made here;
// Build makes them.
TMainImageFormAdvanced::TMainImageFormAdvanced(QWidget* form, TPointerSettings* pointer)
    : TPageBase(form, QStringLiteral("im_AdvancedBackgroundImage"), QStringLiteral("im_AdvancedBackgroundImage2"),
                QStringLiteral("AdvancedBackground")),
      pointer_(pointer ? *pointer : DesktopPointerSettings())
{
}

TMainImageFormAdvanced::~TMainImageFormAdvanced()
{
    delete areaEvents_;
}

// Linear search of built_ by object name, giving null when none matches. The cast is not checked,
// so the caller must ask for the type the row created.
template <typename Control>
Control* TMainImageFormAdvanced::control(const QString& name) const
{
    for (QWidget* widget : built_) {
        if (widget->objectName() == name)
            return static_cast<Control*>(widget);
    }
    return nullptr;
}

void TMainImageFormAdvanced::Build()
{
    // Must exist before buildControls installs it on the test area.
    areaEvents_ = new AreaEvents(*this);
    buildControls();

    // Per-level names carry the level as suffix, e.g. "lb_DPIX0" to "lb_DPIX3".
    for (int i = 0; i < kDpiLevelCount; ++i) {
        lb_DPIX[i] = control<QLabel>(QStringLiteral("lb_DPIX%1").arg(i));
        lb_DPIY[i] = control<QLabel>(QStringLiteral("lb_DPIY%1").arg(i));
        rb_DPILevel[i] = control<QRadioButton>(QStringLiteral("rb_DPILevel%1").arg(i));
        advtb_DPIX[i] = control<TskinTrackBar>(QStringLiteral("advtb_DPIX%1").arg(i));
        advtb_DPIY[i] = control<TskinTrackBar>(QStringLiteral("advtb_DPIY%1").arg(i));
        ck_LockDPI[i] = control<QCheckBox>(QStringLiteral("ck_LockDPI%1").arg(i));
    }
    // By the profile value they stand for.
    modeButtons_ = {control<QRadioButton>(QStringLiteral("rb_AlwaysOff")),
                    control<QRadioButton>(QStringLiteral("rb_AlwaysOn")),
                    control<QRadioButton>(QStringLiteral("rb_RapidFire")),
                    control<QRadioButton>(QStringLiteral("rb_Breathing"))};
    // The index in this list is the profile's Color value: Red is 0 and Fuchsia 6.
    const char* const colours[] = {"rb_Red", "rb_White", "rb_Yellow", "rb_Green", "rb_Blue", "rb_Aqua", "rb_Fuchsia"};
    for (std::size_t c = 0; c < colourButtons_.size(); ++c)
        colourButtons_[c] = control<QRadioButton>(QLatin1String(colours[c]));
    advgb_DPILevel = control<QWidget>(QStringLiteral("advgb_DPILevel"));
    advgb_LEDMode = control<QWidget>(QStringLiteral("advgb_LEDMode"));
    advgb_LEDColor = control<QWidget>(QStringLiteral("advgb_LEDColor"));
    im_DoubleClickTextArea = control<QLabel>(QStringLiteral("im_DoubleClickTextArea"));
    advtb_PollingRate = control<TskinTrackBar>(QStringLiteral("advtb_PollingRate"));
    advtb_LEDBrightness = control<TskinTrackBar>(QStringLiteral("advtb_LEDBrightness"));
    advtb_OSSensitivity = control<TskinTrackBar>(QStringLiteral("advtb_OSSensitivity"));
    advtb_OSDoubleClickSpeed = control<TskinTrackBar>(QStringLiteral("advtb_OSDoubleClickSpeed"));
    advtb_ButtonResponseTime = control<TskinTrackBar>(QStringLiteral("advtb_ButtonResponseTime"));
    ck_LockOSSettings = control<QCheckBox>(QStringLiteral("ck_LockOSSettings"));
    ck_AngleSnapping = control<QCheckBox>(QStringLiteral("ck_AngleSnapping"));

    // Runs only after every pointer above is set, since the handlers use them.
    connectHandlers();
    explainUnavailableBars();
    // One step right runs the change handlers, which fill the value labels.
    for (int i = 0; i < kDpiLevelCount; ++i) {
        advtb_DPIX[i]->setValue(kInitialPosition + 1);
        advtb_DPIY[i]->setValue(kInitialPosition + 1);
    }
    // Applies a frame placement that SetGroupsOnScreen recorded before the page was built.
    SetGroupsOnScreen(groupsOnScreen_);
}

void TMainImageFormAdvanced::buildControls()
{
    const QString& language = App().language;
    for (const ControlRow& row : kControls) {
        // A per-level row builds kDpiLevelCount widgets; any other row builds one.
        const int count = row.perLevel ? kDpiLevelCount : 1;
        QWidget* parent = row.frame ? control<QWidget>(QLatin1String(row.frame)) : form_;
        for (int i = 0; i < count; ++i) {
            // Example: "advtb_DPIX" at level 2 becomes "advtb_DPIX2".
            const QString name = row.perLevel ? QStringLiteral("%1%2").arg(QLatin1String(row.name)).arg(i)
                                              : QString::fromLatin1(row.name);
            QWidget* widget = nullptr;
            switch (row.kind) {
            case Kind::Frame:
                widget = new QWidget(parent);
                InstallBackgroundDrag(widget);
                break;
            case Kind::Picture: {
                auto* label = new QLabel(parent);
                label->setPixmap(SharedPicture(QLatin1String(row.picture)));
                InstallBackgroundDrag(label);
                widget = label;
                break;
            }
            case Kind::TestArea: {
                auto* label = new QLabel(parent);
                // Shown at rest until a double click plays it.
                if (QMovie* movie = LoadLocalizedGif(label, QLatin1String(row.picture), language)) {
                    movie->stop();
                    movie->jumpToFrame(0);
                }
                label->installEventFilter(areaEvents_);
                widget = label;
                break;
            }
            case Kind::Title:
            case Kind::Value: {
                auto* label = new QLabel(row.text ? QLatin1String(row.text) : QString(), parent);
                styleLabel(label, row.kind == Kind::Title ? kTitlePixels : kValuePixels);
                InstallBackgroundDrag(label);
                widget = label;
                break;
            }
            case Kind::Radio: {
                auto* button = new QRadioButton(parent);
                // The skin is pushed right after its control, so skins_.back() below is this
                // control's skin.
                skins_.push_back(std::make_unique<TskinRadioButton>(button));
                widget = button;
                break;
            }
            case Kind::Check: {
                auto* box = new QCheckBox(parent);
                // Check boxes start ticked until LoadFromProfile sets them.
                box->setChecked(true);
                skins_.push_back(std::make_unique<TskinCheckBox>(box));
                widget = box;
                break;
            }
            case Kind::Bar: {
                auto* bar = new TskinTrackBar(parent);
                // The DPI bars run 1 to 82; dpiBarChanged shows a value 100 times the position, so
                // 100 to 8200.
                bar->setRange(row.minimum, row.maximum);
                bar->setValue(kInitialPosition);
                bar->SetThumb(QLatin1String(row.picture), row.thumbTop);
                widget = bar;
                break;
            }
            }
            AddControl(widget, name);
            // Rows that are not per level have i 0 and read y[0].
            PlaceControl(widget, rectText(row.x, row.y[static_cast<std::size_t>(i)], row.width, row.height));
            // Pictures and skinned controls take the size of their picture.
            if (row.kind == Kind::Picture)
                widget->resize(static_cast<QLabel*>(widget)->pixmap().size());
            if (row.kind == Kind::Radio || row.kind == Kind::Check) {
                widget->setCursor(Qt::PointingHandCursor);
                skins_.back()->SetSkin(QLatin1String(row.picture), language);
            }
            // built_ keeps creation order, which control() searches and raiseControls follows.
            built_.push_back(widget);
        }
    }
}

void TMainImageFormAdvanced::connectHandlers()
{
    for (int i = 0; i < kDpiLevelCount; ++i) {
        // Each lambda captures its level, so every bar updates only its own level.
        QObject::connect(advtb_DPIX[i], &QAbstractSlider::valueChanged, advtb_DPIX[i],
                         [this, i] { dpiBarChanged(i, true); });
        QObject::connect(advtb_DPIY[i], &QAbstractSlider::valueChanged, advtb_DPIY[i],
                         [this, i] { dpiBarChanged(i, false); });
    }
    QObject::connect(advtb_OSDoubleClickSpeed, &QAbstractSlider::valueChanged, advtb_OSDoubleClickSpeed,
                     [this](int position) { doubleClickBarChanged(position); });
}

void TMainImageFormAdvanced::dpiBarChanged(int level, bool isX)
{
    TskinTrackBar* moved = isX ? advtb_DPIX[level] : advtb_DPIY[level];
    TskinTrackBar* partner = isX ? advtb_DPIY[level] : advtb_DPIX[level];
    // With the level's box ticked, the partner bar takes the same position. Its own handler then
    // updates its label; setting the moved bar back to an equal value emits nothing, so the two do
    // not loop.
    if (ck_LockDPI[level]->isChecked())
        partner->setValue(moved->value());
    (isX ? lb_DPIX : lb_DPIY)[level]->setText(QString::number(moved->value() * 100));
}

void TMainImageFormAdvanced::doubleClickBarChanged(int position)
{
    // While setOsBarsFromDesktop shows the desktop's time, the bar's move is not written back to
    // the desktop.
    if (!showingDesktopValue_)
        pointer_.SetDoubleClickTime(DoubleClickTimeFromPosition(position));
    followDesktopDoubleClick();
}

// The program's own double clicks (the test area's) follow the desktop's
// time, or the bar's where the desktop's cannot be read.
void TMainImageFormAdvanced::followDesktopDoubleClick()
{
    // When the desktop's time cannot be read, the bar's position converted to milliseconds is used
    // instead.
    const int milliseconds = pointer_.DoubleClickTime().value_or(
        DoubleClickTimeFromPosition(advtb_OSDoubleClickSpeed->value()));
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(milliseconds);
}

void TMainImageFormAdvanced::explainUnavailableBars()
{
    // An empty reason means the setting is available. Otherwise the bar is disabled and shows the
    // translated reason as a tooltip.
    const QString speedReason = pointer_.SpeedUnavailableReason();
    advtb_OSSensitivity->setEnabled(speedReason.isEmpty());
    advtb_OSSensitivity->setToolTip(speedReason.isEmpty() ? QString() : App().Translate(speedReason));
    const QString doubleClickReason = pointer_.DoubleClickUnavailableReason();
    advtb_OSDoubleClickSpeed->setEnabled(doubleClickReason.isEmpty());
    advtb_OSDoubleClickSpeed->setToolTip(doubleClickReason.isEmpty() ? QString()
                                                                     : App().Translate(doubleClickReason));
}

void TMainImageFormAdvanced::playTestArea()
{
    // Stopping first makes a new double click restart the animation from its first frame, even
    // while it is running.
    if (QMovie* movie = im_DoubleClickTextArea->movie()) {
        movie->stop();
        movie->start();
    }
}

void TMainImageFormAdvanced::raiseControls()
{
    // Background at the bottom, then the panel, then the direct children of the form in creation
    // order. Controls inside frames come along with their frame.
    background_->lower();
    panel_->raise();
    for (QWidget* widget : built_) {
        if (widget->parentWidget() == form_)
            widget->raise();
    }
}

void TMainImageFormAdvanced::ShowPage()
{
    TPageBase::ShowPage();
    raiseControls();
    // false: with the lock ticked, the OS bars show the desktop's values, not the profile's.
    LoadFromProfile(false);
}

void TMainImageFormAdvanced::SetGroupsOnScreen(bool onScreen)
{
    // Remembered even before Build, which applies it.
    groupsOnScreen_ = onScreen;
    if (!built())
        return;
    for (const FrameHome& home : kFrameHomes) {
        QWidget* frame = control<QWidget>(QLatin1String(home.name));
        frame->move(home.x + (onScreen ? 0 : kOffScreenShift), frame->y());
    }
}

void TMainImageFormAdvanced::setOsBarsFromProfile(const SdbProfile& profile)
{
    advtb_OSSensitivity->setValue(profile.OSSensitibity);
    // A changed position sets the desktop's time through the change handler;
    // an unchanged one still does when the desktop's time differs from it.
    advtb_OSDoubleClickSpeed->setValue(profile.OSDoubleCliclSpeed);
    // value() gives the clamped position: a stored 12 on the 0 to 10 bar reads back as 10.
    const int milliseconds = DoubleClickTimeFromPosition(advtb_OSDoubleClickSpeed->value());
    // An unreadable desktop time (empty optional) also counts as different, so the set is tried.
    if (pointer_.DoubleClickTime() != milliseconds)
        pointer_.SetDoubleClickTime(milliseconds);
    followDesktopDoubleClick();
}

void TMainImageFormAdvanced::setOsBarsFromDesktop()
{
    // A value the desktop cannot give leaves that bar where it was.
    if (const std::optional<int> level = pointer_.PointerSpeed())
        advtb_OSSensitivity->setValue(*level);
    if (const std::optional<int> milliseconds = pointer_.DoubleClickTime()) {
        // The bar only shows the desktop's time: writing its rounded step
        // back would change the setting the lock keeps.
        showingDesktopValue_ = true;
        advtb_OSDoubleClickSpeed->setValue(PositionFromDoubleClickTime(*milliseconds));
        showingDesktopValue_ = false;
    }
    followDesktopDoubleClick();
}

void TMainImageFormAdvanced::LoadFromProfile(bool useProfileOsValues)
{
    // A current profile out of range returns before loaded_ is set, so StoreToProfile and
    // ApplyOsSettings still do nothing.
    EnsureBuilt();
    const TdbProfileContent& content = App().profileContent;
    if (content.currentProfile < 0 || content.currentProfile >= kProfileCount)
        return;
    const SdbProfile& profile = content.profiles[static_cast<std::size_t>(content.currentProfile)];
    const SdbProfile& first = content.profiles[0];

    // An EnableDPI, Mode or Color out of range leaves the matching radio buttons as they were.
    if (profile.EnableDPI >= 0 && profile.EnableDPI < kDpiLevelCount)
        rb_DPILevel[static_cast<std::size_t>(profile.EnableDPI)]->setChecked(true);
    for (int i = 0; i < kDpiLevelCount; ++i) {
        // Bit i of IndependentXY ticks level i's box; e.g. 0b0101 ticks levels 0 and 2.
        ck_LockDPI[i]->setChecked((profile.IndependentXY >> i) & 1);
        // The profile stores DPI and the bar steps of 100, so integer division makes 1650 show as
        // position 16.
        advtb_DPIX[i]->setValue(profile.AxisX[static_cast<std::size_t>(i)] / 100);
        advtb_DPIY[i]->setValue(profile.AxisY[static_cast<std::size_t>(i)] / 100);
    }
    advtb_PollingRate->setValue(profile.PollingRate);
    if (profile.Mode >= 0 && profile.Mode < int(modeButtons_.size()))
        modeButtons_[static_cast<std::size_t>(profile.Mode)]->setChecked(true);
    if (profile.Color >= 0 && profile.Color < int(colourButtons_.size()))
        colourButtons_[static_cast<std::size_t>(profile.Color)]->setChecked(true);
    // The system-wide settings are always profile 0's.
    ck_LockOSSettings->setChecked(first.LockOSSettings);
    ck_AngleSnapping->setChecked(first.AngleSanpping);
    advtb_LEDBrightness->setValue(profile.LEDBrightness);
    advtb_ButtonResponseTime->setValue(profile.ButtonResponseTime);
    // The profile's OS values are used when the lock is off or the caller asks for them; otherwise
    // the bars show the desktop's current values.
    if (!ck_LockOSSettings->isChecked() || useProfileOsValues)
        setOsBarsFromProfile(profile);
    else
        setOsBarsFromDesktop();
    // From here on StoreToProfile and ApplyOsSettings act.
    loaded_ = true;
}

void TMainImageFormAdvanced::StoreToProfile(bool save)
{
    TdbProfileContent& content = App().profileContent;
    // Controls never loaded hold no profile's values: nothing to store.
    if (loaded_ && content.currentProfile >= 0 && content.currentProfile < kProfileCount) {
        SdbProfile& profile = content.profiles[static_cast<std::size_t>(content.currentProfile)];
        int lockMask = 0;
        for (int i = 0; i < kDpiLevelCount; ++i) {
            const auto level = static_cast<std::size_t>(i);
            // With no level radio checked, EnableDPI keeps its old value; Mode and Color do the
            // same below.
            if (rb_DPILevel[level]->isChecked())
                profile.EnableDPI = i;
            profile.AxisX[level] = advtb_DPIX[level]->value() * 100;
            profile.AxisY[level] = advtb_DPIY[level]->value() * 100;
            if (ck_LockDPI[level]->isChecked())
                lockMask |= 1 << i;
        }
        // Only the low byte is replaced. For example 0x1F0 with only level 1 ticked becomes 0x102.
        profile.IndependentXY = (profile.IndependentXY & ~0xFF) | lockMask;
        profile.PollingRate = advtb_PollingRate->value();
        for (std::size_t m = 0; m < modeButtons_.size(); ++m) {
            if (modeButtons_[m]->isChecked()) {
                profile.Mode = int(m);
                break;
            }
        }
        for (std::size_t c = 0; c < colourButtons_.size(); ++c) {
            if (colourButtons_[c]->isChecked()) {
                profile.Color = int(c);
                break;
            }
        }
        profile.LEDBrightness = advtb_LEDBrightness->value();
        profile.ButtonResponseTime = advtb_ButtonResponseTime->value();
        // The OS values and both check boxes are written to every profile, which keeps them equal
        // to profile 0's, the one LoadFromProfile reads.
        for (SdbProfile& each : content.profiles) {
            each.LockOSSettings = ck_LockOSSettings->isChecked();
            each.AngleSanpping = ck_AngleSnapping->isChecked();
            each.OSSensitibity = advtb_OSSensitivity->value();
            each.OSDoubleCliclSpeed = advtb_OSDoubleClickSpeed->value();
        }
    }
    if (save)
        content.SaveProfileSet();
}

void TMainImageFormAdvanced::ApplyOsSettings()
{
    // Before a load the bars hold no profile's values, so the desktop is left alone.
    if (!loaded_)
        return;
    // A bar that stands where the desktop's value already lies leaves that
    // value as it is, rather than rounding it to the bar's step.
    const int level = advtb_OSSensitivity->value();
    // An unreadable speed (empty optional) compares as different, so the set is tried.
    if (pointer_.SpeedUnavailableReason().isEmpty() && pointer_.PointerSpeed() != level)
        pointer_.SetPointerSpeed(level);
    const int position = advtb_OSDoubleClickSpeed->value();
    const std::optional<int> current = pointer_.DoubleClickTime();
    // Positions are compared, not milliseconds: a desktop time that maps to the bar's position is
    // kept exactly, and only a different position writes the bar's time.
    if (pointer_.DoubleClickUnavailableReason().isEmpty() &&
        (!current || PositionFromDoubleClickTime(*current) != position))
        pointer_.SetDoubleClickTime(DoubleClickTimeFromPosition(position));
    followDesktopDoubleClick();
}
