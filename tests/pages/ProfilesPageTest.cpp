// The Profiles page: the profile-file library and single profiles moved
// between it and the four on-board profiles.
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "PageFixture.h"
#include "app/MainMessages.h"
#include "pages/Main_imageform_profiles.h"
#include "pages/PageControls.h"
#include "settings/Getinifile.h"
#include "settings/Resources.h"

namespace {

// Reads both halves of a profile file, the triggers and the advanced settings, into one
// value-initialised set. A failed read is reported with the path, and the set is returned as far
// as it was filled.
SdbProfileSet readSet(const QString& path)
{
    SdbProfileSet set{};
    EXPECT_TRUE(ReadTriggers(path, set)) << path.toStdString();
    EXPECT_TRUE(ReadAdvanced(path, set)) << path.toStdString();
    return set;
}

// A profile file from the shipped template, with `change` applied to it.
void writeProfileFile(const QString& path, const std::function<void(SdbProfileSet&)>& change = {})
{
    // Starts from the shipped English template, reads it back, applies change and writes both
    // halves again, so every test file is a complete profile file. An ASSERT here ends only this
    // helper.
    ASSERT_TRUE(WriteResourceToFile(QStringLiteral("DefaultScript_English"), path));
    SdbProfileSet set = readSet(path);
    if (change)
        change(set);
    ASSERT_TRUE(WriteTriggers(path, set));
    ASSERT_TRUE(WriteAdvanced(path, set));
}

// Alters on-board profile 0 in three places (a trigger, PollingRate and AxisX), so a file made
// with it can be told from the template after an import or copy.
void rightClickOnButton1(SdbProfileSet& set)
{
    set[0].triggers[0] = {3, 1, {}, {}, QStringLiteral("Right click"), {}};
    set[0].PollingRate = 4;
    set[0].AxisX = {400, 500, 600, 700};
}

class ProfilesPageTest : public PageTest {
protected:
    // The base SetUp runs first because the page is built on form. TearDown destroys the page
    // before the base removes form and sandbox.
    void SetUp() override
    {
        PageTest::SetUp();
        page = std::make_unique<TMainImageFormProfiles>(form.get());
    }
    void TearDown() override
    {
        page.reset();
        PageTest::TearDown();
    }

    // Joined by plain concatenation, so app->profileDir is taken to end with a separator.
    QString profileFile(const QString& name) const { return app->profileDir + name; }
    // In the default setup this is DefaultScript.pof in the library folder, which the page does
    // not list.
    QString workingFile() const { return app->profileContent.profilesFile; }
    void show() { page->ShowPage(); }
    QStringList listed() const
    {
        QStringList rows;
        for (int r = 0; r < page->advsg_ProfileFileList->rowCount(); ++r)
            rows << page->advsg_ProfileFileList->item(r, 0)->text();
        return rows;
    }
    // Requires exactly one row with this text. setCurrentItem only changes the selection, which
    // the page reads when a button is clicked.
    void selectFile(const QString& name)
    {
        const auto items = page->advsg_ProfileFileList->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        page->advsg_ProfileFileList->setCurrentItem(items.first());
    }
    // Row k of the right-hand grid is on-board profile k.
    void selectTarget(int profile) { page->advsg_ProfileList->setCurrentCell(profile, 0); }
    // Reads ProfileName<k> from the index for app->language; "(missing)" shows the key is absent.
    QString indexName(int k) const
    {
        return ReadIndexValue(app->language, QStringLiteral("ProfileName%1").arg(k), QStringLiteral("(missing)"));
    }
    // Posted messages reach form only when delivered, so they are flushed before counting.
    // form->messages keeps growing until a test clears it.
    int appliesPosted()
    {
        flushMessages();
        return int(form->messages.count(UM_ApplyProfilesPage));
    }

    std::unique_ptr<TMainImageFormProfiles> page;
};

TEST_F(ProfilesPageTest, PageShowsTheNamesAndTheFolderFiles)
{
    writeProfileFile(profileFile(QStringLiteral("Sniper.pof")));
    // built() is false until the first ShowPage creates the controls checked below.
    EXPECT_FALSE(page->built());
    show();
    struct Place {
        const char* name;
        QPoint at;
    };
    for (const Place& p :
         {Place{"im_ProfileBox", {37, 187}}, Place{"im_NameBox", {350, 187}}, Place{"bt_ProfileImport", {316, 293}},
          Place{"bt_ProfileExport", {316, 336}}, Place{"bt_ProfileNew", {203, 473}},
          Place{"bt_ProfileLoad", {306, 473}}, Place{"bt_ProfileDelete", {408, 473}},
          Place{"bt_ProfileSave", {511, 473}}, Place{"advsg_ProfileFileList", {44, 210}},
          Place{"advsg_ProfileList", {357, 210}}, Place{"advssb_ProfileList", {738, 210}}}) {
        auto* control = form->findChild<QWidget*>(QLatin1String(p.name));
        ASSERT_TRUE(control) << p.name;
        EXPECT_EQ(control->pos(), p.at) << p.name;
        EXPECT_TRUE(control->isVisibleTo(form.get())) << p.name;
    }
    EXPECT_EQ(page->advsg_ProfileFileList->size(), QSize(267, 237)) << "one pixel less than the layout text";
    EXPECT_EQ(page->bt_ProfileImport->toolTip(), QStringLiteral("Export"));
    EXPECT_EQ(page->bt_ProfileImport->size(), QSize(34, 29)) << "sized by its skin";
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Sniper.pof")}) << "the working set's file is not listed";
    ASSERT_EQ(page->advsg_ProfileList->rowCount(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(page->advsg_ProfileList->item(k, 0)->text(), QStringLiteral("Profile %1").arg(k));

    QFile::remove(profileFile(QStringLiteral("Sniper.pof")));
    show();
    EXPECT_EQ(listed(), QStringList{QString()}) << "an empty folder leaves one empty row";
    // The checks use isVisibleTo because form itself is never shown; hiding the page hides its
    // controls.
    page->SetPageVisible(false);
    EXPECT_FALSE(page->advsg_ProfileList->isVisibleTo(form.get()));
    EXPECT_FALSE(page->bt_ProfileSave->isVisibleTo(form.get()));
}

TEST_F(ProfilesPageTest, ImportPutsTheFileProfileIntoTheChosenProfileOnly)
{
    writeProfileFile(profileFile(QStringLiteral("Lefty.pof")), rightClickOnButton1);
    // The whole set is copied first, so the three untouched profiles can be compared field for
    // field.
    const SdbProfileSet before = app->profileContent.profiles;
    show();
    selectFile(QStringLiteral("Lefty.pof"));
    selectTarget(2);
    page->bt_ProfileImport->click();

    const SdbProfileSet& after = app->profileContent.profiles;
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(after[3], before[3]);
    EXPECT_EQ(after[2].triggers[0].Simulator, 3);
    EXPECT_EQ(after[2].triggers[0].Text, QStringLiteral("Right click"));
    EXPECT_EQ(after[2].PollingRate, 4);
    EXPECT_EQ(after[2].AxisX[0], 400);
    EXPECT_EQ(after[2].EnableDPI, 0) << "the file's profile 0 comes with its own DPI level";
    EXPECT_EQ(readSet(workingFile()), after) << "the working set is saved";

    // The target takes the file's base name (Lefty from Lefty.pof) in the grid, in
    // app->profileNames and in the index. Profile 1's index name is untouched.
    EXPECT_EQ(page->advsg_ProfileList->item(2, 0)->text(), QStringLiteral("Lefty"));
    EXPECT_EQ(app->profileNames[2], QStringLiteral("Lefty"));
    EXPECT_EQ(indexName(2), QStringLiteral("Lefty"));
    EXPECT_EQ(indexName(1), QStringLiteral("Profile 1"));
    EXPECT_EQ(appliesPosted(), 1) << "the mouse is programmed";
    EXPECT_FALSE(form->messages.contains(UM_ProfileChanged)) << "profile 2 is not the current one";

    // Into the current profile: the pages holding it reload first.
    selectTarget(0);
    // Cleared so that only this import's messages are compared. For profile 0, UM_ProfileChanged
    // comes before UM_ApplyProfilesPage, and neither import asks a question or shows a notice.
    form->messages.clear();
    page->bt_ProfileImport->click();
    flushMessages();
    EXPECT_EQ(form->messages, (QList<int>{UM_ProfileChanged, UM_ApplyProfilesPage}));
    EXPECT_EQ(dialogs->asked.size(), 0);
}

TEST_F(ProfilesPageTest, ImportWithNothingSelectedDoesNothing)
{
    show();
    ASSERT_EQ(listed(), QStringList{QString()});
    // The working file's bytes are kept to show that nothing is written when no file row holds a
    // name.
    const QByteArray working = ReadBytes(workingFile());
    page->bt_ProfileImport->click();
    EXPECT_EQ(appliesPosted(), 0);
    EXPECT_EQ(ReadBytes(workingFile()), working);
    EXPECT_TRUE(dialogs->asked.isEmpty());
}

TEST_F(ProfilesPageTest, ImportOfADamagedOrForeignFileSaysSoAndChangesNothing)
{
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"NotXml.pof", QByteArray("\xFF\xFEn\0o\0t\0 \0x\0m\0l\0", 16)},
        {"Foreign.pof", QByteArray("<?xml version=\"1.0\"?><Root><Other/></Root>")},
        {"BadNumber.pof", QByteArray()},  // a profile file with a letter for a number, made below
        {"Empty.pof", QByteArray("")},
    };
    show();
    for (const auto& c : cases) {
        const QString path = profileFile(QLatin1String(c.name));
        // BadNumber.pof is made by editing a valid file's text. This depends on the template
        // holding <PollingRate>9</PollingRate>; without it the replace changes nothing.
        if (QLatin1String(c.name) == QLatin1String("BadNumber.pof")) {
            writeProfileFile(path);
            QString text = ReadUtf16(path);
            text.replace(QStringLiteral("<PollingRate>9</PollingRate>"),
                         QStringLiteral("<PollingRate>x9</PollingRate>"));
            WriteUtf16(path, text);
        } else {
            WriteBytes(path, c.content);
        }
        // Memory, the working file and the index are snapshotted for each case. Then show()
        // rereads the folder so the new file can be selected.
        const SdbProfileSet profiles = app->profileContent.profiles;
        const SdbProfileSet transfer = app->profileContent.transferProfiles;
        const QByteArray working = ReadBytes(workingFile());
        const QByteArray index = ReadBytes(ProfileIndexPath());
        show();
        selectFile(QLatin1String(c.name));
        selectTarget(1);
        dialogs->asked.clear();
        page->bt_ProfileImport->click();

        // A failed import gives exactly one notice naming the file, and none of the snapshotted
        // state may change, including profile 1's name.
        EXPECT_EQ(dialogs->count(QStringLiteral("inform")), 1) << c.name;
        EXPECT_TRUE(dialogs->texts(QStringLiteral("inform")).value(0).contains(QLatin1String(c.name))) << c.name;
        EXPECT_EQ(app->profileContent.profiles, profiles) << c.name;
        EXPECT_EQ(app->profileContent.transferProfiles, transfer) << c.name;
        EXPECT_EQ(ReadBytes(workingFile()), working) << c.name;
        EXPECT_EQ(ReadBytes(ProfileIndexPath()), index) << c.name;
        EXPECT_EQ(app->profileNames[1], QStringLiteral("Profile 1")) << c.name;
        EXPECT_EQ(appliesPosted(), 0) << c.name;
        // Removed so the next case adds only its own file to the folder.
        QFile::remove(path);
    }
}

TEST_F(ProfilesPageTest, ExportWritesTheChosenProfileAsProfileZeroOfANewFile)
{
    // Profile 1 is altered and saved first, so the working file and memory agree and the export
    // carries recognisable values.
    app->profileContent.profiles[1].triggers[4] = {9, 4, {}, {}, QStringLiteral("Play/Pause"), {}};
    app->profileContent.profiles[1].Color = 5;
    app->profileContent.SaveProfileSet();
    show();
    selectTarget(1);
    // The answer has no extension; the file is written as Saved1.pof in the library.
    dialogs->fileAnswers = {profileFile(QStringLiteral("Saved1"))};
    page->bt_ProfileExport->click();

    ASSERT_EQ(dialogs->asked.size(), 1);
    EXPECT_EQ(dialogs->asked[0].kind, QStringLiteral("save"));
    EXPECT_EQ(dialogs->asked[0].folder, app->profileDir);
    EXPECT_EQ(dialogs->asked[0].filter, QStringLiteral("*.pof"));
    const SdbProfileSet saved = readSet(profileFile(QStringLiteral("Saved1.pof")));
    EXPECT_EQ(saved[0].triggers, app->profileContent.profiles[1].triggers);
    EXPECT_EQ(saved[0].Color, 5);
    // In all three export tests, saved[0].EnableDPI equals the exported slot: 1 here, 3 and 2
    // below.
    EXPECT_EQ(saved[0].EnableDPI, 1);
    EXPECT_EQ(saved[1], app->profileContent.profiles[1]) << "the rest is the working set";
    EXPECT_EQ(saved[3], app->profileContent.profiles[3]);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Saved1.pof")});
    EXPECT_EQ(SelectedGridText(page->advsg_ProfileFileList), QStringLiteral("Saved1.pof"));
    EXPECT_EQ(appliesPosted(), 0) << "exporting does not touch the mouse";
}

TEST_F(ProfilesPageTest, ExportOntoAnExistingFileAsksAndKeepsItsOtherProfiles)
{
    const QString existing = profileFile(QStringLiteral("Old.pof"));
    writeProfileFile(existing, [](SdbProfileSet& set) {
        rightClickOnButton1(set);
        set[2].Mode = 3;
    });
    const QByteArray before = ReadBytes(existing);
    show();
    selectTarget(3);

    // Each click takes one file answer and one confirm answer, so both queues are refilled before
    // the second export.
    dialogs->fileAnswers = {existing};
    dialogs->confirmAnswers = {false};
    page->bt_ProfileExport->click();
    EXPECT_EQ(dialogs->count(QStringLiteral("confirm")), 1);
    EXPECT_EQ(ReadBytes(existing), before) << "no: the file stays as it was";

    dialogs->fileAnswers = {existing};
    dialogs->confirmAnswers = {true};
    page->bt_ProfileExport->click();
    const SdbProfileSet saved = readSet(existing);
    EXPECT_EQ(saved[0].triggers, app->profileContent.profiles[3].triggers);
    EXPECT_EQ(saved[0].EnableDPI, 3);
    EXPECT_EQ(saved[2].Mode, 3) << "its other profiles are kept";
}

TEST_F(ProfilesPageTest, ExportIntoAnotherFolderWritesTheFileThatWasChosen)
{
    const QString outside = sandbox->root() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(outside));
    const QString sameName = profileFile(QStringLiteral("Twin.pof"));
    writeProfileFile(sameName, rightClickOnButton1);
    const QByteArray twin = ReadBytes(sameName);
    show();
    selectTarget(2);
    dialogs->fileAnswers = {outside + QStringLiteral("/Twin.pof")};
    page->bt_ProfileExport->click();
    EXPECT_EQ(readSet(outside + QStringLiteral("/Twin.pof"))[0].EnableDPI, 2);
    EXPECT_EQ(readSet(outside + QStringLiteral("/Twin.pof"))[0].triggers, app->profileContent.profiles[2].triggers);
    EXPECT_EQ(ReadBytes(sameName), twin) << "the library's file of the same name is not touched";
}

TEST_F(ProfilesPageTest, ExportThatCannotBeWrittenSaysSoAndLeavesNothing)
{
    show();
    selectTarget(1);
    // The chosen path's folder does not exist. Export reports it and creates neither the folder
    // nor a file in the library, which keeps only the working file.
    const QString missing = sandbox->root() + QStringLiteral("/no/such/folder/");
    dialogs->fileAnswers = {missing + QStringLiteral("Lost")};
    page->bt_ProfileExport->click();
    EXPECT_EQ(dialogs->count(QStringLiteral("inform")), 1);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(folderNames(app->profileDir), QStringList{QStringLiteral("DefaultScript.pof")});
}

TEST_F(ProfilesPageTest, TheWorkingSetFileIsNeverATarget)
{
    show();
    selectTarget(0);
    const QByteArray working = ReadBytes(workingFile());
    using Click = void (TMainImageFormProfiles::*)();
    // Export and New are each tried with the working file named two ways, without extension and as
    // its full path. Every attempt is refused with one notice before any overwrite question,
    // although the confirm queue would answer yes.
    for (const Click click :
         {&TMainImageFormProfiles::bt_ProfileExportClick, &TMainImageFormProfiles::bt_ProfileNewClick}) {
        for (const QString& answer : {profileFile(QStringLiteral("DefaultScript")), workingFile()}) {
            dialogs->asked.clear();
            dialogs->fileAnswers = {answer};
            dialogs->confirmAnswers = {true};
            (page.get()->*click)();
            EXPECT_EQ(dialogs->count(QStringLiteral("inform")), 1) << answer.toStdString();
            EXPECT_EQ(dialogs->count(QStringLiteral("confirm")), 0);
            EXPECT_EQ(ReadBytes(workingFile()), working);
        }
    }
}

// New, Load, Save and Delete, each from the same start: the library holds
// Alpha.pof, a folder outside holds Away.pof and Alpha.pof of its own.
TEST_F(ProfilesPageTest, FileButtonsChangeTheFolderAsTheTableSays)
{
    // Ends with a separator because file names are appended to it directly.
    const QString outside = sandbox->root() + QStringLiteral("/outside/");
    const QString damaged = outside + QStringLiteral("Damaged.pof");
    using Click = void (TMainImageFormProfiles::*)();
    // Each case runs one handler from the same folders. It lists the files left in both folders,
    // the questions and notices counted, and the library row selected afterwards. Traces: New with
    // x.POF keeps the typed name and appends .pof, giving x.POF.pof; answering no to an overwrite
    // question leaves both folders as they were; Delete removes Alpha.pof without asking and
    // leaves no row selected.
    const struct {
        const char* story;
        Click click;
        QStringList fileAnswers;
        QList<bool> confirmAnswers;
        QStringList library;       // the Profile folder afterwards
        QStringList outsideAfter;  // the outside folder afterwards
        int questions;
        int notices;
        QString selectedAfter;
    } cases[] = {
        {"new",
         &TMainImageFormProfiles::bt_ProfileNewClick,
         {profileFile(QStringLiteral("Fresh"))},
         {},
         {"Alpha.pof", "DefaultScript.pof", "Fresh.pof"},
         {"Alpha.pof", "Away.pof", "Damaged.pof"},
         0,
         0,
         "Fresh.pof"},
        {"new, extension kept as typed",
         &TMainImageFormProfiles::bt_ProfileNewClick,
         {profileFile(QStringLiteral("x.POF"))},
         {},
         {"Alpha.pof", "DefaultScript.pof", "x.POF.pof"},
         {"Alpha.pof", "Away.pof", "Damaged.pof"},
         0,
         0,
         "x.POF.pof"},
        {"new over an existing file, no",
         &TMainImageFormProfiles::bt_ProfileNewClick,
         {profileFile(QStringLiteral("Alpha.pof"))},
         {false},
         {"Alpha.pof", "DefaultScript.pof"},
         {"Alpha.pof", "Away.pof", "Damaged.pof"},
         1,
         0,
         "Alpha.pof"},
        {"new cancelled",
         &TMainImageFormProfiles::bt_ProfileNewClick,
         {QString()},
         {},
         {"Alpha.pof", "DefaultScript.pof"},
         {"Alpha.pof", "Away.pof", "Damaged.pof"},
         0,
         0,
         "Alpha.pof"},
        {"load from outside",
         &TMainImageFormProfiles::bt_ProfileLoadClick,
         {outside + QStringLiteral("Away.pof")},
         {},
         {"Alpha.pof", "Away.pof", "DefaultScript.pof"},
         {"Alpha.pof", "Away.pof", "Damaged.pof"},
         0,
         0,
         "Away.pof"},
        {"load over a library file, no",
         &TMainImageFormProfiles::bt_ProfileLoadClick,
         {outside + QStringLiteral("Alpha.pof")},
         {false},
         {"Alpha.pof", "DefaultScript.pof"},
         {"Alpha.pof", "Away.pof", "Damaged.pof"},
         1,
         0,
         "Alpha.pof"},
        {"load a damaged file",
         &TMainImageFormProfiles::bt_ProfileLoadClick,
         {damaged},
         {},
         {"Alpha.pof", "DefaultScript.pof"},
         {"Alpha.pof", "Away.pof", "Damaged.pof"},
         0,
         1,
         "Alpha.pof"},
        {"save out",
         &TMainImageFormProfiles::bt_ProfileSaveClick,
         {outside + QStringLiteral("Copy")},
         {},
         {"Alpha.pof", "DefaultScript.pof"},
         {"Alpha.pof", "Away.pof", "Copy.pof", "Damaged.pof"},
         0,
         0,
         "Alpha.pof"},
        {"save over an outside file, no",
         &TMainImageFormProfiles::bt_ProfileSaveClick,
         {outside + QStringLiteral("Away.pof")},
         {false},
         {"Alpha.pof", "DefaultScript.pof"},
         {"Alpha.pof", "Away.pof", "Damaged.pof"},
         1,
         0,
         "Alpha.pof"},
        {"delete",
         &TMainImageFormProfiles::bt_ProfileDeleteClick,
         {},
         {},
         {"DefaultScript.pof"},
         {"Alpha.pof", "Away.pof", "Damaged.pof"},
         0,
         0,
         ""},
    };
    // Both folders are rebuilt from nothing for every case. The working file is rewritten from the
    // template because removing the library folder deleted it.
    for (const auto& c : cases) {
        QDir(app->profileDir).removeRecursively();
        QDir(outside).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(app->profileDir));
        ASSERT_TRUE(QDir().mkpath(outside));
        ASSERT_TRUE(WriteResourceToFile(QStringLiteral("DefaultScript_English"), workingFile()));
        writeProfileFile(profileFile(QStringLiteral("Alpha.pof")), rightClickOnButton1);
        writeProfileFile(outside + QStringLiteral("Away.pof"));
        writeProfileFile(outside + QStringLiteral("Alpha.pof"));
        WriteBytes(damaged, QByteArray("damaged"));
        // Bytes taken before the click, to show which files a case may copy and which must stay
        // byte for byte.
        const QByteArray alpha = ReadBytes(profileFile(QStringLiteral("Alpha.pof")));
        const QByteArray away = ReadBytes(outside + QStringLiteral("Away.pof"));
        show();
        selectFile(QStringLiteral("Alpha.pof"));
        dialogs->asked.clear();
        dialogs->fileAnswers = c.fileAnswers;
        dialogs->confirmAnswers = c.confirmAnswers;

        (page.get()->*c.click)();

        EXPECT_EQ(folderNames(app->profileDir), c.library) << c.story;
        EXPECT_EQ(folderNames(outside), c.outsideAfter) << c.story;
        EXPECT_EQ(dialogs->count(QStringLiteral("confirm")), c.questions) << c.story;
        EXPECT_EQ(dialogs->count(QStringLiteral("inform")), c.notices) << c.story;
        EXPECT_EQ(SelectedGridText(page->advsg_ProfileFileList), c.selectedAfter) << c.story;
        // These checks are guarded because Alpha.pof is gone after Delete, and Fresh.pof, Copy.pof
        // and the library's Away.pof exist only in the cases that make them.
        if (QFileInfo::exists(profileFile(QStringLiteral("Alpha.pof")))) {
            EXPECT_EQ(ReadBytes(profileFile(QStringLiteral("Alpha.pof"))), alpha) << c.story << ": Alpha.pof unchanged";
        }
        EXPECT_EQ(ReadBytes(outside + QStringLiteral("Away.pof")), away)
            << c.story << ": the outside file is never moved";
        if (QFileInfo::exists(profileFile(QStringLiteral("Fresh.pof")))) {
            // Fresh.pof and the working file both come from the English template, so their texts
            // must match.
            EXPECT_EQ(ReadUtf16(profileFile(QStringLiteral("Fresh.pof"))), ReadUtf16(workingFile()))
                << "a new file is the shipped template";
        }
        if (QFileInfo::exists(outside + QStringLiteral("Copy.pof"))) {
            EXPECT_EQ(ReadBytes(outside + QStringLiteral("Copy.pof")), alpha) << "a saved copy is the library file";
        }
        if (QFileInfo::exists(profileFile(QStringLiteral("Away.pof")))) {
            EXPECT_EQ(ReadBytes(profileFile(QStringLiteral("Away.pof"))), away) << "a loaded copy is the outside file";
        }
        // None of the file buttons posts a request to program the mouse.
        EXPECT_EQ(appliesPosted(), 0) << c.story;
    }
}

TEST_F(ProfilesPageTest, ReplacingAfterTheQuestionWritesTheNewContent)
{
    const QString outside = sandbox->root() + QStringLiteral("/outside/");
    ASSERT_TRUE(QDir().mkpath(outside));
    writeProfileFile(profileFile(QStringLiteral("Alpha.pof")), rightClickOnButton1);
    writeProfileFile(outside + QStringLiteral("Alpha.pof"));
    show();
    selectFile(QStringLiteral("Alpha.pof"));
    // Loading an outside file named like a library file asks first; with yes, the library copy
    // takes the outside file's bytes.
    dialogs->fileAnswers = {outside + QStringLiteral("Alpha.pof")};
    dialogs->confirmAnswers = {true};
    page->bt_ProfileLoadClick();
    EXPECT_EQ(ReadBytes(profileFile(QStringLiteral("Alpha.pof"))), ReadBytes(outside + QStringLiteral("Alpha.pof")));
}

TEST_F(ProfilesPageTest, DeleteLeavesTheWorkingSetAndAnEmptySelectionAlone)
{
    // The index names another set as the working one, stored in the library.
    writeProfileFile(profileFile(QStringLiteral("Mine.pof")));
    // LoadProfileSet makes Mine.pof the working set, so Delete must refuse it with one notice and
    // keep the file.
    app->profileContent.LoadProfileSet(app->profileDir, QStringLiteral("Mine"));
    show();
    selectFile(QStringLiteral("Mine.pof"));
    page->bt_ProfileDelete->click();
    EXPECT_TRUE(QFileInfo::exists(profileFile(QStringLiteral("Mine.pof"))));
    EXPECT_EQ(dialogs->count(QStringLiteral("inform")), 1);

    // With Mine.pof removed, the list shows one empty row, and Delete with that row leaves the
    // folder as it was.
    QFile::remove(profileFile(QStringLiteral("Mine.pof")));
    show();
    ASSERT_EQ(listed(), QStringList{QString()});
    const QStringList before = folderNames(app->profileDir);
    page->bt_ProfileDelete->click();
    EXPECT_EQ(folderNames(app->profileDir), before);
}

}  // namespace
