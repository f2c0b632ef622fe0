#pragma once
// The Advanced page: DPI levels per axis, polling rate, LEDs, response
// time, angle snapping and the desktop's pointer settings. The controls are
// the working copy of the current profile's advanced settings; they reach
// the profile only through StoreToProfile. Two act at once: a DPI bar of a
// locked level moves its partner, and the double-click bar sets the
// desktop's double-click time.
#include <array>
#include <memory>
#include <vector>

#include "pages/PageBase.h"
#include "profile/Db_profilecontent.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class SkinControl;
class TPointerSettings;
class TskinTrackBar;

class TMainImageFormAdvanced : public TPageBase {
public:
    // `pointer` (not owned) is where the pointer settings go; null means the
    // running desktop's.
    explicit TMainImageFormAdvanced(QWidget* form, TPointerSettings* pointer = nullptr);
    ~TMainImageFormAdvanced() override;

    void ShowPage() override;

    // Shows the current profile; with `useProfileOsValues` the pointer
    // settings come from the profile even when they are locked.
    void LoadFromProfile(bool useProfileOsValues);
    // Writes the page into the current profile (the system-wide fields into
    // all four), then saves the profile file when `save` is true.
    void StoreToProfile(bool save);
    // Sets the desktop's pointer speed and double-click time from the page.
    void ApplyOsSettings();
    // Moves the page's three frames into the window or out of it.
    void SetGroupsOnScreen(bool onScreen);

    // Double-click time in milliseconds for a double-click bar position.
    static int DoubleClickTimeFromPosition(int position) { return 900 - 70 * position; }
    // The bar position for a double-click time (towards zero; the bar clamps).
    static int PositionFromDoubleClickTime(int milliseconds) { return (900 - milliseconds) / 70; }

protected:
    void Build() override;

private:
    class AreaEvents;

    void buildControls();
    void connectHandlers();
    void dpiBarChanged(int level, bool isX);
    void doubleClickBarChanged(int position);
    void setOsBarsFromDesktop();
    void setOsBarsFromProfile(const SdbProfile& profile);
    void followDesktopDoubleClick();
    void explainUnavailableBars();
    void playTestArea();
    void raiseControls();
    template <typename Control>
    Control* control(const QString& name) const;

    TPointerSettings& pointer_;
    bool groupsOnScreen_ = true;
    // Set once the controls show a profile; before that they hold none.
    bool loaded_ = false;
    // Set while the double-click bar shows the desktop's own value, which
    // must not be written back rounded to a bar step.
    bool showingDesktopValue_ = false;
    std::vector<std::unique_ptr<SkinControl>> skins_;
    std::vector<QWidget*> built_;
    AreaEvents* areaEvents_ = nullptr;

    std::array<QLabel*, kDpiLevelCount> lb_DPIX{};
    std::array<QLabel*, kDpiLevelCount> lb_DPIY{};
    std::array<QRadioButton*, kDpiLevelCount> rb_DPILevel{};
    std::array<TskinTrackBar*, kDpiLevelCount> advtb_DPIX{};
    std::array<TskinTrackBar*, kDpiLevelCount> advtb_DPIY{};
    std::array<QCheckBox*, kDpiLevelCount> ck_LockDPI{};
    std::array<QRadioButton*, 4> modeButtons_{};
    std::array<QRadioButton*, 7> colourButtons_{};
    QWidget* advgb_DPILevel = nullptr;
    QWidget* advgb_LEDMode = nullptr;
    QWidget* advgb_LEDColor = nullptr;
    QLabel* im_DoubleClickTextArea = nullptr;
    TskinTrackBar* advtb_PollingRate = nullptr;
    TskinTrackBar* advtb_LEDBrightness = nullptr;
    TskinTrackBar* advtb_OSSensitivity = nullptr;
    TskinTrackBar* advtb_OSDoubleClickSpeed = nullptr;
    TskinTrackBar* advtb_ButtonResponseTime = nullptr;
    QCheckBox* ck_LockOSSettings = nullptr;
    QCheckBox* ck_AngleSnapping = nullptr;
};
