#pragma once
// The Button page: the mouse picture with its seven buttons, the function
// rows and the picture lists that assign a function to each button. The
// page edits a working copy of the current profile's seven assignments and
// hands it back when asked; the mouse is written only by Apply.
#include <QImage>
#include <QRect>
#include <QString>

#include <array>

#include "pages/PageBase.h"
#include "profile/Db_profilecontent.h"

class QFrame;
class QMenu;
class QObject;
class QTimer;

class TMainImageFormMain : public TPageBase {
public:
    // Posts the first-show message to the window, which starts the program.
    explicit TMainImageFormMain(QWidget* form);
    ~TMainImageFormMain() override;

    // The six pop-up lists.
    enum ListId { ButtonList, MultimediaList, RapidFireList, RapidFireMouseList, ProfileList, DpiList, ListCount };

    void ShowPage() override;
    // Hiding also closes the lists.
    void SetPageVisible(bool visible) override;

    // Hides the pop-up lists of the page.
    void HideMenus();
    // Fills the page's working copy from the current profile.
    void LoadFromProfile();
    // Writes the working copy into the current profile, then saves the
    // profile file when `save` is true.
    void StoreToProfile(bool save);
    // Gives button `openButton` the function of list entry `code` (asking for
    // its parameter where it has one); `text` names the macro of code 7.
    void AssignFunction(int code, const QString& text);
    // Rebuilds the macro menu from the macro folder.
    void FillMacroMenu();
    // True when a button other than `openButton` has the left click.
    bool HasOtherLeftClick() const;

    QFrame* frame(ListId list) const { return lists_[list].frame; }
    QWidget* surface(ListId list) const { return lists_[list].surface; }
    // The row list `list` shows highlighted; -1 while none is.
    int highlightedRow(ListId list) const { return lists_[list].lastRow; }

    std::array<QLabel*, kButtonCount> im_MouseKeyMarked{};
    std::array<QLabel*, kButtonCount> im_MouseKey{};
    std::array<QLabel*, kButtonCount> im_MouseCombo{};
    std::array<QLabel*, kButtonCount> lb_MouseKeyContent{};

    // The button whose menu was opened last.
    int openButton = 0;
    // The working copy of the current profile's assignments.
    std::array<int, kButtonCount> codes{};
    std::array<int, kButtonCount> values{};
    std::array<QString, kButtonCount> macroNames;
    std::array<QString, kButtonCount> macroPaths;

    // The Button list's area in window coordinates when the macro menu was
    // opened; the window closes the menu when the pointer moves on inside it.
    QRect popupRegion;

private:
    struct ListState {
        QFrame* frame = nullptr;
        QWidget* surface = nullptr;
        QImage normal, work, select;
        int lastRow = -1;
    };
    class Events;
    class ListSurface;

    void Build() override;
    void buildLists();
    void buildButtons();
    void ensureListPictures(ListId list);
    void resetList(ListId list);
    void rowLook(int button, bool over);
    void toggle(int button);
    void highlight(ListId list, int row);
    void listPointerMove(ListId list, int y);
    void listMouseDown(ListId list, int y);
    void showSubmenu(ListId list, QPoint place);
    void updateSubmenus(int row);
    void openMacroMenu();
    bool leftClickRuleAllows() const;

    void setButton(int button, int code, int value, const QString& label);
    void assignKeyboard(int button);
    void assignRapidFireMouse(int button, int code);
    void assignRapidFireKey(int button);
    void assignMacro(int button, const QString& name);

    QMenu* macroMenu() const;
    QTimer* popupTimer() const;

    Events* events_ = nullptr;
    std::array<ListState, ListCount> lists_;
    QImage mouseButtonStrip_;
    QImage mouseButtonWork_;
};
