// The Library page: the macro library, macros put on buttons and taken back
// from the mouse's memory.
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "PageFixture.h"
#include "app/MainMessages.h"
#include "device/MacroDump.h"
#include "device/MacroImage.h"
#include "dialogs/FORM_MessageConfirm.h"
#include "macro/Db_profilemacrocontent.h"
#include "pages/Main_imageform_library.h"
#include "pages/PageControls.h"
#include "profile/MacroCompiler.h"
#include "profile/Profileencode.h"

namespace {

// A key press and release with delays, then a left press and a 1500 delay; most tests use it as
// the library's macro, and the dump test traces it through the mouse's memory.
const QString kScript =
    QStringLiteral("KeyDown 4 1 1\r\nDelay 12\r\nKeyUp 4 1 1\r\nDelay 20\r\nLeftDown 1 1\r\nDelay 1500");

// Only the script and the repeat type are set; every other field keeps its default.
SdbMacro macroOf(const QString& script, int repeatType)
{
    SdbMacro macro;
    macro.Syntax = script;
    macro.RepeatType = repeatType;
    return macro;
}

// A failed load is recorded as a non-fatal failure naming the path, and the test carries on with
// whatever macro the content object holds.
SdbMacro readMacro(const QString& path)
{
    TdbProfileMacroContent content;
    EXPECT_TRUE(content.LoadMacro(path)) << path.toStdString();
    return content.macro;
}

// Each test gets a fresh library page built on the fixture's form.
class LibraryPageTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        page = std::make_unique<TMainImageFormLibrary>(form.get());
    }
    void TearDown() override
    {
        // The page is released before the base tear-down, the reverse of SetUp, so it does not
        // outlive the form it was constructed with.
        page.reset();
        PageTest::TearDown();
    }

    // The name is appended with no separator, so macroDir has to end in one.
    QString macroFile(const QString& name) const { return app->macroDir + name; }
    // ASSERT in a void helper only leaves the helper, so the calling test carries on after a
    // failed file write. The repeat type defaults to 3.
    void addMacro(const QString& name, const QString& script = kScript, int repeatType = 3)
    {
        ASSERT_TRUE(CreateMacroFile(macroFile(name), macroOf(script, repeatType)));
    }
    // Reads column 0 of every row. Other tests show that an empty library still has one row, whose
    // text is empty.
    QStringList listed() const
    {
        QStringList rows;
        for (int r = 0; r < page->advsg_MacroFileList->rowCount(); ++r)
            rows << page->advsg_MacroFileList->item(r, 0)->text();
        return rows;
    }
    void selectFile(const QString& name)
    {
        // Exactly one exact match is required, so a name listed twice, or not at all, fails here.
        const auto items = page->advsg_MacroFileList->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        page->advsg_MacroFileList->setCurrentItem(items.first());
    }
    // Chooses through the combo and its list, as a user does.
    void choose(QLabel* combo, QLabel* list, int row)
    {
        QTest::mouseClick(combo, Qt::LeftButton);
        ASSERT_TRUE(list->isVisible());
        // Clicks the middle of a 20-pixel row, so row 4 is hit at y = 4 * 20 + 10 = 90. The list
        // must already be open from the combo click.
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(20, row * 20 + 10));
    }
    // The profile is chosen before the button. Both indices count from zero: chooseButton(2, 4)
    // shows "Profile 2" but "Button 5".
    void chooseButton(int profile, int button)
    {
        choose(page->im_LibraryProfileCombo, page->im_SelectProfileFile, profile);
        choose(page->im_LibraryButtonCombo, page->im_SelectButtonFile, button);
    }
    int appliesPosted()
    {
        // Queued posts only reach form->messages once flushed, so counting before the flush would
        // miss them.
        flushMessages();
        return int(form->messages.count(UM_ApplyLibraryPage));
    }
    // Returns a reference into the application's profile content, so tests can plant triggers that
    // the page reads.
    SdbTriggerContent& trigger(int p, int b) { return app->profileContent.profiles[p].triggers[b]; }

    std::unique_ptr<TMainImageFormLibrary> page;
};

TEST_F(LibraryPageTest, PageShowsTheLibraryAndAsksForAProfileAndAButton)
{
    addMacro(QStringLiteral("Combo.mac"));
    form->show();
    page->ShowPage();
    struct Place {
        const char* name;
        QPoint at;
    };
    // Each control is looked up by object name and must sit at its exact position and be visible
    // once the page is shown.
    for (const Place& p : {Place{"im_MacroLibraryBox", {31, 191}}, Place{"im_LibraryProfileCombo", {475, 261}},
                           Place{"im_LibraryButtonCombo", {475, 291}}, Place{"lb_SelectProfileFile", {482, 262}},
                           Place{"lb_SelectButtonFile", {482, 293}}, Place{"bt_LibraryArrowImport", {395, 253}},
                           Place{"bt_LibraryArrowExport", {395, 376}}, Place{"bt_LibraryDelete", {39, 479}},
                           Place{"bt_LibraryImport", {209, 479}}, Place{"bt_LibraryExport", {302, 479}},
                           Place{"advsg_MacroFileList", {38, 215}}}) {
        auto* control = form->findChild<QWidget*>(QLatin1String(p.name));
        ASSERT_TRUE(control) << p.name;
        EXPECT_EQ(control->pos(), p.at) << p.name;
        EXPECT_TRUE(control->isVisible()) << p.name;
    }
    EXPECT_FALSE(page->im_SelectProfileFile->isVisible());
    EXPECT_FALSE(page->im_SelectButtonFile->isVisible());
    EXPECT_EQ(page->lb_SelectProfileFile->text(), QStringLiteral("Select Profile"));
    EXPECT_EQ(page->lb_SelectButtonFile->text(), QStringLiteral("Select Button"));
    EXPECT_EQ(page->selectedProfile, -1);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Combo.mac")});

    // Hiding the page hides the list. Showing it again re-reads the library folder, so the removed
    // file disappears.
    page->SetPageVisible(false);
    EXPECT_FALSE(page->advsg_MacroFileList->isVisible());
    QFile::remove(macroFile(QStringLiteral("Combo.mac")));
    page->ShowPage();
    EXPECT_EQ(listed(), QStringList{QString()}) << "an empty library leaves one empty row";
}

TEST_F(LibraryPageTest, CombosOpenTheirListsWhichHighlightAndChoose)
{
    form->show();
    page->ShowPage();
    QTest::mouseClick(page->im_LibraryButtonCombo, Qt::LeftButton);
    ASSERT_TRUE(page->im_SelectButtonFile->isVisible());
    // The list's top, 311, is the button combo's top, 291, plus 20.
    EXPECT_EQ(page->im_SelectButtonFile->geometry(), QRect(475, 311, 106, 140)) << "20 pixels below the combo's top";
    const QImage normal = page->im_SelectButtonFile->pixmap().toImage();
    // y = 50 lies inside a row, and the pixmap drawn under the pointer must differ from the plain
    // one.
    QTest::mouseMove(page->im_SelectButtonFile, QPoint(20, 50));
    EXPECT_NE(page->im_SelectButtonFile->pixmap().toImage(), normal) << "the row under the pointer is highlighted";

    QTest::mouseClick(page->im_LibraryProfileCombo, Qt::LeftButton);
    EXPECT_FALSE(page->im_SelectButtonFile->isVisible()) << "one list at a time";
    EXPECT_TRUE(page->im_SelectProfileFile->isVisible());
    QTest::mouseClick(page->im_LibraryProfileCombo, Qt::LeftButton);
    EXPECT_FALSE(page->im_SelectProfileFile->isVisible()) << "a second press closes it";

    // The lists close after a choice, so chooseButton can reopen each combo in turn.
    chooseButton(2, 4);
    EXPECT_EQ(page->selectedProfile, 2);
    EXPECT_EQ(page->selectedButton, 4);
    // The profile label shows the index itself, while the button label shows the index plus one.
    EXPECT_EQ(page->lb_SelectProfileFile->text(), QStringLiteral("Profile 2"));
    EXPECT_EQ(page->lb_SelectButtonFile->text(), QStringLiteral("Button 5"));
    EXPECT_FALSE(page->im_SelectButtonFile->isVisible());

    QTest::mouseClick(page->im_LibraryProfileCombo, Qt::LeftButton);
    QTest::mouseClick(form->findChild<QLabel*>(QStringLiteral("im_LibraryBackgroundImage2")), Qt::LeftButton, {},
                      QPoint(30, 300));
    EXPECT_FALSE(page->im_SelectProfileFile->isVisible()) << "a press on the background closes the lists";

    // Showing the page again resets both choices and their labels.
    page->ShowPage();
    EXPECT_EQ(page->selectedProfile, -1) << "nothing is remembered between showings";
    EXPECT_EQ(page->lb_SelectButtonFile->text(), QStringLiteral("Select Button"));
}

TEST_F(LibraryPageTest, ArrowToTheMouseNeedsBothChoices)
{
    addMacro(QStringLiteral("Combo.mac"));
    form->show();
    page->ShowPage();
    // The whole profile set is copied so that any change at all shows up in the comparison.
    const SdbProfileSet before = app->profileContent.profiles;
    // The first click has neither choice and the second has only the profile. Neither may change
    // anything, post anything or ask anything.
    page->bt_LibraryArrowImport->click();
    choose(page->im_LibraryProfileCombo, page->im_SelectProfileFile, 1);
    page->bt_LibraryArrowImport->click();
    EXPECT_EQ(app->profileContent.profiles, before);
    EXPECT_EQ(appliesPosted(), 0);
    EXPECT_TRUE(dialogs->asked.isEmpty()) << "silently";
}

TEST_F(LibraryPageTest, ArrowToTheMousePutsTheMacroOnTheChosenButtonAndPrograms)
{
    addMacro(QStringLiteral("Combo.mac"), kScript, 3);
    form->show();
    page->ShowPage();
    selectFile(QStringLiteral("Combo.mac"));
    chooseButton(2, 4);
    page->bt_LibraryArrowImport->click();

    const SdbTriggerContent& t = trigger(2, 4);
    EXPECT_EQ(t.Simulator, SimulatorCode::Macro);
    // Object takes the file's repeat type, and Text takes the file name without its extension.
    EXPECT_EQ(t.Object, 3) << "the file's execution mode";
    EXPECT_EQ(t.Text, QStringLiteral("Combo"));
    EXPECT_EQ(t.MacroName, QStringLiteral("Combo.mac"));
    EXPECT_EQ(t.MacroPath, macroFile(QStringLiteral("Combo.mac")));
    SdbProfileSet saved{};
    // The profile file is read back from disk, which shows the new trigger was saved and not only
    // held in memory.
    ASSERT_TRUE(ReadTriggers(app->profileContent.profilesFile, saved));
    EXPECT_EQ(saved[2].triggers[4], t) << "the profile file is saved";
    EXPECT_EQ(app->profileContent.currentProfile, 0);
    EXPECT_EQ(appliesPosted(), 1);
    // The pages hold profile 0, so changing profile 2 posts only the apply message.
    EXPECT_FALSE(form->messages.contains(UM_ProfileChanged)) << "the pages hold profile 0, which did not change";

    // Once the changed profile is the current one, ProfileChanged must come first and then the
    // apply message.
    app->profileContent.currentProfile = 2;
    form->messages.clear();
    page->bt_LibraryArrowImport->click();
    flushMessages();
    EXPECT_EQ(form->messages, (QList<int>{UM_ProfileChanged, UM_ApplyLibraryPage})) << "the pages reload profile 2";
}

TEST_F(LibraryPageTest, TheOnlyLeftClickIsNotGivenAway)
{
    addMacro(QStringLiteral("Combo.mac"));
    // A real confirmation dialog is created here because the NoLeftKey message goes through the
    // global MessageConfirm.
    MessageConfirm = new TMessageConfirm;
    form->show();
    page->ShowPage();
    selectFile(QStringLiteral("Combo.mac"));
    chooseButton(0, 0);
    bool shown = false;
    // The zero-delay timer fires inside the dialog's event loop. It records whether the dialog was
    // visible and accepts it so that click() can return.
    QTimer::singleShot(0, MessageConfirm, [&] {
        shown = MessageConfirm->isVisible();
        MessageConfirm->accept();
    });
    const SdbProfileSet before = app->profileContent.profiles;
    page->bt_LibraryArrowImport->click();
    EXPECT_TRUE(shown) << "the NoLeftKey message";
    // Button 0 is the profile's only left click, so the macro is refused and nothing changes.
    EXPECT_EQ(app->profileContent.profiles, before);
    EXPECT_EQ(appliesPosted(), 0);

    // With a second left click in the profile, button 1 may take the macro.
    trigger(0, 6) = {SimulatorCode::LeftButton, 1, {}, {}, QStringLiteral("Left click"), {}};
    page->bt_LibraryArrowImport->click();
    EXPECT_EQ(trigger(0, 0).Simulator, SimulatorCode::Macro);
    // The global is deleted and cleared so that no later test sees a dangling dialog.
    delete MessageConfirm;
    MessageConfirm = nullptr;
}

TEST_F(LibraryPageTest, AMacroFileThatDoesNotParseIsRefusedWithAMessage)
{
    // One file is not a macro at all.
    WriteBytes(macroFile(QStringLiteral("Broken.mac")), "<not a macro");
    addMacro(QStringLiteral("NoMode.mac"));
    // The second file is valid except for a non-numeric repeat type. This depends on
    // CreateMacroFile writing that exact element as UTF-16 text.
    QString text = ReadUtf16(macroFile(QStringLiteral("NoMode.mac")));
    text.replace(QStringLiteral("<RepeatType>3</RepeatType>"), QStringLiteral("<RepeatType>three</RepeatType>"));
    WriteUtf16(macroFile(QStringLiteral("NoMode.mac")), text);
    form->show();
    page->ShowPage();
    chooseButton(1, 2);
    for (const QString& name : {QStringLiteral("Broken.mac"), QStringLiteral("NoMode.mac")}) {
        const SdbProfileSet before = app->profileContent.profiles;
        // The raw bytes are compared as well, which shows the refusal writes nothing to the
        // profile file.
        const QByteArray working = ReadBytes(app->profileContent.profilesFile);
        selectFile(name);
        // The question log is cleared for each file, so each file must bring exactly one notice.
        dialogs->asked.clear();
        page->bt_LibraryArrowImport->click();
        EXPECT_EQ(dialogs->count(QStringLiteral("inform")), 1) << name.toStdString();
        EXPECT_EQ(app->profileContent.profiles, before);
        EXPECT_EQ(ReadBytes(app->profileContent.profilesFile), working);
        EXPECT_EQ(appliesPosted(), 0);
    }
}

TEST_F(LibraryPageTest, ArrowToTheLibraryCopiesTheButtonsMacroFile)
{
    // The source file lies outside the library, so the copy has to follow the trigger's MacroPath.
    const QString outside = sandbox->root() + QStringLiteral("/outside/");
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(CreateMacroFile(outside + QStringLiteral("Far.mac"), macroOf(kScript, 2)));
    trigger(3, 1) = {SimulatorCode::Macro,  2, QStringLiteral("Far.mac"), outside + QStringLiteral("Far.mac"),
                     QStringLiteral("Far"), {}};
    form->show();
    page->ShowPage();
    chooseButton(3, 1);

    const struct {
        const char* typed;
        const char* written;
        QList<bool> answers;
        int questions;
    } cases[] = {
        {"Copy", "Copy.mac", {}, 0},
        {"Named.mac", "Named.mac", {}, 0},  // the extension is not doubled
        {"Copy", "Copy.mac", {true}, 1},    // an existing file is replaced only when the user agrees
    };
    // The cases share state and run in order: the third finds the Copy.mac written by the first,
    // which is why it asks once.
    for (const auto& c : cases) {
        dialogs->asked.clear();
        dialogs->fileAnswers = {macroFile(QLatin1String(c.typed))};
        dialogs->confirmAnswers = c.answers;
        page->bt_LibraryArrowExport->click();
        // The save dialog opens in the library folder.
        EXPECT_EQ(dialogs->asked.value(0).folder, app->macroDir);
        EXPECT_EQ(dialogs->count(QStringLiteral("confirm")), c.questions) << c.typed;
        EXPECT_EQ(ReadBytes(macroFile(QLatin1String(c.written))), ReadBytes(outside + QStringLiteral("Far.mac")))
            << c.typed;
    }
    // The three cases leave only two files, since the third replaced Copy.mac.
    EXPECT_EQ(folderNames(app->macroDir), (QStringList{QStringLiteral("Copy.mac"), QStringLiteral("Named.mac")}));

    addMacro(QStringLiteral("Mine.mac"), QStringLiteral("LeftDown 1 1"), 1);
    const QByteArray mine = ReadBytes(macroFile(QStringLiteral("Mine.mac")));
    dialogs->fileAnswers = {macroFile(QStringLiteral("Mine.mac"))};
    // The user declines replacing a library file of different content.
    dialogs->confirmAnswers = {false};
    page->bt_LibraryArrowExport->click();
    EXPECT_EQ(ReadBytes(macroFile(QStringLiteral("Mine.mac"))), mine) << "no: the library's file stays";
}

// The mouse holds a macro on button 5 of profile 0 and the profile knows
// no file for it: it comes back from the memory dump.
class LibraryDumpTest : public LibraryPageTest {
protected:
    // Works on a copy of the profiles, so the application's own profile set is left untouched. The
    // encoder is given the same script for any macro name. The packed image is then written where
    // the page looks for the dump.
    void writeDumpWithMacro(const QString& script, int mode)
    {
        SdbProfileSet set = app->profileContent.profiles;
        set[0].triggers[4] = {SimulatorCode::Macro,   mode, QStringLiteral("Gone"), QStringLiteral("gone.mac"),
                              QStringLiteral("Gone"), {}};
        TProfileEncode encoder;
        encoder.BuildDeviceImage(set, app->profileNames, [&](const QString&) { return script; });
        const auto image = PackDeviceImage(encoder);
        ASSERT_TRUE(image);
        ASSERT_TRUE(WriteDumpFile(DumpFilePath(), *image));
    }
};

TEST_F(LibraryDumpTest, AMacroWithoutItsFileIsRebuiltFromTheMousesMemory)
{
    writeDumpWithMacro(kScript, 4);
    // MacroPath is empty, so the page has no file to copy and must rebuild the macro from the
    // dump.
    trigger(0, 4) = {SimulatorCode::Macro, 4, QStringLiteral("Gone"), QString(), QStringLiteral("Gone"), {}};
    form->show();
    page->ShowPage();
    chooseButton(0, 4);
    // The answer has no extension, and the macro is saved as Back.mac.
    dialogs->fileAnswers = {macroFile(QStringLiteral("Back"))};
    page->bt_LibraryArrowExport->click();

    ASSERT_EQ(dialogs->count(QStringLiteral("save")), 1);
    const SdbMacro back = readMacro(macroFile(QStringLiteral("Back.mac")));
    EXPECT_EQ(back.RepeatType, 4);
    // The compiled words are compared because the rebuilt text differs in form from the script
    // that went in.
    EXPECT_EQ(CompileMacroTextWords(back.Syntax, 4), CompileMacroTextWords(kScript, 4))
        << "the rebuilt script compiles to the words the mouse holds:\n"
        << back.Syntax.toStdString();
    // The rebuilt text drops the third field of the key lines and the second of LeftDown, and it
    // writes the 1500 delay as DelayS 1.5.
    EXPECT_EQ(back.Syntax,
              QStringLiteral("KeyDown 4 1\r\nDelay 12\r\nKeyUp 4 1\r\nDelay 20\r\nLeftDown 1\r\nDelayS 1.5"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Back.mac")});

    // A button whose file was deleted since comes back the same way.
    trigger(0, 4).MacroPath = macroFile(QStringLiteral("Deleted.mac"));
    dialogs->fileAnswers = {macroFile(QStringLiteral("Again.mac"))};
    page->bt_LibraryArrowExport->click();
    EXPECT_EQ(readMacro(macroFile(QStringLiteral("Again.mac"))).Syntax, back.Syntax);
}

TEST_F(LibraryDumpTest, NoMacroOnTheMouseOrNoDumpIsSaidAndWritesNothing)
{
    writeDumpWithMacro(kScript, 1);
    form->show();
    page->ShowPage();
    // The button at index 2 holds no macro in the dump. The user is told, and no save dialog
    // opens.
    chooseButton(0, 2);  // the middle button: no macro
    dialogs->fileAnswers = {macroFile(QStringLiteral("Nothing"))};
    page->bt_LibraryArrowExport->click();
    EXPECT_EQ(dialogs->count(QStringLiteral("save")), 0);
    EXPECT_EQ(dialogs->count(QStringLiteral("inform")), 1);

    // With no dump file, even the button that holds a macro only gets a notice.
    QFile::remove(DumpFilePath());
    chooseButton(0, 4);
    page->bt_LibraryArrowExport->click();
    EXPECT_EQ(dialogs->count(QStringLiteral("inform")), 2);
    // Neither attempt wrote anything into the library.
    EXPECT_TRUE(folderNames(app->macroDir).isEmpty());
}

TEST_F(LibraryPageTest, DeletingAMacroInUseAsksFirst)
{
    addMacro(QStringLiteral("Used.mac"));
    addMacro(QStringLiteral("Free.mac"));
    // The trigger at profile 1, index 3 must be named in the question as "Profile 1, Button 4".
    trigger(1, 3) = {SimulatorCode::Macro,   3, QStringLiteral("Used.mac"), macroFile(QStringLiteral("Used.mac")),
                     QStringLiteral("Used"), {}};
    form->show();
    page->ShowPage();

    selectFile(QStringLiteral("Free.mac"));
    page->bt_LibraryDelete->click();
    EXPECT_FALSE(QFileInfo::exists(macroFile(QStringLiteral("Free.mac")))) << "an unused file goes without a question";
    EXPECT_EQ(dialogs->count(QStringLiteral("confirm")), 0);

    selectFile(QStringLiteral("Used.mac"));
    // The user declines, so the file in use stays.
    dialogs->confirmAnswers = {false};
    page->bt_LibraryDelete->click();
    ASSERT_EQ(dialogs->count(QStringLiteral("confirm")), 1);
    EXPECT_TRUE(dialogs->texts(QStringLiteral("confirm"))[0].contains(QStringLiteral("Profile 1, Button 4")));
    EXPECT_TRUE(QFileInfo::exists(macroFile(QStringLiteral("Used.mac"))));

    dialogs->confirmAnswers = {true};
    page->bt_LibraryDelete->click();
    EXPECT_FALSE(QFileInfo::exists(macroFile(QStringLiteral("Used.mac"))));
    EXPECT_EQ(listed(), QStringList{QString()}) << "the last file gone leaves one empty row";

    // The question log was not cleared, so the count staying at 2 shows that the empty row brought
    // no new question.
    page->bt_LibraryDelete->click();
    EXPECT_EQ(dialogs->count(QStringLiteral("confirm")), 2) << "the empty row deletes nothing";
}

TEST_F(LibraryPageTest, ImportAndExportCopyAndNeverOverwriteSilently)
{
    const QString outside = sandbox->root() + QStringLiteral("/outside/");
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(CreateMacroFile(outside + QStringLiteral("Away.mac"), macroOf(kScript, 5)));
    ASSERT_TRUE(CreateMacroFile(outside + QStringLiteral("Home.mac"), macroOf(QStringLiteral("LeftDown 1 1"), 1)));
    WriteBytes(outside + QStringLiteral("Broken.mac"), "broken");
    addMacro(QStringLiteral("Home.mac"));
    const QByteArray home = ReadBytes(macroFile(QStringLiteral("Home.mac")));
    const QByteArray away = ReadBytes(outside + QStringLiteral("Away.mac"));
    form->show();
    page->ShowPage();
    using Click = void (TMainImageFormLibrary::*)();
    const struct {
        const char* story;
        Click click;
        QString answer;
        QList<bool> confirmAnswers;
        QStringList library;
        QStringList outsideAfter;
        int notices;
    } cases[] = {
        {"import",
         &TMainImageFormLibrary::bt_LibraryImportClick,
         outside + QStringLiteral("Away.mac"),
         {},
         {"Away.mac", "Home.mac"},
         {"Away.mac", "Broken.mac", "Home.mac"},
         0},
        {"import over a library file, no",
         &TMainImageFormLibrary::bt_LibraryImportClick,
         outside + QStringLiteral("Home.mac"),
         {false},
         {"Away.mac", "Home.mac"},
         {"Away.mac", "Broken.mac", "Home.mac"},
         0},
        {"import a broken file",
         &TMainImageFormLibrary::bt_LibraryImportClick,
         outside + QStringLiteral("Broken.mac"),
         {},
         {"Away.mac", "Home.mac"},
         {"Away.mac", "Broken.mac", "Home.mac"},
         1},
        {"export as typed",
         &TMainImageFormLibrary::bt_LibraryExportClick,
         outside + QStringLiteral("Plain"),
         {},
         {"Away.mac", "Home.mac"},
         {"Away.mac", "Broken.mac", "Home.mac", "Plain"},
         0},
        {"export over an outside file, no",
         &TMainImageFormLibrary::bt_LibraryExportClick,
         outside + QStringLiteral("Away.mac"),
         {false},
         {"Away.mac", "Home.mac"},
         {"Away.mac", "Broken.mac", "Home.mac", "Plain"},
         0},
    };
    // The cases run in order on shared folders: Away.mac, imported in the first case, stays in the
    // library for the rest. Home.mac is selected again each time because the list is rebuilt.
    for (const auto& c : cases) {
        selectFile(QStringLiteral("Home.mac"));
        dialogs->asked.clear();
        dialogs->fileAnswers = {c.answer};
        dialogs->confirmAnswers = c.confirmAnswers;
        (page.get()->*c.click)();
        EXPECT_EQ(folderNames(app->macroDir), c.library) << c.story;
        EXPECT_EQ(folderNames(outside), c.outsideAfter) << c.story;
        EXPECT_EQ(dialogs->count(QStringLiteral("inform")), c.notices) << c.story;
        // The confirm count must equal the number of answers queued, so each case asks exactly as
        // often as it expects.
        EXPECT_EQ(dialogs->count(QStringLiteral("confirm")), c.confirmAnswers.size()) << c.story;
        // Neither the declined import nor the broken import may touch the library's Home.mac.
        EXPECT_EQ(ReadBytes(macroFile(QStringLiteral("Home.mac"))), home) << c.story;
        EXPECT_EQ(ReadBytes(outside + QStringLiteral("Away.mac")), away) << c.story;
        EXPECT_EQ(listed(), c.library) << c.story;
    }
    // Export keeps the typed name without adding an extension and copies the selected library
    // file.
    EXPECT_EQ(ReadBytes(outside + QStringLiteral("Plain")), home);
    EXPECT_EQ(ReadBytes(macroFile(QStringLiteral("Away.mac"))), away);
}

class LibraryPageGermanTest : public LibraryPageTest {
protected:
    // The language is set in the constructor so it is in place before SetUp runs.
    LibraryPageGermanTest() { language = QStringLiteral("German"); }
};

TEST_F(LibraryPageGermanTest, ImportButtonMovesLeftForLongerCaptionsAndTextsAreTranslated)
{
    page->ShowPage();
    // The import button sits at x = 189, 20 pixels left of its place in English.
    EXPECT_EQ(page->bt_LibraryImport->pos(), QPoint(189, 479));
    EXPECT_EQ(page->lb_SelectProfileFile->text(), app->Translate(QStringLiteral("Select Profile")));
    // The translated label must differ from the English one.
    EXPECT_NE(page->lb_SelectProfileFile->text(), QStringLiteral("Select Profile"));
}

}  // namespace
