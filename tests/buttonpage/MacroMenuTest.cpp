// The macro menu in the program's own window: filled from the macro folder
// when the page shows, opened by pointing at the Macro row, closed by the
// window's timer when the pointer moves on up or down the list.
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include "app/Forms.h"
#include "app/MainUnit.h"
#include "device/DeviceTestSupport.h"
#include "macro/Db_profilemacrocontent.h"
#include "pages/Main_imageform_main.h"
#include "sim/SimDefaultImage.h"
#include "sim/SimRegistry.h"
#include "support/TestSupport.h"

namespace {

using Page = TMainImageFormMain;

class MacroMenu : public ::testing::Test {
protected:
    AppSandbox sandbox;
    std::unique_ptr<ScopedSimMouse> mouse;

    void SetUp() override
    {
        sandbox.start();
        for (const char* name : {"Jump", "Run"})
            ASSERT_TRUE(CreateMacroFile(App().macroDir + QLatin1String(name) + QStringLiteral(".mac"), SdbMacro{}));
        SimMouseConfig config;
        config.image = DefaultSimImage();
        mouse = std::make_unique<ScopedSimMouse>(config);
        CreateForms();
        ASSERT_TRUE(ProcessEventsUntil([] { return MainForm->firstShowDone(); }));
    }

    void TearDown() override { DestroyForms(); }

    Page& page() const { return *MainForm->buttonPage(); }

    void pointAtRow(int row)
    {
        QWidget* list = page().surface(Page::ButtonList);
        const QPoint at(30, row * 20 + 10);
        QCursor::setPos(list->mapToGlobal(at));
        QMouseEvent move(QEvent::MouseMove, at, list->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &move);
    }
};

TEST_F(MacroMenu, OpensBesideTheMacroRowAndClosesWhenThePointerMovesOnInTheList)
{
    QMenu* menu = MainForm->advpm_Button;
    QStringList captions;
    for (const QAction* item : menu->actions())
        captions << item->text();
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Jump"), QStringLiteral("Run")}));

    QTest::mousePress(page().lb_MouseKeyContent[2], Qt::LeftButton);
    ASSERT_TRUE(page().frame(Page::ButtonList)->isVisible());
    pointAtRow(5);
    pointAtRow(6);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_TRUE(MainForm->tm_PopupMenu->isActive());
    EXPECT_EQ(MainForm->popupAnchor, QCursor::pos());
    const QFrame* list = page().frame(Page::ButtonList);
    EXPECT_EQ(page().popupRegion, list->geometry());
    EXPECT_EQ(menu->pos(), list->mapToGlobal(QPoint(list->width() - 4, list->height() - 140 + 3)));

    // Into the menu: it stays, however often the timer looks.
    QCursor::setPos(menu->mapToGlobal(QPoint(40, 30)));
    int checks = 0;
    const auto counting = QObject::connect(MainForm->tm_PopupMenu, &QTimer::timeout, menu, [&] { ++checks; });
    EXPECT_TRUE(ProcessEventsUntil([&] { return checks >= 3; }));
    QObject::disconnect(counting);
    EXPECT_TRUE(menu->isVisible());
    // Up the list by more than 20 pixels: the timer closes it.
    QCursor::setPos(list->mapToGlobal(QPoint(30, 4 * 20 + 10)));
    EXPECT_TRUE(ProcessEventsUntil([&] { return !menu->isVisible(); }));
    EXPECT_FALSE(MainForm->tm_PopupMenu->isActive());
    EXPECT_TRUE(list->isVisible()) << "the list itself stays open";
}

}  // namespace
