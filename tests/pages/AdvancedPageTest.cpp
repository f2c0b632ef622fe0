// The Advanced page on a bare main window (offscreen): controls built and
// placed from the layout, loads and stores against the profile set, the
// X/Y locks, the lock of the desktop's pointer settings against the memory
// backend, and the double-click test area.
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMovie>
#include <QRadioButton>
#include <QStyleHints>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "pages/Main_imageform_advanced.h"
#include "platform/PointerSettingsMemory.h"
#include "skin/Skin_trackbar.h"
#include "support/TestSupport.h"

namespace {

// Each test starts a sandboxed app and sizes the bare form to 792x622. The page is built on the
// form with a TMemoryPointerSettings backend, so the tests read pointer values and write counters
// from it and the desktop is never touched.
class AdvancedPageTest : public ::testing::Test {
public:
    void SetUp() override
    {
        app_ = &sandbox_.start();
        form_.resize(792, 622);
        page_ = std::make_unique<TMainImageFormAdvanced>(&form_, &pointer_);
    }

    template <typename Control>
    Control* find(const QString& name)
    {
        // Looks the control up by object name. A missing control records a failure that names it,
        // and the call then returns nullptr.
        auto* control = form_.findChild<Control*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    TskinTrackBar* bar(const QString& name) { return find<TskinTrackBar>(name); }
    QCheckBox* check(const QString& name) { return find<QCheckBox>(name); }
    QRadioButton* radio(const QString& name) { return find<QRadioButton>(name); }
    QString label(const QString& name) { return find<QLabel>(name)->text(); }
    SdbProfileSet& profiles() { return app_->profileContent.profiles; }
    SdbProfile& profile(int k) { return profiles()[static_cast<std::size_t>(k)]; }

    // Loads profile `k`, as the shell does after a tile click.
    void load(int k, bool useProfileOsValues = false)
    {
        // LoadFromProfile reads the current profile, so the index has to be set before the call.
        // With useProfileOsValues the profile's OS values are loaded even when the lock is on.
        app_->profileContent.currentProfile = k;
        page_->LoadFromProfile(useProfileOsValues);
    }

    AppSandbox sandbox_;
    TApp* app_ = nullptr;
    QWidget form_;
    TMemoryPointerSettings pointer_;
    std::unique_ptr<TMainImageFormAdvanced> page_;
};

TEST_F(AdvancedPageTest, BuildsPlacesAndSizesEveryControlFromTheLayout)
{
    // ShowPage builds and places the controls; until it runs, the lookups below would fail.
    page_->ShowPage();
    struct Place {
        const char* name;
        QRect rect;
    };
    // rectWH texts give controls one pixel less than their fields; pictures
    // and skinned controls take their picture's size.
    const Place places[] = {
        {"advtb_DPIX2", {152, 228, 513, 18}},   {"advtb_DPIY3", {152, 264, 513, 19}},
        {"advtb_PollingRate", {247, 287, 270, 26}}, {"advtb_ButtonResponseTime", {247, 464, 270, 26}},
        {"im_DPIX1", {660, 215, 35, 18}},       {"im_DPIY3", {719, 277, 35, 18}},
        {"lb_DPIXTitle0", {661, 174, 33, 12}},  {"lb_DPIY2", {721, 248, 33, 16}},
        {"ck_LockDPI3", {699, 280, 18, 12}},    {"advgb_LEDColor", {585, 340, 164, 29}},
        {"rb_DPILevel2", {3, 59, 20, 19}},      {"rb_Fuchsia", {146, 3, 21, 21}},
        {"rb_RapidFire", {395, 3, 20, 19}},     {"ck_AngleSnapping", {415, 498, 20, 19}},
        {"im_DoubleClickTextArea", {564, 379, 201, 104}},
    };
    for (const Place& place : places)
        EXPECT_EQ(find<QWidget>(QLatin1String(place.name))->geometry(), place.rect) << place.name;
    // Radio buttons are children of their group frames, so their geometry is relative to the
    // frame.
    EXPECT_EQ(find<QWidget>(QStringLiteral("rb_Fuchsia"))->parentWidget()->objectName(), "advgb_LEDColor");
    EXPECT_EQ(find<QWidget>(QStringLiteral("rb_DPILevel0"))->parentWidget()->objectName(), "advgb_DPILevel");
    EXPECT_EQ(label(QStringLiteral("lb_DPIXTitle3")), "X");
    EXPECT_EQ(label(QStringLiteral("lb_DPIYTitle3")), "Y");

    struct Range {
        const char* name;
        int minimum, maximum;
    };
    // DPI bars count in hundreds: position 1 to 82 shows 100 to 8200 in the labels.
    const Range ranges[] = {{"advtb_DPIX0", 1, 82},        {"advtb_DPIY3", 1, 82},
                            {"advtb_PollingRate", 0, 9},   {"advtb_LEDBrightness", 0, 5},
                            {"advtb_OSSensitivity", 0, 10}, {"advtb_OSDoubleClickSpeed", 0, 10},
                            {"advtb_ButtonResponseTime", 1, 10}};
    for (const Range& range : ranges) {
        EXPECT_EQ(bar(QLatin1String(range.name))->minimum(), range.minimum) << range.name;
        EXPECT_EQ(bar(QLatin1String(range.name))->maximum(), range.maximum) << range.name;
    }
}

TEST_F(AdvancedPageTest, ShowsTheCurrentProfile)
{
    // AxisX and AxisY divided by 100 give the bar positions. Bits 0, 2 and 3 of IndependentXY are
    // set, and those are the locked levels. Mode 3 shows as Breathing and Color 6 as Fuchsia.
    profile(1).AxisX = {400, 1200, 5000, 8200};
    profile(1).AxisY = {400, 2400, 5000, 7000};
    profile(1).IndependentXY = 0b1101;
    profile(1).PollingRate = 7;
    profile(1).Mode = 3;
    profile(1).Color = 6;
    profile(1).LEDBrightness = 2;
    profile(1).ButtonResponseTime = 9;
    load(1);

    EXPECT_TRUE(radio(QStringLiteral("rb_DPILevel1"))->isChecked());
    EXPECT_FALSE(radio(QStringLiteral("rb_DPILevel0"))->isChecked());
    const bool locks[] = {true, false, true, true};
    const int x[] = {4, 12, 50, 82}, y[] = {4, 24, 50, 70};
    // On a locked level the X bar takes the Y value. At level 3, X 82 and Y 70 give 70 on both
    // bars. The unlocked level 1 keeps X at 12.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(check(QStringLiteral("ck_LockDPI%1").arg(i))->isChecked(), locks[i]);
        // A locked level ends with both bars at the Y value.
        EXPECT_EQ(bar(QStringLiteral("advtb_DPIX%1").arg(i))->value(), locks[i] ? y[i] : x[i]);
        EXPECT_EQ(bar(QStringLiteral("advtb_DPIY%1").arg(i))->value(), y[i]);
        EXPECT_EQ(label(QStringLiteral("lb_DPIY%1").arg(i)), QString::number(y[i] * 100));
    }
    EXPECT_EQ(label(QStringLiteral("lb_DPIX1")), "1200");
    EXPECT_EQ(bar(QStringLiteral("advtb_PollingRate"))->value(), 7);
    EXPECT_TRUE(radio(QStringLiteral("rb_Breathing"))->isChecked());
    EXPECT_TRUE(radio(QStringLiteral("rb_Fuchsia"))->isChecked());
    EXPECT_EQ(bar(QStringLiteral("advtb_LEDBrightness"))->value(), 2);
    EXPECT_EQ(bar(QStringLiteral("advtb_ButtonResponseTime"))->value(), 9);
}

TEST_F(AdvancedPageTest, LockedLevelLoadsBothBarsAtTheYValue)
{
    // The first load and the move to 40 leave an X position that the second load has to overwrite.
    // Lock bit 2 with AxisY[2] = 1600 puts both bars at 16.
    load(0);
    bar(QStringLiteral("advtb_DPIX2"))->setValue(40);
    profile(0).IndependentXY = 0b0100;
    profile(0).AxisX[2] = 800;
    profile(0).AxisY[2] = 1600;
    load(0);
    EXPECT_EQ(bar(QStringLiteral("advtb_DPIX2"))->value(), 16);
    EXPECT_EQ(bar(QStringLiteral("advtb_DPIY2"))->value(), 16);
    EXPECT_EQ(label(QStringLiteral("lb_DPIX2")), "1600");
    EXPECT_EQ(label(QStringLiteral("lb_DPIY2")), "1600");
}

TEST_F(AdvancedPageTest, LockMovesThePartnerBarOnlyWhenABarMoves)
{
    profile(0).IndependentXY = 0;
    profile(0).AxisX[3] = 1000;
    profile(0).AxisY[3] = 2000;
    load(0);
    TskinTrackBar* x = bar(QStringLiteral("advtb_DPIX3"));
    TskinTrackBar* y = bar(QStringLiteral("advtb_DPIY3"));

    // With every level unlocked, moving X leaves Y at 20. Checking the lock moves neither bar;
    // only a later bar move drags the partner along.
    x->setValue(45);
    EXPECT_EQ(y->value(), 20);
    EXPECT_EQ(label(QStringLiteral("lb_DPIX3")), "4500");
    EXPECT_EQ(label(QStringLiteral("lb_DPIY3")), "2000");

    check(QStringLiteral("ck_LockDPI3"))->setChecked(true);
    EXPECT_EQ(x->value(), 45);
    EXPECT_EQ(y->value(), 20);

    y->setValue(30);
    EXPECT_EQ(x->value(), 30);
    EXPECT_EQ(label(QStringLiteral("lb_DPIX3")), "3000");
}

TEST_F(AdvancedPageTest, OutOfRangeValuesAreClampedAndStoredClamped)
{
    load(0);
    // These choices come from a valid profile, so the test can see that the bad Mode and Color
    // leave them alone.
    radio(QStringLiteral("rb_Breathing"))->setChecked(true);
    radio(QStringLiteral("rb_Green"))->setChecked(true);
    profile(2).IndependentXY = 0;
    profile(2).AxisX[0] = 0;
    profile(2).AxisY[0] = 9000;
    profile(2).Mode = 9;
    profile(2).Color = -1;
    load(2);
    // AxisX 0 clamps to position 1 and 9000 clamps to 82.
    EXPECT_EQ(bar(QStringLiteral("advtb_DPIX0"))->value(), 1);
    EXPECT_EQ(bar(QStringLiteral("advtb_DPIY0"))->value(), 82);
    // An unknown mode or colour leaves the previous choice.
    EXPECT_TRUE(radio(QStringLiteral("rb_Breathing"))->isChecked());
    EXPECT_TRUE(radio(QStringLiteral("rb_Green"))->isChecked());

    // The store writes the clamped values, 100 and 8200, and the mode and colour that the radios
    // still show, 3 and 3.
    page_->StoreToProfile(false);
    EXPECT_EQ(profile(2).AxisX[0], 100);
    EXPECT_EQ(profile(2).AxisY[0], 8200);
    EXPECT_EQ(profile(2).Mode, 3);
    EXPECT_EQ(profile(2).Color, 3);
}

// Each control lands in its own field of the current profile, and nowhere
// else; the system-wide ones in all four profiles.
TEST_F(AdvancedPageTest, EachControlStoresIntoItsOwnFieldOnly)
{
    struct Case {
        const char* what;
        std::function<void(AdvancedPageTest&)> act;
        std::function<void(SdbProfileSet&)> expect;
    };
    const Case cases[] = {
        {"active level", [](auto& t) { t.radio(QStringLiteral("rb_DPILevel3"))->setChecked(true); },
         [](auto& set) { set[2].EnableDPI = 3; }},
        {"unlocked X", [](auto& t) {
             t.check(QStringLiteral("ck_LockDPI1"))->setChecked(false);
             t.bar(QStringLiteral("advtb_DPIX1"))->setValue(16);
         },
         [](auto& set) {
             set[2].AxisX[1] = 1600;
             set[2].IndependentXY &= ~2;
         }},
        {"locked Y", [](auto& t) { t.bar(QStringLiteral("advtb_DPIY0"))->setValue(32); },
         [](auto& set) { set[2].AxisX[0] = set[2].AxisY[0] = 3200; }},
        {"polling", [](auto& t) { t.bar(QStringLiteral("advtb_PollingRate"))->setValue(4); },
         [](auto& set) { set[2].PollingRate = 4; }},
        {"always off", [](auto& t) { t.radio(QStringLiteral("rb_AlwaysOff"))->setChecked(true); },
         [](auto& set) { set[2].Mode = 0; }},
        {"rapid fire", [](auto& t) { t.radio(QStringLiteral("rb_RapidFire"))->setChecked(true); },
         [](auto& set) { set[2].Mode = 2; }},
        {"aqua", [](auto& t) { t.radio(QStringLiteral("rb_Aqua"))->setChecked(true); },
         [](auto& set) { set[2].Color = 5; }},
        {"red", [](auto& t) { t.radio(QStringLiteral("rb_Red"))->setChecked(true); },
         [](auto& set) { set[2].Color = 0; }},
        {"brightness", [](auto& t) { t.bar(QStringLiteral("advtb_LEDBrightness"))->setValue(1); },
         [](auto& set) { set[2].LEDBrightness = 1; }},
        {"response", [](auto& t) { t.bar(QStringLiteral("advtb_ButtonResponseTime"))->setValue(10); },
         [](auto& set) { set[2].ButtonResponseTime = 10; }},
        {"angle snapping", [](auto& t) { t.check(QStringLiteral("ck_AngleSnapping"))->setChecked(true); },
         [](auto& set) {
             for (auto& p : set)
                 p.AngleSanpping = true;
         }},
        {"lock OS", [](auto& t) { t.check(QStringLiteral("ck_LockOSSettings"))->setChecked(false); },
         [](auto& set) {
             for (auto& p : set)
                 p.LockOSSettings = false;
         }},
        {"pointer speed", [](auto& t) { t.bar(QStringLiteral("advtb_OSSensitivity"))->setValue(9); },
         [](auto& set) {
             for (auto& p : set)
                 p.OSSensitibity = 9;
         }},
        {"double-click", [](auto& t) { t.bar(QStringLiteral("advtb_OSDoubleClickSpeed"))->setValue(7); },
         [](auto& set) {
             for (auto& p : set)
                 p.OSDoubleCliclSpeed = 7;
         }},
    };
    // The desktop's values as the profiles hold them, so that the load
    // alone changes no field.
    pointer_.SetDesktopValues(5, 760);
    const SdbProfileSet pristine = profiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same profile set and profile 2. The whole set is then
        // compared, so a write to any other field or profile fails the case.
        profiles() = pristine;
        load(2);
        SdbProfileSet expected = profiles();
        c.act(*this);
        c.expect(expected);
        page_->StoreToProfile(false);
        // The "locked Y" case expects level 0 to be locked in profile 2 as loaded, since moving Y
        // alone has to store 3200 in both axes.
        EXPECT_TRUE(profiles() == expected);
    }
}

TEST_F(AdvancedPageTest, StoringWritesTheLockMaskIntoTheLowByteOnly)
{
    // The high byte 0x12 has to survive the store.
    profile(0).IndependentXY = 0x1200;
    load(0);
    const bool locks[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i)
        check(QStringLiteral("ck_LockDPI%1").arg(i))->setChecked(locks[i]);
    // Locks on levels 0 and 2 give 0x05 in the low byte, so the result is 0x1205.
    page_->StoreToProfile(false);
    EXPECT_EQ(profile(0).IndependentXY, 0x1205);
}

TEST_F(AdvancedPageTest, AngleSnappingIsOneSettingForAllProfiles)
{
    load(2);
    check(QStringLiteral("ck_AngleSnapping"))->setChecked(true);
    // The store writes angle snapping into all four profiles.
    page_->StoreToProfile(false);
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(profile(k).AngleSanpping) << k;

    profile(3).AngleSanpping = false;
    load(3);
    // Profile 3's own value is cleared, yet the box stays checked, because the page shows profile
    // 0's value.
    EXPECT_TRUE(check(QStringLiteral("ck_AngleSnapping"))->isChecked()) << "profile 0's value shows";
}

TEST_F(AdvancedPageTest, StoreWithSaveWritesTheProfileFile)
{
    load(1);
    bar(QStringLiteral("advtb_PollingRate"))->setValue(2);
    // Passing true also saves the set to the profile file. Rereading it shows profile 1 changed
    // and profile 0 keeping its polling rate of 9.
    page_->StoreToProfile(true);
    TdbProfileContent reread;
    ASSERT_TRUE(reread.LoadProfileSet(app_->defaultProfileDir, app_->profileSetName));
    EXPECT_EQ(reread.profiles[1].PollingRate, 2);
    EXPECT_EQ(reread.profiles[0].PollingRate, 9);
}

TEST_F(AdvancedPageTest, NothingIsStoredBeforeTheFirstLoad)
{
    const SdbProfileSet before = profiles();
    // A page that has never loaded a profile stores nothing and writes no OS setting, even when it
    // is visible.
    TMainImageFormAdvanced unloaded(&form_, &pointer_);
    unloaded.SetPageVisible(true);
    unloaded.StoreToProfile(false);
    unloaded.ApplyOsSettings();
    EXPECT_TRUE(profiles() == before);
    EXPECT_EQ(pointer_.speedWrites + pointer_.doubleClickWrites, 0);
}

// The lock shows the desktop's values; unlocked, the profile's take effect.
TEST_F(AdvancedPageTest, LockedLoadShowsTheDesktopValuesAndLeavesThemAlone)
{
    load(0);
    // The first load and the bar move give the locked reload a position to reset. The counters are
    // cleared so that only the reload's writes are counted.
    bar(QStringLiteral("advtb_OSDoubleClickSpeed"))->setValue(9);
    pointer_.SetDesktopValues(7, 500);
    pointer_.doubleClickWrites = pointer_.speedWrites = 0;
    ASSERT_TRUE(profile(0).LockOSSettings);
    load(0);
    // 500 ms falls between positions 5 (550 ms) and 6 (480 ms), and the bar shows 5.
    EXPECT_EQ(bar(QStringLiteral("advtb_OSDoubleClickSpeed"))->value(), 5);
    EXPECT_EQ(bar(QStringLiteral("advtb_OSSensitivity"))->value(), 7);
    // Showing 500 ms as step 5 must not write 550 ms back.
    EXPECT_EQ(pointer_.DoubleClickTime(), 500);
    EXPECT_EQ(pointer_.doubleClickWrites, 0);
    // Qt's double-click interval follows the desktop's value, not the bar's.
    EXPECT_EQ(QGuiApplication::styleHints()->mouseDoubleClickInterval(), 500);

    // Apply with the bars where the desktop's values lie changes nothing.
    page_->ApplyOsSettings();
    EXPECT_EQ(pointer_.DoubleClickTime(), 500);
    EXPECT_EQ(pointer_.speedWrites + pointer_.doubleClickWrites, 0);
}

TEST_F(AdvancedPageTest, UnlockedLoadSetsTheProfileDoubleClickTimeAtOnce)
{
    load(0);
    bar(QStringLiteral("advtb_OSDoubleClickSpeed"))->setValue(9);
    // Every profile is unlocked, so on load profile 0's speed 2 is written as 900 − 140 = 760 ms.
    for (SdbProfile& p : profiles())
        p.LockOSSettings = false;
    profile(0).OSDoubleCliclSpeed = 2;
    profile(0).OSSensitibity = 3;
    pointer_.SetDesktopValues(5, 500);
    load(0);
    EXPECT_EQ(bar(QStringLiteral("advtb_OSDoubleClickSpeed"))->value(), 2);
    EXPECT_EQ(bar(QStringLiteral("advtb_OSSensitivity"))->value(), 3);
    EXPECT_EQ(pointer_.DoubleClickTime(), 760);
    EXPECT_EQ(pointer_.PointerSpeed(), 5) << "the speed waits for Apply";
    // Also when the bar already stood at the profile's position.
    pointer_.SetDesktopValues(5, 500);
    // The second load writes 760 ms again, even though the bar does not move.
    load(0);
    EXPECT_EQ(pointer_.DoubleClickTime(), 760);
}

TEST_F(AdvancedPageTest, DefaultSettingsLoadTheProfileValuesDespiteTheLock)
{
    profile(1).OSDoubleCliclSpeed = 4;
    pointer_.SetDesktopValues(5, 500);
    // With useProfileOsValues the lock is passed over: position 4 writes 900 − 280 = 620 ms.
    load(1, true);
    EXPECT_EQ(bar(QStringLiteral("advtb_OSDoubleClickSpeed"))->value(), 4);
    EXPECT_EQ(pointer_.DoubleClickTime(), 620);
}

TEST_F(AdvancedPageTest, DoubleClickBarSetsTheDesktopTimeAsItMoves)
{
    load(0);
    // Positions 0, 8 and 10 give 900, 340 and 200 ms, both in the backend and in Qt's style hints.
    for (int position : {0, 8, 10}) {
        bar(QStringLiteral("advtb_OSDoubleClickSpeed"))->setValue(position);
        EXPECT_EQ(pointer_.DoubleClickTime(), 900 - 70 * position);
        EXPECT_EQ(QGuiApplication::styleHints()->mouseDoubleClickInterval(), 900 - 70 * position);
    }
}

TEST_F(AdvancedPageTest, ApplySetsPointerSpeedAndDoubleClickTimeFromTheBars)
{
    // Apply writes both bars' values over the desktop's 2 and 300 ms.
    load(0);
    bar(QStringLiteral("advtb_OSSensitivity"))->setValue(10);
    pointer_.SetDesktopValues(2, 300);
    page_->ApplyOsSettings();
    EXPECT_EQ(pointer_.PointerSpeed(), 10);
    EXPECT_EQ(pointer_.DoubleClickTime(), 900 - 70 * bar(QStringLiteral("advtb_OSDoubleClickSpeed"))->value());
}

TEST_F(AdvancedPageTest, BarsTheDesktopCannotTakeAreDisabledAndSayWhy)
{
    // A backend built with a reason text cannot take the desktop settings.
    TMemoryPointerSettings nowhere(QStringLiteral("No desktop settings service was found to change this setting."));
    page_.reset();
    page_ = std::make_unique<TMainImageFormAdvanced>(&form_, &nowhere);
    load(0);
    // The two OS bars are disabled and carry the reason in their tooltip, while the device bars
    // stay enabled. Apply then writes nothing and the double-click time stays empty.
    for (const char* name : {"advtb_OSSensitivity", "advtb_OSDoubleClickSpeed"}) {
        TskinTrackBar* osBar = form_.findChild<TskinTrackBar*>(QLatin1String(name));
        ASSERT_NE(osBar, nullptr);
        EXPECT_FALSE(osBar->isEnabled()) << name;
        EXPECT_TRUE(osBar->toolTip().contains(QStringLiteral("No desktop settings service"))) << name;
    }
    EXPECT_TRUE(bar(QStringLiteral("advtb_PollingRate"))->isEnabled());
    page_->ApplyOsSettings();
    EXPECT_FALSE(nowhere.DoubleClickTime().has_value());
    EXPECT_EQ(nowhere.speedWrites + nowhere.doubleClickWrites, 0);
}

TEST_F(AdvancedPageTest, FramesLeaveTheScreenAndComeBack)
{
    // When called before ShowPage, the frames are built 1000 px right of their home x; passing
    // true brings them back.
    page_->SetGroupsOnScreen(false);  // before the page is built
    page_->ShowPage();
    const std::pair<const char*, int> homes[] = {{"advgb_DPILevel", 32}, {"advgb_LEDMode", 31}, {"advgb_LEDColor", 585}};
    for (const auto& [name, x] : homes)
        EXPECT_EQ(find<QWidget>(QLatin1String(name))->x(), x + 1000) << name;
    page_->SetGroupsOnScreen(true);
    for (const auto& [name, x] : homes)
        EXPECT_EQ(find<QWidget>(QLatin1String(name))->x(), x) << name;
}

TEST_F(AdvancedPageTest, DoubleClickPlaysTheTestAreaAndASingleClickDoesNot)
{
    page_->ShowPage();
    auto* area = find<QLabel>(QStringLiteral("im_DoubleClickTextArea"));
    // The test area's movie stands still until a double click; a single click does not start it.
    ASSERT_NE(area->movie(), nullptr);
    EXPECT_EQ(area->movie()->state(), QMovie::NotRunning);
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_EQ(area->movie()->state(), QMovie::NotRunning);
    QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_EQ(area->movie()->state(), QMovie::Running);
}

TEST_F(AdvancedPageTest, RadioButtonsExcludeEachOtherWithinTheirFrameOnly)
{
    load(0);
    // The checks run across three frames. rb_RapidFire clears rb_AlwaysOn in the mode frame and
    // rb_DPILevel2 clears rb_DPILevel0 in its own frame, while rb_Blue in the colour frame leaves
    // the mode choice alone.
    radio(QStringLiteral("rb_RapidFire"))->setChecked(true);
    radio(QStringLiteral("rb_Blue"))->setChecked(true);
    radio(QStringLiteral("rb_DPILevel2"))->setChecked(true);
    EXPECT_TRUE(radio(QStringLiteral("rb_RapidFire"))->isChecked());
    EXPECT_FALSE(radio(QStringLiteral("rb_AlwaysOn"))->isChecked());
    EXPECT_TRUE(radio(QStringLiteral("rb_Blue"))->isChecked());
    EXPECT_FALSE(radio(QStringLiteral("rb_White"))->isChecked());
    EXPECT_FALSE(radio(QStringLiteral("rb_DPILevel0"))->isChecked());
}

}  // namespace
