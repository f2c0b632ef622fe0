#pragma once
// The parts of the main window every page shares: the six tabs, the four
// profile tiles (picture, number, name), the in-place name editor, and the
// Minimize, Close, Apply and Default buttons. The shell switches nothing
// itself: it posts messages to the tray form, which does the work.
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QRadioButton>

#include <array>

#include "profile/Db_profilecontent.h"

class TMainForm;
class TskinButton;
class TskinRadioButton;

class TMainImageTabControl {
public:
    explicit TMainImageTabControl(TMainForm& form);
    ~TMainImageTabControl();
    TMainImageTabControl(const TMainImageTabControl&) = delete;
    TMainImageTabControl& operator=(const TMainImageTabControl&) = delete;

    // The first showing of the window: tabs and buttons become visible and
    // come to the front with the tiles.
    void ShowChrome();
    // Moves the tab bar and the four buttons into the window or 1000 pixels
    // to the right of it.
    void SetChromeOnScreen(bool onScreen);
    // Makes profile `k` current: stores the pages into the profile being
    // left, reloads the pages and tells the mouse.
    void SelectProfile(int k);
    // Ends the in-place editing of a profile name.
    void CommitProfileName();
    // Checks the Button tab as a click on it would (the window came back).
    void CheckButtonTab();
    // Shows `name` on tile `k` (after the names were read from the mouse).
    void ShowProfileName(int k, const QString& name);

    std::array<QLabel*, kProfileCount> im_Profile{};
    QLabel* im_NoPictureEnable = nullptr;
    QLabel* im_NoPictureDisable = nullptr;
    std::array<QLabel*, kProfileCount> im_ProfileImage{};
    QWidget* advgb_TabItem = nullptr;
    QRadioButton* rb_Main = nullptr;
    QRadioButton* rb_Advanced = nullptr;
    QRadioButton* rb_Macro = nullptr;
    QRadioButton* rb_Profiles = nullptr;
    QRadioButton* rb_Library = nullptr;
    QRadioButton* rb_Support = nullptr;
    std::array<QLabel*, kProfileCount> lb_Profile{};
    QLineEdit* ed_ProfileName = nullptr;
    QPushButton* bt_Minimize = nullptr;
    QPushButton* bt_Close = nullptr;
    QPushButton* bt_Apply = nullptr;
    QPushButton* bt_Default = nullptr;
    std::array<QLabel*, kProfileCount> lb_ProfileName{};

private:
    class TileEvents;
    friend class TileEvents;

    void buildTabs();
    void buildTiles();
    void buildButtons();
    void layOut();
    void showTilePictures(int current);
    void colourLabels(int current);
    bool recording() const;

    void tabClicked(QRadioButton* tab);
    void tileMouseDown(int k, Qt::MouseButton button);
    void labelMouseDown(int k, QLabel* label, Qt::MouseButton button);
    void tileHover(int k, bool entered);
    void chooseTilePicture(int k);
    void applyClicked();
    void defaultClicked();
    void makeCurrent(int k, bool storePages);

    TMainForm& form_;
    QList<QRadioButton*> tabs_;
    QList<TskinRadioButton*> tabSkins_;
    QList<TskinButton*> buttonSkins_;
    QPixmap enabledTile_;
    QPixmap disabledTile_;
    bool firstTabClick_ = true;
    TileEvents* tileEvents_ = nullptr;
};
