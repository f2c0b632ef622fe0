// The Macro page on its own window: files, lists, steps, recording with a
// fake recorder, saving and assignment.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "app/App.h"
#include "dialogs/FORM_Delay.h"
#include "dialogs/FORM_KeyStroke.h"
#include "dialogs/FORM_MessageConfirm.h"
#include "macro/Db_profilemacrocontent.h"
#include "macro/MacroGrid.h"
#include "macro/MacroPrinters.h"
#include "pages/Main_imageform_macro.h"
#include "platform/MacroRecorder.h"
#include "support/TestSupport.h"

namespace {

using Page = TMainImageFormMacro;

// Acts on the next modal window once it shows (the page waits in exec()).
void whenModal(std::function<void(QWidget*)> act)
{
    // Polls every 5 ms rather than waiting on a signal, because the page blocks inside the
    // dialog's exec() and only that nested event loop runs the timer. It must therefore be armed
    // before the call that opens the dialog. The timer has no parent and frees itself with
    // deleteLater once it has acted.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* window = QApplication::activeModalWidget()) {
            // Stopped before act runs, so that a timeout during act's clicks cannot call act a
            // second time.
            timer->stop();
            timer->deleteLater();
            act(window);
        }
    });
    timer->start();
}

// The next message box's text; the box is closed.
void expectMessage(QString* text)
{
    // Any modal window is closed, but text is written only when that window is a QMessageBox; for
    // any other window the caller's string stays as it was.
    whenModal([text](QWidget* window) {
        if (auto* box = qobject_cast<QMessageBox*>(window))
            *text = box->text();
        window->close();
    });
}

// Turns a readable literal with \n breaks into the \r\n-separated text that is saved and compared.
// For example, "Delay 12\nKeyUp 4 1 1" becomes "Delay 12\r\nKeyUp 4 1 1"; expectGridReadsBackFrom
// splits on the same \r\n.
QString script(const char* text)
{
    return QString::fromUtf8(text).replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

class MacroPage : public ::testing::Test {
protected:
    // The order matters. The sandbox starts before App().macroDir is used, and the three global
    // dialog forms exist before the page is built. Jump.mac is on disk before ShowPage, so it is
    // listed and loaded. The recorder's raw pointer is taken before the unique_ptr is moved into
    // the page by SetRecorder.
    void SetUp() override
    {
        sandbox.start();
        QDir().mkpath(App().macroDir);
        form.resize(792, 622);
        DelayForm = new TDelayForm;
        KeyStrokeForm = new TKeyStrokeForm;
        MessageConfirm = new TMessageConfirm;
        page = std::make_unique<Page>(&form);
        form.show();
        auto fakeRecorder = std::make_unique<TFakeMacroRecorder>();
        recorder = fakeRecorder.get();
        // Jump.mac gives every test four loaded steps: A pressed and released (12 ms each), a left
        // press (0.5 sec) and its release (96 ms). Recording tests skip these with mid(4).
        writeMacro(QStringLiteral("Jump.mac"), script("KeyDown 4 1 1\nDelay 12\nKeyUp 4 1 1\nDelay 12\n"
                                                      "LeftDown 2 1\nDelayS 0.5\nLeftUp 2 1\nDelay 96"));
        page->ShowPage();
        page->SetRecorder(std::move(fakeRecorder));
    }

    void TearDown() override
    {
        // The page is destroyed before the global dialog forms are deleted, and the globals are
        // nulled so no dangling pointer is left between tests.
        page.reset();
        delete DelayForm;
        delete KeyStrokeForm;
        delete MessageConfirm;
        DelayForm = nullptr;
        KeyStrokeForm = nullptr;
        MessageConfirm = nullptr;
    }

    QString macroPath(const QString& name) const { return QDir(App().macroDir).filePath(name); }

    void writeMacro(const QString& name, const QString& text, int repeatType = 1)
    {
        SdbMacro macro;
        macro.Syntax = text;
        macro.RepeatType = repeatType;
        ASSERT_TRUE(CreateMacroFile(macroPath(name), macro));
    }

    // Reads the file back with a fresh TdbProfileMacroContent, so the check sees what Save wrote
    // rather than the page's state. A failed load is reported, but Syntax is returned anyway.
    QString savedScript(const QString& name) const
    {
        TdbProfileMacroContent content;
        EXPECT_TRUE(content.LoadMacro(macroPath(name)));
        return content.macro.Syntax;
    }

    template <typename T>
    T* find(const char* name) const
    {
        return form.findChild<T*>(QLatin1String(name));
    }

    // Gathers the texts of column c of the step grid, top to bottom. Columns follow SMacroStep: 0
    // number, 1 object, 2 action, 3 delay, 4 group.
    QStringList column(int c) const
    {
        QStringList cells;
        auto* grid = find<QTableWidget>("advsg_Macro");
        for (int r = 0; r < grid->rowCount(); ++r)
            cells.append(grid->item(r, c)->text());
        return cells;
    }

    // `saved` read back gives the grid the page shows.
    void expectGridReadsBackFrom(const QString& saved) const
    {
        // Parses the saved text with ScriptToGrid, passing a lambda that returns each text
        // unchanged. It then compares all five columns with the grid on screen, so the file and
        // the displayed steps must agree cell for cell, numbering and groups included.
        const TMacroSteps again = ScriptToGrid(saved.split(QStringLiteral("\r\n")), [](const QString& t) { return t; });
        for (int c = 0; c < 5; ++c) {
            QStringList cells;
            for (const SMacroStep& row : again.rows)
                cells.append(QStringList{row.no, row.object, row.action, row.delay, row.group}[c]);
            EXPECT_EQ(cells, column(c)) << "column " << c;
        }
    }

    // setCurrentCell moves the selection but does not emit cellClicked, so the signal is emitted
    // by hand as a real click would.
    void selectStep(int row)
    {
        auto* grid = find<QTableWidget>("advsg_Macro");
        grid->setCurrentCell(row, 0);
        emit grid->cellClicked(row, 0);
    }

    void emitKey(SRecordedEvent::Kind kind, int virtualKey)
    {
        SRecordedEvent event;
        event.kind = kind;
        event.virtualKey = virtualKey;
        recorder->Emit(event);
    }

    void emitButton(SRecordedEvent::Kind kind, int button)
    {
        SRecordedEvent event;
        event.kind = kind;
        event.button = button;
        recorder->Emit(event);
    }

    // Declared first, so the sandbox is built before form and page and destroyed after them.
    // recorder points into the object the page owns after SetRecorder.
    AppSandbox sandbox;
    QWidget form;
    std::unique_ptr<Page> page;
    TFakeMacroRecorder* recorder = nullptr;
};

TEST_F(MacroPage, ShowsTheFilesAndLoadsTheFirst)
{
    // Reshowing rereads the folder; the single expected row shows the new DefaultMacro.mac is left
    // out, while Jump.mac stays loaded.
    writeMacro(QStringLiteral("DefaultMacro.mac"), QString());
    page->ShowPage();
    auto* list = find<QTableWidget>("advsg_MacroList");
    ASSERT_EQ(list->rowCount(), 1);  // the template's name is never listed
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("Jump.mac"));
    EXPECT_EQ(column(1), QStringList({"A Key", "A Key", "Left Key", "Left Key"}));
    EXPECT_EQ(column(2), QStringList({"KeyDown", "KeyUp", "MouseDown", "MouseUp"}));
    EXPECT_EQ(column(3), QStringList({"12 ms", "12 ms", "0.5 sec", "96 ms"}));
    EXPECT_EQ(find<QLabel>("lb_SelectProfile")->text(), QStringLiteral("Select Profile"));
    EXPECT_EQ(find<QLabel>("lb_Cycle")->text(), QStringLiteral("12 ms"));
}

TEST_F(MacroPage, ListsChooseAndClose)
{
    // ChooseRow picks a row by index and closes its list. Profile row 2 gives selectedProfile 2;
    // execution row 4 gives executionMode 5, one more than the row.
    page->ToggleList(Page::ProfileList);
    EXPECT_TRUE(find<QWidget>("advgb_SelectProfile")->isVisible());
    page->ChooseRow(Page::ProfileList, 2);
    EXPECT_FALSE(find<QWidget>("advgb_SelectProfile")->isVisible());
    EXPECT_EQ(page->selectedProfile, 2);
    EXPECT_EQ(find<QLabel>("lb_SelectProfile")->text(), QStringLiteral("Profile 2"));
    page->ChooseRow(Page::ExecutionList, 4);
    EXPECT_EQ(page->executionMode, 5);
    page->ChooseRow(Page::CycleList, 11);
    EXPECT_EQ(find<QLabel>("lb_Cycle")->text(), QStringLiteral("0.5 sec"));
    page->ChooseRow(Page::ExecutionList, 9);  // below the last row: nothing
    EXPECT_EQ(page->executionMode, 5);
    // The Cycle list opens upwards, ending at its combo.
    page->ToggleList(Page::CycleList);
    // geometry().bottom() is the list's last pixel row (y + height - 1), so adding one gives the
    // row just below it, which must be the combo's top.
    EXPECT_EQ(find<QWidget>("advgb_Cycle")->geometry().bottom() + 1, find<QWidget>("im_CycleCombo")->y());
    // Hovering Insert's Basic row opens that submenu only.
    page->ToggleList(Page::InsertList);
    page->HighlightRow(Page::InsertList, 3);
    EXPECT_TRUE(find<QWidget>("advgb_Basic")->isVisible());
    EXPECT_FALSE(find<QWidget>("advgb_Mouse")->isVisible());
    page->ClosePopups();
    EXPECT_FALSE(find<QWidget>("advgb_Basic")->isVisible());
}

TEST_F(MacroPage, InsertDeleteMoveAndSaveGiveTheExpectedScript)
{
    // A delay of 250 ms before step 2.
    selectStep(1);
    // Armed before ChooseRow, which blocks in the dialog. The stray x typed after 250 does not
    // reach the saved Delay 250, and the delay goes in before the selected row 1.
    whenModal([](QWidget*) {
        QTest::keyClicks(DelayForm->ed_InputKey1, QStringLiteral("250x"));
        DelayForm->bt_Close->click();
    });
    page->ChooseRow(Page::InsertList, 0);
    // A keystroke (F5) before the delay.
    selectStep(1);
    whenModal([](QWidget*) {
        QTest::keyClick(KeyStrokeForm->ed_InputKey1, Qt::Key_A);
        QTest::keyClick(KeyStrokeForm->ed_InputKey1, Qt::Key_F5);
        EXPECT_EQ(KeyStrokeForm->ed_InputKey1->text(), QStringLiteral("<F5>"));
        KeyStrokeForm->bt_Close->click();
    });
    page->ChooseRow(Page::InsertList, 1);
    // Paste from the Basic list at the end.
    page->ChooseRow(Page::CycleList, 11);
    selectStep(6);
    page->ChooseRow(Page::BasicList, 2);
    // Trace: the delay went in at row 1, then F5's press and release at row 1 above it, giving A,
    // F5, F5, delay, A, Left, Left. The paste then went in before row 6, Left's release.
    EXPECT_EQ(column(1), QStringList({"A Key", "<F5> Key", "<F5> Key", "<NULL>", "A Key", "Left Key", "Paster",
                                      "Left Key"}));
    // Delete the release of A: its press goes too; move the click up.
    selectStep(4);
    page->bt_DeleteRowClick();
    // After deleting row 4 (A's release, with its press), the rows are F5, F5, delay, Left press,
    // Paster, Left release. So row 5 is Left's release, and Move Up puts it above Paster.
    selectStep(5);
    page->bt_MoveUpClick();
    // Execution row 2 is what makes the saved RepeatType 3, checked below.
    page->ChooseRow(Page::ExecutionList, 2);
    page->bt_SaveClick();

    // The release of A took its press (group 1) along; the groups above
    // it moved down by one.
    const QString expected = script(
        "KeyDown 62 3 1\nDelay 12\nKeyUp 62 3 1\nDelay 12\nSetDelay 256 2 1\nDelay 250\n"
        "LeftDown 1 1\nDelayS 0.5\nLeftUp 1 1\nDelay 96\nComplexKey 111 4 1\nDelay 500");
    // Before the delete, the groups were A 1, Left 2, delay 3, F5 4, Paster 5, each new step
    // taking the next number. With group 1 gone, each of the rest drops by one, so the saved lines
    // read Left 1, delay 2, F5 3, Paster 4.
    EXPECT_EQ(savedScript(QStringLiteral("Jump.mac")), expected);
    TdbProfileMacroContent content;
    content.LoadMacro(macroPath(QStringLiteral("Jump.mac")));
    EXPECT_EQ(content.macro.RepeatType, 3);
    expectGridReadsBackFrom(expected);
}

// Edits made through the page, one per word: "select N", "delay N",
// "key A|F5|Ctrl", "mouse R", "basic R", "commands R", "cycle R", "delete",
// "up", "down"; then Save. The macro starts as Jump.mac (A pressed and
// released, a left click).
struct EditCase {
    // Returned by the naming lambda of INSTANTIATE_TEST_SUITE_P as the test's suffix, so it may
    // hold only letters, digits and underscores.
    const char* name;
    const char* edits;
    const char* script;
};

class MacroEdits : public MacroPage, public ::testing::WithParamInterface<EditCase> {
protected:
    // n is the number after the word, or 0 when there is none. For key, the second word is a key
    // name and n is unused.
    void run(const QString& edit)
    {
        const QStringList words = edit.split(QLatin1Char(' '));
        const QString op = words[0];
        const int n = words.size() > 1 ? words[1].toInt() : 0;
        if (op == QLatin1String("select")) {
            selectStep(n);
        } else if (op == QLatin1String("delay")) {
            whenModal([n](QWidget*) {
                QTest::keyClicks(DelayForm->ed_InputKey1, QString::number(n));
                DelayForm->bt_Close->click();
            });
            page->ChooseRow(Page::InsertList, 0);
        } else if (op == QLatin1String("key")) {
            const QString name = words[1];
            // F5 and Ctrl map to their own keys. Any other name is read by its first character as
            // an offset from Qt::Key_A, so it must be an uppercase letter: Z gives Key_A + 25,
            // which is Key_Z.
            const Qt::Key key = name == QLatin1String("F5")     ? Qt::Key_F5
                                : name == QLatin1String("Ctrl") ? Qt::Key_Control
                                                                : Qt::Key(Qt::Key_A + name[0].unicode() - 'A');
            whenModal([key](QWidget*) {
                QTest::keyClick(KeyStrokeForm->ed_InputKey1, key);
                KeyStrokeForm->bt_Close->click();
            });
            page->ChooseRow(Page::InsertList, 1);
        } else if (op == QLatin1String("mouse")) {
            page->ChooseRow(Page::MouseList, n);
        } else if (op == QLatin1String("basic")) {
            page->ChooseRow(Page::BasicList, n);
        } else if (op == QLatin1String("commands")) {
            page->ChooseRow(Page::CommandsList, n);
        } else if (op == QLatin1String("cycle")) {
            page->ChooseRow(Page::CycleList, n);
        } else if (op == QLatin1String("delete")) {
            page->bt_DeleteRowClick();
        } else if (op == QLatin1String("up")) {
            page->bt_MoveUpClick();
        } else if (op == QLatin1String("down")) {
            page->bt_MoveDownClick();
        } else {
            // FAIL() ends only run, so the remaining edits and the Save still happen, with the
            // test marked failed.
            FAIL() << "unknown edit " << edit.toStdString();
        }
    }
};

TEST_P(MacroEdits, SavedScriptAndItsGrid)
{
    for (const QString& edit : QString::fromUtf8(GetParam().edits).split(QStringLiteral(", ")))
        run(edit);
    page->bt_SaveClick();
    const QString expected = script(GetParam().script);
    EXPECT_EQ(savedScript(QStringLiteral("Jump.mac")), expected);
    expectGridReadsBackFrom(expected);
}

// Trace for DeleteThePairMoveTheClickApart: deleting A's release at row 1 takes its press too,
// leaving Left's press and release. Moving row 0 down gives release then press. The mouse row then
// goes in at row 1, so the selection followed the moved step. Left's group drops from 2 to 1, and
// the new click takes 2. In KeystrokeAtTheTop, the cycle chosen first becomes the F5 steps' Delay
// 500.
INSTANTIATE_TEST_SUITE_P(
    Cases, MacroEdits,
    ::testing::Values(
        EditCase{"DelayBeforeTheClick", "select 2, delay 250",
                 "KeyDown 4 1 1\nDelay 12\nKeyUp 4 1 1\nDelay 12\nSetDelay 256 3 1\nDelay 250\n"
                 "LeftDown 2 1\nDelayS 0.5\nLeftUp 2 1\nDelay 96"},
        EditCase{"KeystrokeAtTheTopWithTheHalfSecondCycle", "cycle 11, select 0, key F5",
                 "KeyDown 62 3 1\nDelay 500\nKeyUp 62 3 1\nDelay 500\nKeyDown 4 1 1\nDelay 12\nKeyUp 4 1 1\nDelay 12\n"
                 "LeftDown 2 1\nDelayS 0.5\nLeftUp 2 1\nDelay 96"},
        EditCase{"ModifierKeystrokeIsTheModifiersOwnKey", "select 0, key Ctrl",
                 "KeyDown 224 3 1\nDelay 12\nKeyUp 224 3 1\nDelay 12\nKeyDown 4 1 1\nDelay 12\nKeyUp 4 1 1\nDelay 12\n"
                 "LeftDown 2 1\nDelayS 0.5\nLeftUp 2 1\nDelay 96"},
        EditCase{"DeleteThePairMoveTheClickApart", "select 1, delete, select 0, down, mouse 3",
                 "LeftUp 1 1\nDelay 96\nMouseClick 105 2 1\nDelay 12\nLeftDown 1 1\nDelayS 0.5"},
        EditCase{"CommandsAndPaste", "select 0, commands 4, basic 2, select 5, up, up",
                 "ComplexKey 122 3 1\nDelay 12\nComplexKey 111 4 1\nDelay 12\nKeyDown 4 1 1\nDelay 12\n"
                 "LeftUp 2 1\nDelay 96\nKeyUp 4 1 1\nDelay 12\nLeftDown 2 1\nDelayS 0.5"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MacroPage, MalformedDelayTypedIntoTheGridIsRefusedAndNothingIsSaved)
{
    QString message;
    expectMessage(&message);
    // The message box opens inside setText, so it is awaited beforehand. The refused text is named
    // in the message, and the cell goes back to 12 ms.
    find<QTableWidget>("advsg_Macro")->item(0, 3)->setText(QStringLiteral("twelve ms"));
    EXPECT_TRUE(message.contains(QStringLiteral("twelve ms"))) << message.toStdString();
    EXPECT_EQ(column(3).first(), QStringLiteral("12 ms"));
    // A well-formed value is accepted and reaches the file as the first step's Delay 40.
    find<QTableWidget>("advsg_Macro")->item(0, 3)->setText(QStringLiteral("40 ms"));
    page->bt_SaveClick();
    EXPECT_TRUE(savedScript(QStringLiteral("Jump.mac")).startsWith(script("KeyDown 4 1 1\nDelay 40\n")));
}

TEST_F(MacroPage, KeyEditedInPlaceChangesThePressAndItsRelease)
{
    whenModal([](QWidget*) {
        QTest::keyClick(KeyStrokeForm->ed_InputKey1, Qt::Key_Z);
        KeyStrokeForm->bt_Close->click();
    });
    // Row 1, column 1 is A's release; the Z answered above replaces the key of both it and its
    // press at row 0.
    emit find<QTableWidget>("advsg_Macro")->cellDoubleClicked(1, 1);
    EXPECT_EQ(column(1), QStringList({"Z Key", "Z Key", "Left Key", "Left Key"}));
}

TEST_F(MacroPage, RecordingTakesKeysAndButtonsAndDropsTheStopPress)
{
    find<QCheckBox>("ck_WithTime")->click();  // fixed cycle
    ASSERT_FALSE(find<QCheckBox>("ck_WithTime")->isChecked());
    // Row 7 is 96 ms. With the time box unchecked, every recorded step takes this cycle, as the
    // last check shows.
    page->ChooseRow(Page::CycleList, 7);  // 96 ms
    page->bt_RecordClick();
    ASSERT_EQ(page->recording, 1);
    ASSERT_TRUE(recorder->running);
    EXPECT_FALSE(find<QPushButton>("bt_Record")->isEnabled());
    find<QCheckBox>("ck_WithTime")->click();  // refused while recording
    EXPECT_FALSE(find<QCheckBox>("ck_WithTime")->isChecked());
    page->ToggleList(Page::ProfileList);  // refused while recording
    EXPECT_FALSE(find<QWidget>("advgb_SelectProfile")->isVisible());
    emitKey(SRecordedEvent::KeyDown, 'B');
    emitKey(SRecordedEvent::KeyDown, 'B');  // auto-repeat
    emitKey(SRecordedEvent::KeyUp, 'B');
    emitKey(SRecordedEvent::KeyDown, 162);  // left Ctrl
    emitKey(SRecordedEvent::KeyUp, 162);
    emitButton(SRecordedEvent::ButtonDown, MouseButton::Middle);
    emitButton(SRecordedEvent::ButtonUp, MouseButton::Middle);
    // The press on Stop, and its release, which the recorder may see
    // before the button sees the press.
    emitButton(SRecordedEvent::ButtonDown, MouseButton::Left);
    emitButton(SRecordedEvent::ButtonUp, MouseButton::Left);
    // Stopping with the left button drops both the press and the release just emitted, so six rows
    // follow the four loaded ones, and the recorder is flushed once.
    page->bt_StopMouseDown(MouseButton::Left);
    EXPECT_EQ(page->recording, 0);
    EXPECT_FALSE(recorder->running);
    EXPECT_EQ(recorder->flushes, 1);
    EXPECT_TRUE(find<QPushButton>("bt_Record")->isEnabled());
    // The repeated B press is kept once, so each key or button gives one press and one release.
    // Groups continue after Jump.mac's 1 and 2, one number per pair.
    EXPECT_EQ(column(1).mid(4), QStringList({"B Key", "B Key", "<LCtrl> Key", "<LCtrl> Key", "Middle Key",
                                             "Middle Key"}));
    EXPECT_EQ(column(4).mid(4), QStringList({"3", "3", "4", "4", "5", "5"}));
    EXPECT_EQ(column(3).mid(4), QStringList(6, QStringLiteral("96 ms")));
}

TEST_F(MacroPage, StopWithTheRightButtonKeepsItsPress)
{
    page->bt_RecordClick();
    emitKey(SRecordedEvent::KeyDown, 'D');
    emitKey(SRecordedEvent::KeyUp, 'D');
    emitButton(SRecordedEvent::ButtonDown, MouseButton::Right);
    emitButton(SRecordedEvent::ButtonUp, MouseButton::Right);  // after the press on Stop
    // With the right button, the press on Stop is recorded and only its release is dropped, so the
    // last row is a MouseDown with no MouseUp.
    page->bt_StopMouseDown(MouseButton::Right);
    EXPECT_EQ(column(1).mid(4), QStringList({"D Key", "D Key", "Right Key"}));
    EXPECT_EQ(column(2).last(), QStringLiteral("MouseDown"));
}

TEST_F(MacroPage, TimedRecordingFillsTheDelayBeforeEachEvent)
{
    qint64 now = 1000;
    // The injected clock makes the gaps exact. Each gap is cut to whole 12 ms cycles and added to
    // the previous step's delay.
    page->clock = [&now] { return now; };
    page->bt_RecordClick();
    now += 100;  // eight whole cycles of 12 ms since Record
    emitKey(SRecordedEvent::KeyDown, 'C');
    // 100 ms is 8 whole cycles, 96 ms, added to the last loaded step's 12 ms, giving 108 ms.
    EXPECT_EQ(column(3)[3], QStringLiteral("108 ms"));  // the last loaded step
    now += 23;
    emitKey(SRecordedEvent::KeyUp, 'C');
    emitButton(SRecordedEvent::ButtonDown, MouseButton::Left);
    page->bt_StopMouseDown();
    // C's press got 12 + 12 for the 23 ms gap (one whole cycle), and C's release kept 12 with no
    // time passed. The Left press on Stop is dropped, so only two rows were added.
    EXPECT_EQ(column(3).mid(4), QStringList({"24 ms", "12 ms"}));
}

TEST_F(MacroPage, RecordIsDisabledWhereNothingCanRecord)
{
    auto none = std::make_unique<TFakeMacroRecorder>();
    none->unavailable = QStringLiteral("Recording needs an X11 desktop.");
    page->SetRecorder(std::move(none));
    auto* record = find<QPushButton>("bt_Record");
    EXPECT_FALSE(record->isEnabled());
    EXPECT_EQ(record->toolTip(), QStringLiteral("Recording needs an X11 desktop."));
}

TEST_F(MacroPage, LoadPutsTheMacroOnTheButton)
{
    // Profile row 2 and button row 2 select profiles[2].triggers[2]. The macro is Jump.mac,
    // written as its name, its name without .mac and its full path. Object is the execution row
    // plus one.
    page->ChooseRow(Page::ProfileList, 2);
    page->ChooseRow(Page::ButtonList, 2);
    page->ChooseRow(Page::ExecutionList, 4);
    page->bt_LoadClick();
    const SdbTriggerContent& trigger = App().profileContent.profiles[2].triggers[2];
    EXPECT_EQ(trigger.Simulator, 7);
    EXPECT_EQ(trigger.Object, 5);
    EXPECT_EQ(trigger.MacroName, QStringLiteral("Jump.mac"));
    EXPECT_EQ(trigger.Text, QStringLiteral("Jump"));
    EXPECT_EQ(trigger.MacroPath, macroPath(QStringLiteral("Jump.mac")));
}

TEST_F(MacroPage, LoadRefusesAMacroTooLargeForTheMouse)
{
    QString huge;
    for (int i = 0; i < 40000; ++i)
        huge += QStringLiteral("KeyDown 4 1 1\r\nDelay 12\r\n");
    writeMacro(QStringLiteral("Huge.mac"), huge);
    page->ShowPage();
    auto* list = find<QTableWidget>("advsg_MacroList");
    // The list order is not assumed; the row holding Huge.mac is searched for and made current, so
    // Load takes it.
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->item(r, 0)->text() == QLatin1String("Huge.mac"))
            list->setCurrentCell(r, 0);
    page->ChooseRow(Page::ProfileList, 1);
    page->ChooseRow(Page::ButtonList, 3);
    page->ChooseRow(Page::ExecutionList, 0);
    const SdbTriggerContent before = App().profileContent.profiles[1].triggers[3];
    QString message;
    expectMessage(&message);
    page->bt_LoadClick();
    EXPECT_TRUE(message.contains(QStringLiteral("memory"))) << message.toStdString();
    EXPECT_EQ(App().profileContent.profiles[1].triggers[3], before);
}

TEST_F(MacroPage, LoadWaitsUntilProfileAndButtonAreChosen)
{
    // No button row has been chosen, so Load must leave the whole profile unchanged.
    page->ChooseRow(Page::ProfileList, 1);
    const SdbProfile before = App().profileContent.profiles[1];
    page->bt_LoadClick();
    EXPECT_EQ(App().profileContent.profiles[1], before);
}

}  // namespace
