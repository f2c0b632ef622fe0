// The Button page: the working copy, every list entry's assignment, the
// left-click rule, where the lists open and what they highlight.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QCheckBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include "DialogDriver.h"
#include "app/App.h"
#include "dialogs/FORM_KeyboardInput.h"
#include "dialogs/FORM_MessageConfirm.h"
#include "dialogs/FORM_RepidKeyboard.h"
#include "dialogs/FORM_RepidMouseForm.h"
#include "dialogs/KeyField.h"
#include "macro/Db_profilemacrocontent.h"
#include "pages/Main_imageform_main.h"
#include "skin/Skin_windowshape.h"
#include "support/TestSupport.h"

namespace {

using Page = TMainImageFormMain;

// The page on a window of its own, with the dialogs it uses.
class ButtonPage : public ::testing::Test {
protected:
    // The language argument lets the derived fixtures run the same page in Russian and German.
    explicit ButtonPage(const QString& language = QStringLiteral("English")) : sandbox(language) {}

    void SetUp() override
    {
        sandbox.start();
        form.setFixedSize(792, 622);
        // The menu and timer get object names because the macro test later looks them up by those
        // names.
        auto* menu = new QMenu(&form);
        menu->setObjectName(QStringLiteral("advpm_Button"));
        auto* timer = new QTimer(&form);
        timer->setObjectName(QStringLiteral("tm_PopupMenu"));
        // The dialogs are global pointers set here. TearDown deletes them and sets them back to
        // null, so no later test sees a dangling pointer.
        MessageConfirm = new TMessageConfirm;
        KeyboardInputForm = new TKeyboardInputForm;
        RepidKeyboardForm = new TRepidKeyboardForm;
        RepidMouseForm = new TRepidMouseForm;
        // Only button 0 has the left click.
        setProfile({{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {12, 5}, {12, 6}});
        // The page is built after the profile is filled, so its first ShowPage loads these values.
        page = std::make_unique<Page>(&form);
        form.show();
        page->ShowPage();
    }

    void TearDown() override
    {
        // The page is destroyed before the dialogs it may use.
        page.reset();
        for (QDialog* dialog : std::initializer_list<QDialog*>{MessageConfirm, KeyboardInputForm, RepidKeyboardForm,
                                                               RepidMouseForm})
            delete dialog;
        MessageConfirm = nullptr;
        KeyboardInputForm = nullptr;
        RepidKeyboardForm = nullptr;
        RepidMouseForm = nullptr;
    }

    // Fills triggers from index 0 in list order, sets Text to "text <n>", and clears the macro
    // name and path. Triggers past the end of the list are left as they were.
    void setProfile(std::initializer_list<std::pair<int, int>> functions)
    {
        SdbProfile& profile = App().profileContent.profiles[App().profileContent.currentProfile];
        int n = 0;
        for (auto [code, value] : functions) {
            profile.triggers[n].Simulator = code;
            profile.triggers[n].Object = value;
            profile.triggers[n].Text = QStringLiteral("text %1").arg(n);
            profile.triggers[n].MacroName.clear();
            profile.triggers[n].MacroPath.clear();
            ++n;
        }
    }

    QString label(int button) const { return page->lb_MouseKeyContent[button]->text(); }

    // Opens button `button`'s list by a press on its row.
    void openList(int button)
    {
        // A press at (20,10) falls inside the row's content label. The button list must open and
        // record which button it belongs to.
        QTest::mousePress(page->lb_MouseKeyContent[button], Qt::LeftButton, {}, QPoint(20, 10));
        ASSERT_TRUE(page->frame(Page::ButtonList)->isVisible());
        ASSERT_EQ(page->openButton, button);
    }
    void pointAt(Page::ListId list, int row)
    {
        // Rows are 20 pixels tall and the pointer goes to each row's middle, so row r is at y =
        // r*20+10. For example, row 3 is at y = 70.
        QMouseEvent move(QEvent::MouseMove, QPointF(30, row * 20 + 10), QPointF(), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(page->surface(list), &move);
    }
    void clickRow(Page::ListId list, int row)
    {
        QTest::mousePress(page->surface(list), Qt::LeftButton, {}, QPoint(30, row * 20 + 10));
    }

    AppSandbox sandbox;
    QWidget form;
    std::unique_ptr<Page> page;
};

TEST_F(ButtonPage, LoadAndStoreTheWorkingCopy)
{
    // The working arrays hold what ShowPage loaded from the profile filled in SetUp.
    EXPECT_EQ(page->codes[5], 12);
    EXPECT_EQ(page->values[5], 5);
    EXPECT_EQ(label(5), QStringLiteral("text 5"));
    page->openButton = 3;
    // With openButton set to 3, AssignFunction changes only the page's working copy for button 3.
    page->AssignFunction(1, {});
    // Nothing reaches the profile before a store.
    EXPECT_EQ(App().profileContent.profiles[App().profileContent.currentProfile].triggers[3].Simulator, 5);
    // Storing copies the working copy into the current profile, including the Object value 1 and
    // the text "Disable".
    page->StoreToProfile(false);
    const SdbTriggerContent& stored = App().profileContent.profiles[App().profileContent.currentProfile].triggers[3];
    EXPECT_EQ(stored.Simulator, 1);
    EXPECT_EQ(stored.Object, 1);
    EXPECT_EQ(stored.Text, QStringLiteral("Disable"));
}

TEST_F(ButtonPage, StoreBeforeTheFirstLoadKeepsTheProfile)
{
    QWidget otherForm;
    // This page was never shown, so it never loaded. Storing must leave the profile exactly as it
    // was.
    Page unbuilt(&otherForm);
    const SdbProfile before = App().profileContent.profiles[App().profileContent.currentProfile];
    unbuilt.StoreToProfile(false);
    EXPECT_EQ(App().profileContent.profiles[App().profileContent.currentProfile], before);
    EXPECT_FALSE(unbuilt.built());
}

struct Entry {
    Page::ListId list;
    int row;
    int code, value;
    const char* label;
};

// Every entry that needs no dialog, chosen by a click on its row.
const Entry kEntries[] = {
    {Page::ButtonList, 0, 1, 1, "Disable"},
    {Page::ButtonList, 1, 2, 1, "Left click"},
    {Page::ButtonList, 2, 3, 1, "Right click"},
    {Page::ButtonList, 3, 4, 1, "Mouse wheel click"},
    {Page::ButtonList, 4, 5, 1, "IE backward"},
    {Page::ButtonList, 5, 6, 1, "IE forward"},
    {Page::ButtonList, 12, 13, 1, "Sensor on/off"},
    {Page::MultimediaList, 0, 9, 1, "Web browser"},
    {Page::MultimediaList, 3, 9, 4, "Play/Pause"},
    {Page::MultimediaList, 8, 9, 9, "Volume down"},
    {Page::MultimediaList, 9, 9, 10, "Mute"},
    {Page::MultimediaList, 11, 9, 12, "My Computer"},
    {Page::ProfileList, 0, 11, 0, "Profile 0"},
    {Page::ProfileList, 5, 11, 5, "previous profile"},
    {Page::ProfileList, 7, 11, 7, "Profile cycle [-]"},
    {Page::DpiList, 0, 12, 1, "DPI level 1"},
    {Page::DpiList, 4, 12, 5, "DPI [+]"},
    {Page::DpiList, 7, 12, 8, "DPI cycle [-]"},
};

TEST_F(ButtonPage, EveryDirectEntryAssignsItsFunction)
{
    // Indexed by ListId: row 8 opens the multimedia list, 10 the profile list and 11 the DPI list.
    // The ButtonList entry is never read, because its rows are clicked directly.
    const int rowOfList[] = {0, 8, 9, 0, 10, 11};
    for (const Entry& e : kEntries) {
        // The list is reopened on each pass, because every assignment closes all lists.
        openList(2);
        if (e.list != Page::ButtonList) {
            pointAt(Page::ButtonList, rowOfList[e.list]);
            ASSERT_TRUE(page->frame(e.list)->isVisible()) << e.label;
        }
        clickRow(e.list, e.row);
        EXPECT_EQ(page->codes[2], e.code) << e.label;
        EXPECT_EQ(page->values[2], e.value) << e.label;
        EXPECT_EQ(label(2), QLatin1String(e.label));
        EXPECT_FALSE(page->frame(Page::ButtonList)->isVisible()) << e.label;
        EXPECT_FALSE(page->frame(e.list)->isVisible()) << e.label;
    }
}

TEST_F(ButtonPage, SubmenuRowsOnlyOpenTheirList)
{
    openList(1);
    // Clicks on these rows open submenus and assign nothing. The list stays open and button 1
    // keeps code 3.
    for (int row : {6, 8, 9, 10, 11}) {
        clickRow(Page::ButtonList, row);
        EXPECT_TRUE(page->frame(Page::ButtonList)->isVisible()) << row;
        EXPECT_EQ(page->codes[1], 3) << row;
    }
    pointAt(Page::ButtonList, 9);
    // Row 0 of the rapid-fire list opens the mouse rapid-fire list instead of assigning.
    pointAt(Page::RapidFireList, 0);
    clickRow(Page::RapidFireList, 0);
    EXPECT_TRUE(page->frame(Page::RapidFireMouseList)->isVisible());
    EXPECT_EQ(page->codes[1], 3);
}

TEST_F(ButtonPage, TakingTheOnlyLeftClickIsRefused)
{
    openList(0);
    // Button 0 holds the profile's only left click. Clicking row 0, 1 or 7 each brings up the
    // confirm message and leaves code 2 and the label unchanged.
    for (int row : {0, 1, 7}) {
        WhenShown(MessageConfirm, [] { MessageConfirm->bt_OK->click(); });
        clickRow(Page::ButtonList, row);
        EXPECT_TRUE(WasShown()) << row;
        EXPECT_EQ(page->codes[0], 2) << row;
        EXPECT_EQ(label(0), QStringLiteral("text 0"));
        // The refused click closed the list, so it is opened again for the next row.
        openList(0);
    }
    // The tray form's design-time items go through the same rule.
    WhenShown(MessageConfirm, [] { MessageConfirm->bt_OK->click(); });
    // Code 121 passes through the same left-click check as the list rows.
    page->AssignFunction(121, {});
    EXPECT_TRUE(WasShown());
    EXPECT_EQ(page->codes[0], 2);
}

TEST_F(ButtonPage, WithASecondLeftClickEitherMayChangeOnce)
{
    openList(3);
    // Once button 3 also has a left click, button 0 may give up its own. Button 3 is then the only
    // left click, so it is refused.
    clickRow(Page::ButtonList, 1);  // button 3 gets a left click
    ASSERT_EQ(page->codes[3], 2);
    openList(0);
    clickRow(Page::ButtonList, 0);
    EXPECT_EQ(page->codes[0], 1);
    openList(3);
    WhenShown(MessageConfirm, [] { MessageConfirm->bt_OK->click(); });
    clickRow(Page::ButtonList, 0);
    EXPECT_TRUE(WasShown());
    EXPECT_EQ(page->codes[3], 2);
}

TEST_F(ButtonPage, AProfileWithoutLeftClickCanBeGivenOne)
{
    // In this profile no button has code 2, and LoadFromProfile reloads the working copy from it.
    // Any button can then take the left click.
    setProfile({{1, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {12, 5}, {12, 6}});
    page->LoadFromProfile();
    openList(4);
    clickRow(Page::ButtonList, 1);
    EXPECT_EQ(page->codes[4], 2);
}

TEST_F(ButtonPage, ListsOpenDownwardsForUpperRowsAndUpwardsForLowerRows)
{
    openList(2);
    const QRect row2 = page->im_MouseCombo[2]->geometry();
    // For an upper row the 138 by 266 list starts 20 pixels below the row's top. For row 5 it ends
    // at the row's top, so its top is the row's top minus 266.
    EXPECT_EQ(page->frame(Page::ButtonList)->geometry(), QRect(row2.left(), row2.top() + 20, 138, 266));
    // A second press on the same row closes the open list.
    QTest::mousePress(page->lb_MouseKeyContent[2], Qt::LeftButton);
    EXPECT_FALSE(page->frame(Page::ButtonList)->isVisible());
    openList(5);
    const QRect row5 = page->im_MouseCombo[5]->geometry();
    EXPECT_EQ(page->frame(Page::ButtonList)->geometry(), QRect(row5.left(), row5.top() - 266, 138, 266));
    // Submenus of an upward list sit lower.
    pointAt(Page::ButtonList, 11);
    const QRect menu = page->frame(Page::ButtonList)->geometry();
    // Submenus of an upward list open on its right edge, 220 pixels below its top.
    EXPECT_EQ(page->frame(Page::DpiList)->pos(), QPoint(menu.right() + 1, menu.top() + 220));
    // A press on the mouse picture closes everything.
    QTest::mousePress(page->im_MouseKeyMarked[0], Qt::RightButton);
    EXPECT_FALSE(page->frame(Page::ButtonList)->isVisible());
    EXPECT_FALSE(page->frame(Page::DpiList)->isVisible());
}

TEST_F(ButtonPage, PointingHighlightsTheRowFromTheSelectPicture)
{
    openList(1);
    pointAt(Page::ButtonList, 3);
    EXPECT_EQ(page->highlightedRow(Page::ButtonList), 3);
    const QImage shown = page->surface(Page::ButtonList)->grab().toImage();
    QImage select;
    ASSERT_TRUE(LoadLocalizedPng(select, QStringLiteral("Button_Select"), QStringLiteral("English")));
    QImage normal;
    ASSERT_TRUE(LoadLocalizedPng(normal, QStringLiteral("Button_Normal"), QStringLiteral("English")));
    // The select picture is split into 13 equal bands, one per row, and each sample is taken in a
    // band's middle. With 20-pixel bands, row 3 is sampled at y = 70.
    const int band = select.height() / 13;
    const QPoint inRow3(select.width() / 2, band * 3 + band / 2);
    const QPoint inRow5(select.width() / 2, band * 5 + band / 2);
    // The two pictures must differ at that point, or the next checks could not tell them apart.
    ASSERT_NE(select.pixel(inRow3), normal.pixel(inRow3));
    EXPECT_EQ(shown.pixel(inRow3), select.pixel(inRow3));
    EXPECT_EQ(shown.pixel(inRow5), normal.pixel(inRow5));

    pointAt(Page::ButtonList, 8);
    EXPECT_TRUE(page->frame(Page::MultimediaList)->isVisible());
    const QRect menu = page->frame(Page::ButtonList)->geometry();
    const QFrame* multimedia = page->frame(Page::MultimediaList);
    // In a downward list, the multimedia list's bottom sits 180 pixels below the button list's
    // top.
    EXPECT_EQ(multimedia->pos(), QPoint(menu.right() + 1, menu.top() + 180 - multimedia->height()));
    pointAt(Page::ButtonList, 9);
    EXPECT_FALSE(page->frame(Page::MultimediaList)->isVisible());
    EXPECT_TRUE(page->frame(Page::RapidFireList)->isVisible());
    pointAt(Page::RapidFireList, 0);
    const QFrame* mouseList = page->frame(Page::RapidFireMouseList);
    EXPECT_TRUE(mouseList->isVisible());
    // The mouse rapid-fire list opens on the button list's left side, level with the rapid-fire
    // list.
    EXPECT_EQ(mouseList->pos(), QPoint(menu.left() - mouseList->width(), page->frame(Page::RapidFireList)->y()));
    pointAt(Page::RapidFireList, 1);
    EXPECT_FALSE(mouseList->isVisible());
}

TEST_F(ButtonPage, RowLookFollowsThePointer)
{
    QLabel* combo = page->im_MouseCombo[4];
    const QImage normal = combo->pixmap().toImage();
    // Entering the content label switches the combo picture to a 214 by 20 hover look, and a leave
    // on the combo restores the normal picture.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(page->lb_MouseKeyContent[4], &enter);
    const QImage over = combo->pixmap().toImage();
    EXPECT_EQ(over.size(), QSize(214, 20));
    EXPECT_NE(over, normal);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(combo, &leave);
    EXPECT_EQ(combo->pixmap().toImage(), normal);
}

TEST_F(ButtonPage, KeyboardCombinationAndItsPrefill)
{
    // openButton is set directly, so AssignFunction targets button 3 without a list being opened.
    page->openButton = 3;
    WhenShown(KeyboardInputForm, [] {
        KeyboardInputForm->ck_Ctrl->click();
        KeyboardInputForm->ck_Shift->click();
        SendKey(KeyboardInputForm->ed_InputKey1, Keys::A);
        KeyboardInputForm->bt_Close->click();
    });
    page->AssignFunction(8, {});
    EXPECT_EQ(page->codes[3], 8);
    EXPECT_EQ(page->values[3], 3040000);
    EXPECT_EQ(label(3), QStringLiteral("Ctrl+Shift+A"));

    // Opened again, the dialog shows the combination; adding B keeps it.
    WhenShown(KeyboardInputForm, [] {
        EXPECT_EQ(KeyboardInputForm->ed_InputKey1->text(), QStringLiteral("A"));
        EXPECT_TRUE(KeyboardInputForm->ck_Shift->isChecked());
        SendKey(KeyboardInputForm->ed_InputKey2, Keys::B);
        KeyboardInputForm->bt_Close->click();
    });
    // The second run starts from the stored combination, so only the second key is added.
    page->AssignFunction(8, {});
    EXPECT_EQ(page->values[3], 3040500);
    EXPECT_EQ(label(3), QStringLiteral("Ctrl+Shift+A+B"));
}

TEST_F(ButtonPage, CancelledKeyboardGivesTheButtonItsPositionFunction)
{
    // Both arrays are indexed by button, and index 0 is unused because the loop starts at 1. Each
    // code is preset to 13, so a match proves the cancel replaced it with the row's own function.
    const std::pair<int, int> expected[] = {{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {12, 5}, {12, 6}};
    const char* labels[] = {"Left click", "Right click", "Mouse wheel click", "IE backward", "IE forward", "DPI [+]",
                            "DPI [-]"};
    for (int button = 1; button < 7; ++button) {
        page->openButton = button;
        page->codes[button] = 13;
        WhenShown(KeyboardInputForm, [] { KeyboardInputForm->bt_Close->click(); });
        page->AssignFunction(8, {});
        EXPECT_EQ(page->codes[button], expected[button].first) << button;
        EXPECT_EQ(page->values[button], expected[button].second) << button;
        EXPECT_EQ(label(button), QLatin1String(labels[button]));
    }
}

TEST_F(ButtonPage, MouseRapidFire)
{
    page->openButton = 2;
    WhenShown(RepidMouseForm, [] {
        QTest::keyClicks(RepidMouseForm->ed_InputKey1, QStringLiteral("7"));
        RepidMouseForm->bt_Close->click();
    });
    // Codes 103 and 105 both store code 10, and the value comes from the count typed into the
    // dialog.
    page->AssignFunction(103, {});
    EXPECT_EQ(page->codes[2], 10);
    EXPECT_EQ(page->values[2], 13000007);
    EXPECT_EQ(label(2), QStringLiteral("Rapid fire wheel click"));

    page->openButton = 4;
    WhenShown(RepidMouseForm, [] {
        QTest::keyClicks(RepidMouseForm->ed_InputKey1, QStringLiteral("2"));
        RepidMouseForm->bt_Close->click();
    });
    page->AssignFunction(105, {});
    EXPECT_EQ(page->values[4], 15000002);
    EXPECT_EQ(label(4), QStringLiteral("Rapid fire IE forward"));
}

TEST_F(ButtonPage, KeyRapidFire)
{
    page->openButton = 6;
    WhenShown(RepidKeyboardForm, [] {
        SendKey(RepidKeyboardForm->ed_InputKey1, Keys::A);
        QTest::keyClicks(RepidKeyboardForm->ed_InputKey2, QStringLiteral("12"));
        RepidKeyboardForm->bt_Close->click();
    });
    page->AssignFunction(106, {});
    EXPECT_EQ(page->codes[6], 10);
    EXPECT_EQ(page->values[6], 12004);
    EXPECT_EQ(label(6), QStringLiteral("Rapid fire A"));
}

// A dialog closed without a usable answer changes nothing.
TEST_F(ButtonPage, CancelledOrIncompleteRapidFireKeepsTheButton)
{
    page->openButton = 5;
    // The three answers are closing without input, a count of 0, and closing the window itself.
    // Each must leave button 5 at code 12, value 5 and its old label.
    const std::function<void()> answers[] = {
        [] { RepidMouseForm->bt_Close->click(); },
        [] {
            QTest::keyClicks(RepidMouseForm->ed_InputKey1, QStringLiteral("0"));
            RepidMouseForm->bt_Close->click();
        },
        [] { RepidMouseForm->close(); },
    };
    for (const auto& answer : answers) {
        WhenShown(RepidMouseForm, answer);
        page->AssignFunction(101, {});
        EXPECT_EQ(page->codes[5], 12);
        EXPECT_EQ(page->values[5], 5);
        EXPECT_EQ(label(5), QStringLiteral("text 5"));
    }
    const std::function<void()> keyAnswers[] = {
        // A count without a key.
        [] {
            QTest::keyClicks(RepidKeyboardForm->ed_InputKey2, QStringLiteral("5"));
            RepidKeyboardForm->bt_Close->click();
        },
        // A key without a count.
        [] {
            SendKey(RepidKeyboardForm->ed_InputKey1, Keys::A);
            RepidKeyboardForm->bt_Close->click();
        },
        // A refused key and a count.
        [] {
            SendKey(RepidKeyboardForm->ed_InputKey1, Keys::Play);
            QTest::keyClicks(RepidKeyboardForm->ed_InputKey2, QStringLiteral("5"));
            RepidKeyboardForm->bt_Close->click();
        },
    };
    for (const auto& answer : keyAnswers) {
        WhenShown(RepidKeyboardForm, answer);
        page->AssignFunction(106, {});
        EXPECT_EQ(page->codes[5], 12);
        EXPECT_EQ(page->values[5], 5);
        EXPECT_EQ(label(5), QStringLiteral("text 5"));
    }
}

TEST_F(ButtonPage, MacroMenuListsTheMacroFilesAndAssignsOne)
{
    const QString macroDir = App().macroDir;
    SdbMacro jump;
    jump.RepeatType = 2;
    ASSERT_TRUE(CreateMacroFile(macroDir + QStringLiteral("Jump.mac"), jump));
    SdbMacro run;
    run.RepeatType = 4;
    ASSERT_TRUE(CreateMacroFile(macroDir + QStringLiteral("Run.mac"), run));
    // ShowPage is called again so the menu is rebuilt from the two macro files just written.
    page->ShowPage();
    auto* menu = form.findChild<QMenu*>(QStringLiteral("advpm_Button"));
    QStringList captions;
    for (QAction* item : menu->actions()) {
        captions << item->text();
        // Every macro item carries tag 7, the same code the assignment below stores.
        EXPECT_EQ(item->property("tag").toInt(), 7);
    }
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Jump"), QStringLiteral("Run")}));

    page->openButton = 4;
    for (QAction* item : menu->actions())
        if (item->text() == QLatin1String("Run"))
            item->trigger();
    EXPECT_EQ(page->codes[4], 7);
    // The stored value is the chosen macro's RepeatType, 4 for Run.
    EXPECT_EQ(page->values[4], 4);
    EXPECT_EQ(page->macroNames[4], QStringLiteral("Run"));
    EXPECT_EQ(page->macroPaths[4], macroDir + QStringLiteral("Run.mac"));
    EXPECT_EQ(label(4), QStringLiteral("Run"));

    // A later function empties the macro's name and path.
    page->AssignFunction(1, {});
    EXPECT_TRUE(page->macroNames[4].isEmpty());
    EXPECT_TRUE(page->macroPaths[4].isEmpty());

    // Pointing at the Macro row opens the menu beside the list.
    openList(1);
    pointAt(Page::ButtonList, 6);
    EXPECT_TRUE(menu->isVisible());
    // The popup region equals the button list's frame, and the popup timer runs while the menu is
    // open.
    EXPECT_EQ(page->popupRegion, page->frame(Page::ButtonList)->geometry());
    EXPECT_TRUE(form.findChild<QTimer*>(QStringLiteral("tm_PopupMenu"))->isActive());
    // The menu is closed so it does not stay open after the test.
    menu->close();
}

TEST_F(ButtonPage, HidingThePageClosesTheLists)
{
    openList(0);
    pointAt(Page::ButtonList, 10);
    ASSERT_TRUE(page->frame(Page::ProfileList)->isVisible());
    // Hiding the page closes every list, including the submenu opened from row 10, and hides the
    // row labels.
    page->SetPageVisible(false);
    for (int list = 0; list < Page::ListCount; ++list)
        EXPECT_FALSE(page->frame(static_cast<Page::ListId>(list))->isVisible()) << list;
    EXPECT_FALSE(page->lb_MouseKeyContent[0]->isVisible());
}

class ButtonPageRussian : public ButtonPage {
protected:
    ButtonPageRussian() : ButtonPage(QStringLiteral("Russian")) {}
};

TEST_F(ButtonPageRussian, MultimediaAndProfileOpenToTheLeft)
{
    openList(1);
    const QRect menu = page->frame(Page::ButtonList)->geometry();
    // The Russian button list is 190 pixels wide.
    EXPECT_EQ(menu.size(), QSize(190, 266));
    const Page::ListId leftLists[] = {Page::MultimediaList, Page::ProfileList};
    const int leftRows[] = {8, 10};
    for (int i = 0; i < 2; ++i) {
        pointAt(Page::ButtonList, leftRows[i]);
        const QFrame* list = page->frame(leftLists[i]);
        // The multimedia and profile lists open leftwards, with their right edge touching the
        // button list's left edge.
        EXPECT_EQ(list->x() + list->width(), menu.left()) << i;
    }
    EXPECT_EQ(page->frame(Page::ProfileList)->width(), 165);
    for (int row : {9, 11}) {
        pointAt(Page::ButtonList, row);
        const Page::ListId list = row == 9 ? Page::RapidFireList : Page::DpiList;
        // The rapid-fire and DPI lists still open on the right side.
        EXPECT_EQ(page->frame(list)->x(), menu.right() + 1) << row;
    }
    EXPECT_EQ(page->frame(Page::RapidFireList)->size(), QSize(116, 106));
}

class ButtonPageGerman : public ButtonPage {
protected:
    ButtonPageGerman() : ButtonPage(QStringLiteral("German")) {}
};

TEST_F(ButtonPageGerman, LabelsAndFrameSizesFollowTheLanguage)
{
    // German uses its own sizes for the profile and multimedia frames.
    EXPECT_EQ(page->frame(Page::ProfileList)->size(), QSize(126, 166));
    EXPECT_EQ(page->frame(Page::MultimediaList)->size(), QSize(184, 246));
    page->openButton = 3;
    page->AssignFunction(1, {});
    // Assigned labels are translated texts, not the English ones.
    EXPECT_EQ(label(3), App().Translate(QStringLiteral("Disable")));
    EXPECT_NE(label(3), QStringLiteral("Disable"));
}

}  // namespace
