// The Profiles, Library and Support pages of the program with the simulated
// mouse: profiles exported and imported through files and written to the
// mouse, the profile files' folder, macros put on a button and taken back
// from the mouse's memory, the support page and the version dialog, and
// screenshots of the three pages in English and Korean.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "KeyboardFocus.h"
#include "KorvoFixture.h"
#include "Wait.h"
#include "app/ProductInfo.h"
#include "macro/Db_profilemacrocontent.h"
#include "profile/Db_profilecontent.h"
#include "profile/MacroCompiler.h"

namespace e2e {
namespace {

// The order must match the six offsets in place::Tab, since the values index into it and name tabs
// in messages.
enum Tab { kButtonsTab, kAdvancedTab, kMacroTab, kProfilesTab, kLibraryTab, kSupportTab };

// These titles are what the waits look windows up by, so they must match the program's titles
// exactly.
const QString kSaveDialog = QStringLiteral("Korvo Software - Save");
const QString kOpenDialog = QStringLiteral("Korvo Software - Open");
const QString kConfirm = QStringLiteral("Korvo Software - Confirm");
// Row(kProfileFiles, 2) gives (44 + 40, 210 + 44 + 11) = (84, 265): 40 pixels in from the list's
// edge, at the middle of the third row.
constexpr int kRowHeight = 22;

// Places on the pages (client coordinates).
namespace page {
const QPoint kProfileFiles(44, 210);
const QPoint kProfileNames(357, 210);
// Each point is a control's corner plus an offset into it, the same offsets recurring for controls
// of one kind, so a click lands inside the control.
const QPoint kProfileImport(316 + 17, 293 + 14);
const QPoint kProfileExport(316 + 17, 336 + 14);
const QPoint kProfileNew(203 + 39, 473 + 14);
const QPoint kProfileLoad(306 + 39, 473 + 14);
const QPoint kProfileDelete(408 + 39, 473 + 14);
const QPoint kProfileSave(511 + 39, 473 + 14);
const QPoint kMacroFiles(38, 215);
const QPoint kProfileCombo(475 + 100, 261 + 10);
const QPoint kButtonCombo(475 + 100, 291 + 10);
const QPoint kLibraryToMouse(395 + 17, 253 + 14);
const QPoint kLibraryFromMouse(395 + 17, 376 + 14);
const QPoint kLibraryDelete(39 + 39, 479 + 14);
const QPoint kSupport(237 + 75, 459 + 14);
const QPoint kVersion(407 + 75, 459 + 14);
QPoint Row(QPoint grid, int row)
{
    return grid + QPoint(40, row * kRowHeight + kRowHeight / 2);
}
}  // namespace page

SdbProfileSet ReadSet(const QString& path)
{
    SdbProfileSet set{};
    // A read failure is reported but does not stop the test. The set returned may then be partly
    // or wholly left at its zeroed start.
    EXPECT_TRUE(ReadTriggers(path, set) && ReadAdvanced(path, set)) << path.toStdString();
    return set;
}

// A profile without the four settings that are the desktop's, not the
// profile's: the Advanced page writes the same values into all four.
SdbProfile OwnSettings(SdbProfile profile)
{
    // The profile is taken by value, so zeroing these four fields leaves the caller's copy alone.
    // == then compares only what the profile itself carries.
    profile.OSSensitibity = profile.OSDoubleCliclSpeed = 0;
    profile.LockOSSettings = profile.AngleSanpping = false;
    return profile;
}

bool WriteSet(const QString& path, const SdbProfileSet& set)
{
    // The advanced part is not written if the triggers fail, and the result is false.
    return WriteTriggers(path, set) && WriteAdvanced(path, set);
}

// A profile file from the shipped one, its profile `p` changed.
bool WriteProfileFile(const QString& path, int p, const SdbTriggerContent& button1, int color)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QFile::copy does not overwrite an existing file, so any earlier file is removed first. The
    // owner read/write permissions let the copy be written whatever the shipped file's permissions
    // are.
    QFile::remove(path);
    if (!QFile::copy(DefaultProfileFile(), path) || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner))
        return false;
    SdbProfileSet set = ReadSet(path);
    // Only button 1 and the colour of profile `p` change. The other profiles stay as shipped, so
    // two files made this way differ only there.
    set[p].triggers[0] = button1;
    set[p].Color = color;
    return WriteSet(path, set);
}

class KorvoFilePagesTest : public KorvoTest {
protected:
    void SetUp() override
    {
        KorvoTest::SetUp();
        urlLog_ = sandbox.path(QStringLiteral("opened-urls.txt"));
        // The program logs opened URLs to this file, which the support test reads. TearDown unsets
        // the variable so later tests do not inherit it.
        qputenv("KORVO_URL_OPENER_LOG", urlLog_.toUtf8());
    }
    void TearDown() override
    {
        qunsetenv("KORVO_URL_OPENER_LOG");
        KorvoTest::TearDown();
    }

    QString profileFolder() const { return sandbox.dataFolder() + QStringLiteral("Profile/"); }
    QString macroFolder() const { return sandbox.dataFolder() + QStringLiteral("Macro/"); }

    // Clicks the tab and waits until its page is drawn: the page area has
    // changed and holds still.
    ::testing::AssertionResult openTab(int tab)
    {
        // The page area is given in client coordinates and moved by the window's top-left to
        // screen coordinates.
        const QRect pageArea = QRect(7, 144, 780, 377).translated(main.geometry.topLeft());
        const QImage before = x.grab(pageArea);
        if (auto clicked = clickIn(title::kMain, place::Tab(tab)); !clicked)
            return clicked;
        if (auto checked = waitForCheckedTab(tab); !checked)
            return checked;
        QImage last;
        // The page counts as drawn when two grabs in a row match and differ from the image before
        // the click. It follows that opening the tab that is already shown would time out.
        return WaitUntil(QStringLiteral("page %1 to be drawn").arg(tab), 10000, [&] {
            const QImage now = x.grab(pageArea);
            const bool settled = now != before && now == last;
            last = now;
            return settled;
        });
    }

    // The row of `name` in a page's file list, which lists the folder in the
    // order the file system gives, without the two default files.
    static int RowOf(const QString& folder, const QString& extension, const QString& name)
    {
        // The listing is unsorted to follow the program's own order, and it keeps hidden and
        // system entries for the same reason. The extension must be given in lower case, since
        // only the entry is lowered. A missing name is reported and row 0 returned, so the click
        // still goes somewhere.
        int row = 0;
        for (const QString& entry : QDir(folder).entryList(
                 QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted)) {
            if (!entry.toLower().endsWith(extension) || entry == QLatin1String("DefaultMacro.mac")
                || entry == QLatin1String("DefaultScript.pof"))
                continue;
            if (entry == name)
                return row;
            ++row;
        }
        ADD_FAILURE() << name.toStdString() << " is not in " << folder.toStdString();
        return 0;
    }
    ::testing::AssertionResult clickProfileFile(const QString& name)
    {
        // The row is worked out from the folder as it is now, so it must be called after any
        // change to the folder has landed.
        return clickIn(title::kMain,
                       page::Row(page::kProfileFiles, RowOf(profileFolder(), QStringLiteral(".pof"), name)));
    }

    // Answers the file dialog with this title by typing the path, once the
    // dialog has the keyboard. Return may first close the file name
    // completer's list: it is pressed until the dialog goes.
    ::testing::AssertionResult answerFileDialog(const QString& dialogTitle, const QString& path)
    {
        XWindow dialog;
        if (auto shown = x.waitForWindow(dialogTitle, 15000, &dialog); !shown)
            return shown;
        // Typing before the dialog has the keyboard would send the path elsewhere.
        if (auto focused = WaitUntil(QStringLiteral("the file dialog to have the keyboard"), 10000,
                                     [&] { return KeyboardFocusIn(x.display(), dialog.id); });
            !focused)
            return focused;
        if (auto typed = x.type(path); !typed)
            return typed;
        // Each poll presses Return, then waits up to 1.5 seconds for the dialog to go. The first
        // press can be taken by the completer list, so it is pressed again until the dialog closes
        // or 15 seconds pass.
        return WaitUntil(QStringLiteral("the file dialog to take %1").arg(path), 15000, [&] {
            x.key(QStringLiteral("Return"));
            return bool(x.waitForWindowGone(dialogTitle, 1500));
        });
    }
    ::testing::AssertionResult answerQuestion(bool yes)
    {
        if (auto shown = x.waitForWindow(kConfirm, 10000); !shown)
            return shown;
        // The confirm box is answered from the keyboard with y or n, then must close.
        if (auto pressed = x.key(yes ? QStringLiteral("y") : QStringLiteral("n")); !pressed)
            return pressed;
        return x.waitForWindowGone(kConfirm, 10000);
    }
    // The programming dialog comes and goes: the mouse has been written.
    ::testing::AssertionResult waitForWrite()
    {
        // The dialog must first appear: waiting only for it to be gone would pass before any write
        // had started.
        if (auto shown = x.waitForWindow(title::kProgramming, 15000); !shown)
            return shown;
        return x.waitForWindowGone(title::kProgramming, kWriteMs);
    }
    // The simulated mouse holds the working profile set, encoded.
    ::testing::AssertionResult mouseHoldsWorkingSet()
    {
        // The device's memory is saved and compared byte for byte with korvoctl's encoding of the
        // working set and the names in the profile index. Both the size and the content must
        // match.
        const QString written = sandbox.path(QStringLiteral("written.bin"));
        const QString expected = sandbox.path(QStringLiteral("expected.bin"));
        if (auto saved = devsim->saveImage(written); !saved)
            return saved;
        if (auto encoded = encodeWorkingProfile(expected); !encoded)
            return encoded;
        if (ReadFileBytes(written).size() != 73728 || ReadFileBytes(written) != ReadFileBytes(expected))
            return ::testing::AssertionFailure() << "the mouse's image differs from korvoctl encode of the working set";
        return ::testing::AssertionSuccess();
    }
    // Files are sorted by name, which is the order the tables' expected lists are written in.
    QStringList folderNames(const QString& folder) const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    ::testing::AssertionResult waitForFile(const QString& path)
    {
        return WaitUntil(QStringLiteral("%1 to exist").arg(path), 10000, [&] { return QFileInfo::exists(path); });
    }

    QString urlLog_;
};

TEST_F(KorvoFilePagesTest, ProfileExportedChangedAndImportedIntoAnotherProfileIsWrittenToTheMouse)
{
    ASSERT_TRUE(seedWorkingProfile());
    // Owner read/write lets WriteProfileFile below remove and rewrite the seeded file.
    ASSERT_TRUE(QFile::setPermissions(sandbox.workingProfile(), QFile::ReadOwner | QFile::WriteOwner));
    // Profile 1 is a profile of its own; Lefty.pof carries another.
    ASSERT_TRUE(WriteProfileFile(sandbox.workingProfile(), 1, {9, 8, {}, {}, QStringLiteral("Volume up"), {}}, 4));
    ASSERT_TRUE(WriteProfileFile(profileFolder() + QStringLiteral("Lefty.pof"), 0,
                                 {3, 1, {}, {}, QStringLiteral("Right click"), {}}, 2));
    // Both are read before the program starts, as references that later program writes cannot
    // change.
    const SdbProfile oldProfile1 = ReadSet(sandbox.workingProfile())[1];
    const SdbProfile lefty = ReadSet(profileFolder() + QStringLiteral("Lefty.pof"))[0];
    ASSERT_TRUE(startWithMouse());
    ASSERT_TRUE(openTab(kProfilesTab));

    // Export profile 1 into Saved1.pof.
    ASSERT_TRUE(clickIn(title::kMain, page::Row(page::kProfileNames, 1)));
    ASSERT_TRUE(clickIn(title::kMain, page::kProfileExport));
    ASSERT_TRUE(answerFileDialog(kSaveDialog, profileFolder() + QStringLiteral("Saved1")));
    // The new file is the working set first, then takes the profile.
    EXPECT_TRUE(WaitUntil(QStringLiteral("Saved1.pof to hold profile 1"), 10000, [&] {
        SdbProfileSet saved{};
        const QString path = profileFolder() + QStringLiteral("Saved1.pof");
        return QFileInfo::exists(path) && ReadTriggers(path, saved) && ReadAdvanced(path, saved)
               && OwnSettings(saved[0]) == OwnSettings(oldProfile1);
    }));

    // Change profile 1: Lefty's profile goes into it, and to the mouse.
    ASSERT_TRUE(clickProfileFile(QStringLiteral("Lefty.pof")));
    ASSERT_TRUE(clickIn(title::kMain, page::kProfileImport));
    ASSERT_TRUE(waitForWrite());
    EXPECT_EQ(OwnSettings(ReadSet(sandbox.workingProfile())[1]), OwnSettings(lefty));

    // Saved1.pof back into profile 3.
    ASSERT_TRUE(clickProfileFile(QStringLiteral("Saved1.pof")));
    ASSERT_TRUE(clickIn(title::kMain, page::Row(page::kProfileNames, 3)));
    ASSERT_TRUE(clickIn(title::kMain, page::kProfileImport));
    ASSERT_TRUE(waitForWrite());

    const SdbProfileSet working = ReadSet(sandbox.workingProfile());
    EXPECT_EQ(OwnSettings(working[3]), OwnSettings(oldProfile1)) << "profile 3 is the old profile 1";
    EXPECT_EQ(OwnSettings(working[1]), OwnSettings(lefty));
    // Each imported profile takes the base name of its file. Profile 2 was never touched and keeps
    // its default name.
    EXPECT_EQ(profileName(3).value_or(QString()), QStringLiteral("Saved1"));
    EXPECT_EQ(profileName(1).value_or(QString()), QStringLiteral("Lefty"));
    EXPECT_EQ(profileName(2).value_or(QString()), QStringLiteral("Profile 2"));
    // The mouse is checked last, after both imports, so it must hold the final set.
    EXPECT_TRUE(mouseHoldsWorkingSet());
    EXPECT_FALSE(x.findViewable(title::kMessageBox)) << "no failure message";
}

TEST_F(KorvoFilePagesTest, NewLoadSaveAndDeleteChangeTheFolderAsTheTableSays)
{
    ASSERT_TRUE(seedWorkingProfile());
    const QString outside = sandbox.path(QStringLiteral("outside/"));
    ASSERT_TRUE(WriteProfileFile(outside + QStringLiteral("Away.pof"), 0,
                                 {3, 1, {}, {}, QStringLiteral("Right click"), {}}, 3));
    const QByteArray away = ReadFileBytes(outside + QStringLiteral("Away.pof"));
    ASSERT_TRUE(startWithMouse());
    ASSERT_TRUE(openTab(kProfilesTab));

    // The cases run in order, and each starts from the folders the one before left. select and
    // dialog are skipped when null or empty, and question -1 means no confirm box is expected.
    const struct {
        const char* story;
        QPoint button;
        const char* select;  // the library file to select first, if any
        QString dialog;      // the file dialog to answer, if any
        QString answer;
        int question;  // -1 none, 0 no, 1 yes
        QStringList library;
        QStringList outsideAfter;
    } cases[] = {
        {"new",
         page::kProfileNew,
         nullptr,
         kSaveDialog,
         profileFolder() + QStringLiteral("Fresh"),
         -1,
         {"DefaultScript.pof", "Fresh.pof"},
         {"Away.pof"}},
        {"load a file from outside",
         page::kProfileLoad,
         nullptr,
         kOpenDialog,
         outside + QStringLiteral("Away.pof"),
         -1,
         {"Away.pof", "DefaultScript.pof", "Fresh.pof"},
         {"Away.pof"}},
        {"save a library file out",
         page::kProfileSave,
         "Fresh.pof",
         kSaveDialog,
         outside + QStringLiteral("Copy"),
         -1,
         {"Away.pof", "DefaultScript.pof", "Fresh.pof"},
         {"Away.pof", "Copy.pof"}},
        {"new over an existing name, no",
         page::kProfileNew,
         nullptr,
         kSaveDialog,
         profileFolder() + QStringLiteral("Away"),
         0,
         {"Away.pof", "DefaultScript.pof", "Fresh.pof"},
         {"Away.pof", "Copy.pof"}},
        {"delete",
         page::kProfileDelete,
         "Fresh.pof",
         QString(),
         QString(),
         -1,
         {"Away.pof", "DefaultScript.pof"},
         {"Away.pof", "Copy.pof"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.story);
        if (c.select) {
            ASSERT_TRUE(clickProfileFile(QLatin1String(c.select)));
        }
        ASSERT_TRUE(clickIn(title::kMain, c.button));
        if (!c.dialog.isEmpty()) {
            ASSERT_TRUE(answerFileDialog(c.dialog, c.answer));
        }
        if (c.question >= 0) {
            ASSERT_TRUE(answerQuestion(c.question == 1));
        }
        // The same text serves as the compared value and as the description printed when the wait
        // fails.
        const auto folders = [&] {
            return folderNames(profileFolder()).join(QStringLiteral(", ")) + QStringLiteral(" | ")
                   + folderNames(outside).join(QStringLiteral(", "));
        };
        const QString wanted =
            c.library.join(QStringLiteral(", ")) + QStringLiteral(" | ") + c.outsideAfter.join(QStringLiteral(", "));
        EXPECT_TRUE(WaitUntil(
            QStringLiteral("the folders to hold %1").arg(wanted), 10000, [&] { return folders() == wanted; }, folders));
    }
    // Loading copies the outside file into the library and leaves the original in place. Both
    // copies must be byte-equal to the file as written.
    EXPECT_EQ(ReadFileBytes(outside + QStringLiteral("Away.pof")), away) << "a loaded file stays where it was";
    EXPECT_EQ(ReadFileBytes(profileFolder() + QStringLiteral("Away.pof")), away) << "copied in unchanged";
    // Only the first two bytes of the saved copy are checked.
    EXPECT_EQ(ReadFileBytes(outside + QStringLiteral("Copy.pof")).left(2), QByteArray("\xFF\xFE"));
    // None of the five cases may touch the working set, and the program must still be running
    // afterwards.
    EXPECT_TRUE(ReadFileBytes(sandbox.workingProfile()) == ReadFileBytes(DefaultProfileFile()))
        << "the working set is untouched";
    EXPECT_EQ(korvo->running(), true);
}

TEST_F(KorvoFilePagesTest, LibraryMacroPutOnButtonFiveAndTakenBackFromTheMousesMemory)
{
    ASSERT_TRUE(seedWorkingProfile());
    const QString script = QStringLiteral(
        "KeyDown 224 1 1\r\nDelay 10\r\nKeyDown 6 1 1\r\nDelay 15\r\nKeyUp 6 1 1\r\nDelay 20\r\nKeyUp 224 1 1\r\n"
        "Delay 1500\r\nLeftDown 1 1\r\nDelay 30\r\nLeftUp 1 1\r\nDelay 40");
    ASSERT_TRUE(QDir().mkpath(macroFolder()));
    SdbMacro combo;
    combo.Syntax = script;
    combo.RepeatType = 1;
    ASSERT_TRUE(CreateMacroFile(macroFolder() + QStringLiteral("Combo.mac"), combo));
    ASSERT_TRUE(startWithMouse());
    ASSERT_TRUE(openTab(kLibraryTab));

    // Profile 0, button 5, from the library to the mouse.
    ASSERT_TRUE(clickIn(title::kMain, page::Row(page::kMacroFiles, 0)));
    ASSERT_TRUE(clickIn(title::kMain, page::kProfileCombo));
    // Items in the drop-down are 20 pixels high below the combo's top. Index 0 is profile 0, and
    // in the button list index 4 is button 5: 311 + 80 + 10 = 401.
    ASSERT_TRUE(clickIn(title::kMain, QPoint(475 + 30, 281 + 0 * 20 + 10)));
    ASSERT_TRUE(clickIn(title::kMain, page::kButtonCombo));
    ASSERT_TRUE(clickIn(title::kMain, QPoint(475 + 30, 311 + 4 * 20 + 10)));
    ASSERT_TRUE(clickIn(title::kMain, page::kLibraryToMouse));
    ASSERT_TRUE(waitForWrite());
    // Button 5 is triggers[4]. The trigger must name the library file and carry the expected
    // Simulator value.
    const SdbTriggerContent button5 = ReadSet(sandbox.workingProfile())[0].triggers[4];
    EXPECT_EQ(button5.Simulator, 7);
    EXPECT_EQ(button5.MacroName, QStringLiteral("Combo.mac"));
    EXPECT_TRUE(mouseHoldsWorkingSet());

    // The library file goes (the button still uses it: asked first), and the
    // macro comes back from the mouse's memory.
    ASSERT_TRUE(clickIn(title::kMain, page::Row(page::kMacroFiles, 0)));
    // The button still uses the macro, so deleting asks first. Yes lets the file go.
    ASSERT_TRUE(clickIn(title::kMain, page::kLibraryDelete));
    ASSERT_TRUE(answerQuestion(true));
    ASSERT_TRUE(WaitUntil(QStringLiteral("Combo.mac to be deleted"), 10000,
                          [&] { return !QFileInfo::exists(macroFolder() + QStringLiteral("Combo.mac")); }));
    // Taking the macro back opens a save dialog, and the extension .mac is added to the typed
    // name.
    ASSERT_TRUE(clickIn(title::kMain, page::kLibraryFromMouse));
    ASSERT_TRUE(answerFileDialog(kSaveDialog, macroFolder() + QStringLiteral("Back")));
    ASSERT_TRUE(waitForFile(macroFolder() + QStringLiteral("Back.mac")));

    TdbProfileMacroContent back;
    // The file can appear before it is fully written, so loading is retried until the text is
    // non-empty.
    ASSERT_TRUE(WaitUntil(QStringLiteral("Back.mac to be readable"), 10000, [&] {
        return back.LoadMacro(macroFolder() + QStringLiteral("Back.mac")) && !back.macro.Syntax.isEmpty();
    }));
    EXPECT_EQ(back.macro.RepeatType, 1);
    // The decoder writes one line per word, merging a key's modifier words
    // and the delays as documented: the same words reach the mouse.
    EXPECT_EQ(CompileMacroTextWords(back.macro.Syntax, 1), CompileMacroTextWords(script, 1))
        << back.macro.Syntax.toStdString();
}

TEST_F(KorvoFilePagesTest, SupportOpensTheSupportPageAndTheVersionDialogShowsTheFirmware)
{
    ASSERT_TRUE(startWithMouse(
        {QStringLiteral("--latency-us"), QStringLiteral("0"), QStringLiteral("--firmware"), QStringLiteral("0x0203")}));
    ASSERT_TRUE(openTab(kSupportTab));
    ASSERT_TRUE(clickIn(title::kMain, page::kSupport));
    EXPECT_TRUE(WaitUntil(QStringLiteral("the support page to be asked for"), 10000, [&] {
        // The log must hold exactly the support address and one newline, so the page was asked for
        // once.
        QFile log(urlLog_);
        return log.open(QIODevice::ReadOnly)
               && QString::fromUtf8(log.readAll()) == SupportAddress() + QLatin1Char('\n');
    }));

    ASSERT_TRUE(clickIn(title::kMain, page::kVersion));
    const QString versionTitle = QStringLiteral("Korvo Software - Version %1, firmware 0.2.0").arg(ProgramVersion());
    XWindow dialog;
    ASSERT_TRUE(x.waitForWindow(versionTitle, 10000, &dialog));
    // The dialog has a fixed size and is centred on the main window.
    EXPECT_EQ(dialog.geometry.size(), QSize(409, 207));
    EXPECT_EQ(dialog.geometry.center(), main.geometry.center());
    EXPECT_TRUE(x.saveScreenshot(screenshotPath(QStringLiteral("version-dialog-English")),
                                 main.geometry.adjusted(-20, -20, 20, 20)));
    // The point is in the dialog's client coordinates; clicking there must close it.
    ASSERT_TRUE(clickIn(versionTitle, QPoint(168 + 39, 165 + 14)));
    EXPECT_TRUE(x.waitForWindowGone(versionTitle, 10000));
}

// Parameterised by language name, which is passed to sandbox.setLanguage and used in screenshot
// names.
class KorvoFilePagesScreenshotTest : public KorvoFilePagesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(KorvoFilePagesScreenshotTest, ProfilesLibraryAndSupportPages)
{
    const QString language = QLatin1String(GetParam());
    ASSERT_TRUE(sandbox.setLanguage(language));
    ASSERT_TRUE(QDir().mkpath(macroFolder()));
    ASSERT_TRUE(CreateMacroFile(macroFolder() + QStringLiteral("Combo.mac"), SdbMacro{}));
    ASSERT_TRUE(startWithMouse());
    // The file is written after start, so the page lists it only if it reads the folder when the
    // tab opens.
    ASSERT_TRUE(WriteProfileFile(profileFolder() + QStringLiteral("Sniper.pof"), 0,
                                 {2, 1, {}, {}, QStringLiteral("x"), {}}, 1));
    const struct {
        int tab;
        const char* name;
    } pages[] = {{kProfilesTab, "profiles"}, {kLibraryTab, "library"}, {kSupportTab, "support"}};
    for (const auto& p : pages) {
        ASSERT_TRUE(openTab(p.tab));
        // The pointer is moved to the screen's corner, away from the window, so no control is
        // drawn hovered in the shot.
        x.movePointer(QPoint(1023, 767));
        const QString path = screenshotPath(QStringLiteral("%1-page-%2").arg(QLatin1String(p.name), language));
        ASSERT_TRUE(x.saveScreenshot(path, main.geometry.adjusted(-20, -20, 20, 20))) << path.toStdString();
    }
}

// The instances are named by the language, so each screenshot run reads as English or Korean.
INSTANTIATE_TEST_SUITE_P(Languages, KorvoFilePagesScreenshotTest, ::testing::Values("English", "Korean"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace e2e
