// The three key input dialogs: what each field takes, and the results the
// Button page reads after they close.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "dialogs/FORM_KeyboardInput.h"
#include "dialogs/FORM_RepidKeyboard.h"
#include "dialogs/FORM_RepidMouseForm.h"
#include "dialogs/KeyField.h"
#include "support/TestSupport.h"

namespace {

// Each test gets fresh dialogs and a started sandbox. exec blocks until the action that WhenShown
// runs has closed the dialog, and the results are then read from the dialog's fields.
class KeyDialogs : public ::testing::Test {
protected:
    AppSandbox sandbox;
    TKeyboardInputForm keyboard;
    TRepidKeyboardForm rapidKey;
    TRepidMouseForm rapidMouse;

    // The sandbox is started before any test body calls exec.
    void SetUp() override { sandbox.start(); }
};

TEST_F(KeyDialogs, KeyboardModifiersAndAKey)
{
    // Starts with empty fields, so only what the action enters counts.
    keyboard.prefill = false;
    WhenShown(&keyboard, [&] {
        keyboard.ck_Ctrl->click();
        keyboard.ck_Shift->click();
        SendKey(keyboard.ed_InputKey1, Keys::A);
        EXPECT_EQ(keyboard.ed_InputKey1->text(), QStringLiteral("A"));
        EXPECT_TRUE(keyboard.ed_InputKey2->hasFocus());
        keyboard.bt_Close->click();
    });
    // Blocks here; the poll timer started by WhenShown fires inside this loop and runs the action.
    keyboard.exec();
    // Without the action, the fields below would hold no input, so this stops the test instead of
    // comparing them.
    ASSERT_TRUE(WasShown());
    // Ctrl and Shift give 0x30 here, Alt alone gives 0x40, and Ctrl with Alt gives 0x50, so Ctrl
    // adds 0x10 and Shift adds 0x20.
    EXPECT_EQ(keyboard.modifierByte, 0x30);
    EXPECT_EQ(keyboard.keyCode1, 4);
    // One key and no more gives 1 here; compare 2 with two keys, 4 with only a modifier, and 0
    // when nothing is set.
    EXPECT_EQ(keyboard.resultKind, 1);
}

TEST_F(KeyDialogs, KeyboardChordChecksTheHeldModifiers)
{
    WhenShown(&keyboard, [&] {
        // Modifiers held on the key event tick the matching boxes, with no clicks.
        SendKey(keyboard.ed_InputKey1, Keys::A, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(keyboard.ck_Ctrl->isChecked());
        EXPECT_TRUE(keyboard.ck_Shift->isChecked());
        EXPECT_FALSE(keyboard.ck_Alt->isChecked());
        keyboard.bt_Close->click();
    });
    keyboard.exec();
    EXPECT_EQ(keyboard.modifierByte, 0x30);
    EXPECT_EQ(keyboard.keyCode1, 4);
    EXPECT_EQ(keyboard.resultKind, 1);
}

// Tab is a key of a combination (Alt+Tab), not a way out of the field.
TEST_F(KeyDialogs, KeyboardTakesTabAsAKey)
{
    WhenShown(&keyboard, [&] {
        keyboard.ck_Alt->click();
        SendKey(keyboard.ed_InputKey1, Keys::Tab);
        // The field shows Tab by name and moves focus on itself, as with any other key.
        EXPECT_EQ(keyboard.ed_InputKey1->text(), QStringLiteral("<TAB>"));
        EXPECT_TRUE(keyboard.ed_InputKey2->hasFocus());
        keyboard.bt_Close->click();
    });
    keyboard.exec();
    EXPECT_EQ(keyboard.keyCode1, 43);
    EXPECT_EQ(keyboard.modifierByte, 0x40);
}

TEST_F(KeyDialogs, KeyboardOnlyAModifier)
{
    WhenShown(&keyboard, [&] {
        keyboard.ck_Alt->click();
        keyboard.bt_Close->click();
    });
    keyboard.exec();
    // A modifier with no key still gives a result, of its own kind.
    EXPECT_EQ(keyboard.resultKind, 4);
    EXPECT_EQ(keyboard.modifierByte, 0x40);
}

TEST_F(KeyDialogs, KeyboardFieldsRefuseModifiersAndKeysTheyCannotHold)
{
    WhenShown(&keyboard, [&] {
        // Modifiers are entered with the boxes: the field stays empty, the
        // focus stays in it, and nothing is refused.
        SendKey(keyboard.ed_InputKey1, Keys::LeftShift);
        EXPECT_TRUE(keyboard.ed_InputKey1->text().isEmpty());
        EXPECT_TRUE(keyboard.ed_InputKey1->placeholderText().isEmpty());
        EXPECT_TRUE(keyboard.ed_InputKey1->hasFocus());
        // Unknown, and outside the two digits a combination holds.
        for (const TKeyPress& key : {Keys::Euro, Keys::Menu, Keys::Play}) {
            SendKey(keyboard.ed_InputKey1, key);
            // Streaming nativeKey names the key that failed.
            EXPECT_TRUE(keyboard.ed_InputKey1->text().isEmpty()) << key.nativeKey;
            EXPECT_EQ(keyboard.ed_InputKey1->placeholderText(), QStringLiteral("?")) << key.nativeKey;
            // A refused key leaves no key code behind.
            EXPECT_EQ(keyboard.keyCode1, 0) << key.nativeKey;
        }
        // A valid key after refusals is accepted and clears the "?" placeholder.
        SendKey(keyboard.ed_InputKey1, Keys::B);
        EXPECT_EQ(keyboard.ed_InputKey1->text(), QStringLiteral("B"));
        EXPECT_TRUE(keyboard.ed_InputKey1->placeholderText().isEmpty());
        keyboard.bt_Close->click();
    });
    keyboard.exec();
    EXPECT_EQ(keyboard.resultKind, 1);
    // 5 comes from B, since the refused keys left nothing.
    EXPECT_EQ(keyboard.keyCode1, 5);
}

TEST_F(KeyDialogs, KeyboardClearEmptiesEverything)
{
    WhenShown(&keyboard, [&] {
        keyboard.ck_Win->click();
        SendKey(keyboard.ed_InputKey1, Keys::A);
        SendKey(keyboard.ed_InputKey2, Keys::B);
        // Clear empties the fields, unticks the boxes and zeroes the codes, then gives focus back
        // to the first field.
        keyboard.bt_Clear->click();
        EXPECT_TRUE(keyboard.ed_InputKey1->text().isEmpty());
        EXPECT_TRUE(keyboard.ed_InputKey2->text().isEmpty());
        EXPECT_FALSE(keyboard.ck_Win->isChecked());
        EXPECT_EQ(keyboard.modifierByte, 0);
        EXPECT_EQ(keyboard.keyCode1, 0);
        EXPECT_EQ(keyboard.keyCode2, 0);
        EXPECT_TRUE(keyboard.ed_InputKey1->hasFocus());
        keyboard.bt_Close->click();
    });
    keyboard.exec();
    // Nothing is left after Clear, so the result kind is 0.
    EXPECT_EQ(keyboard.resultKind, 0);
}

TEST_F(KeyDialogs, KeyboardPrefillShowsTheCombination)
{
    // Set before exec, so the checks in the action see these values in the fields once the dialog
    // shows.
    keyboard.prefill = true;
    keyboard.prefillKeyText1 = QStringLiteral("A");
    keyboard.prefillKeyText2 = QStringLiteral("B");
    keyboard.prefillKeyText3.clear();
    keyboard.keyCode1 = 4;
    keyboard.keyCode2 = 5;
    keyboard.keyCode3 = 0;
    // 1 | 4 ticks Ctrl and Alt but not Shift, as the checks below expect; at close this gives 0x10
    // + 0x40 = 0x50.
    keyboard.prefillModifiers = 1 | 4;
    WhenShown(&keyboard, [&] {
        EXPECT_EQ(keyboard.ed_InputKey2->text(), QStringLiteral("B"));
        EXPECT_TRUE(keyboard.ck_Ctrl->isChecked());
        EXPECT_FALSE(keyboard.ck_Shift->isChecked());
        EXPECT_TRUE(keyboard.ck_Alt->isChecked());
        keyboard.bt_Close->click();
    });
    keyboard.exec();
    // Two keys are set (A and B), and the expected kind is 2.
    EXPECT_EQ(keyboard.resultKind, 2);
    EXPECT_EQ(keyboard.modifierByte, 0x50);
    EXPECT_EQ(keyboard.keyCode2, 5);
}

TEST_F(KeyDialogs, KeyboardClickInALaterFieldGoesToTheFirstEmptyOne)
{
    WhenShown(&keyboard, [&] {
        // A click in a later field while the first is empty sends focus to the first field.
        QTest::mouseClick(keyboard.ed_InputKey3, Qt::LeftButton);
        EXPECT_TRUE(keyboard.ed_InputKey1->hasFocus());
        SendKey(keyboard.ed_InputKey1, Keys::A);
        // With the first field filled, the same click lands on the second field, the first empty
        // one.
        QTest::mouseClick(keyboard.ed_InputKey3, Qt::LeftButton);
        EXPECT_TRUE(keyboard.ed_InputKey2->hasFocus());
        // Closing without the Close button is expected to leave result kind 0, even with A
        // entered.
        keyboard.close();
    });
    keyboard.exec();
    EXPECT_EQ(keyboard.resultKind, 0);
}

// Unlike the keyboard dialog, this one takes a modifier as the key, under a name of its own; the
// second field takes the repeat count as digits.
TEST_F(KeyDialogs, RapidKeyTakesModifiersAsKeys)
{
    WhenShown(&rapidKey, [&] {
        SendKey(rapidKey.ed_InputKey1, Keys::LeftShift);
        EXPECT_EQ(rapidKey.ed_InputKey1->text(), QStringLiteral("<LShift>"));
        EXPECT_TRUE(rapidKey.ed_InputKey2->hasFocus());
        QTest::keyClicks(rapidKey.ed_InputKey2, QStringLiteral("3"));
        rapidKey.bt_Close->click();
    });
    rapidKey.exec();
    // LeftShift is stored as 225, and the count "3" as 3.
    EXPECT_EQ(rapidKey.keyCode, 225);
    EXPECT_EQ(rapidKey.repeatCount, 3);
}

TEST_F(KeyDialogs, RapidKeyRefusesKeysTheEncoderCannotHold)
{
    WhenShown(&rapidKey, [&] {
        SendKey(rapidKey.ed_InputKey1, Keys::RightCtrl);
        EXPECT_EQ(rapidKey.ed_InputKey1->text(), QStringLiteral("<RCtrl>"));
        // Each refused key also clears the key that was accepted before, so the code falls back to
        // 0.
        for (const TKeyPress& key : {Keys::Play, Keys::Euro}) {
            SendKey(rapidKey.ed_InputKey1, key);
            EXPECT_TRUE(rapidKey.ed_InputKey1->text().isEmpty());
            EXPECT_EQ(rapidKey.ed_InputKey1->placeholderText(), QStringLiteral("?"));
            EXPECT_EQ(rapidKey.keyCode, 0);
        }
        rapidKey.bt_Close->click();
    });
    rapidKey.exec();
    // No count was typed, so the count stays 0.
    EXPECT_EQ(rapidKey.repeatCount, 0);
}

TEST_F(KeyDialogs, RapidKeyCountFieldNeedsTheKeyFirst)
{
    WhenShown(&rapidKey, [&] {
        // A click in the count field while there is no key sends focus back to the key field.
        QTest::mouseClick(rapidKey.ed_InputKey2, Qt::LeftButton);
        EXPECT_TRUE(rapidKey.ed_InputKey1->hasFocus());
        SendKey(rapidKey.ed_InputKey1, Keys::A);
        QTest::keyClicks(rapidKey.ed_InputKey2, QStringLiteral("12"));
        // Clear empties both fields and the key code, so the second entry starts from nothing.
        rapidKey.bt_Clear->click();
        EXPECT_TRUE(rapidKey.ed_InputKey1->text().isEmpty());
        EXPECT_TRUE(rapidKey.ed_InputKey2->text().isEmpty());
        EXPECT_EQ(rapidKey.keyCode, 0);
        SendKey(rapidKey.ed_InputKey1, Keys::A);
        QTest::keyClicks(rapidKey.ed_InputKey2, QStringLiteral("12"));
        // Return closes the dialog and keeps the results, as Close does.
        QTest::keyClick(rapidKey.ed_InputKey2, Qt::Key_Return);
    });
    rapidKey.exec();
    EXPECT_EQ(rapidKey.keyCode, 4);
    EXPECT_EQ(rapidKey.repeatCount, 12);
}

TEST_F(KeyDialogs, RapidMouseCountTakesFourDigitsOnly)
{
    WhenShown(&rapidMouse, [&] {
        // The letter is dropped and the fifth digit is not taken: "x12345" becomes "1234".
        QTest::keyClicks(rapidMouse.ed_InputKey1, QStringLiteral("x12345"));
        EXPECT_EQ(rapidMouse.ed_InputKey1->text(), QStringLiteral("1234"));
        rapidMouse.bt_Clear->click();
        EXPECT_TRUE(rapidMouse.ed_InputKey1->text().isEmpty());
        QTest::keyClicks(rapidMouse.ed_InputKey1, QStringLiteral("25"));
        rapidMouse.bt_Close->click();
    });
    rapidMouse.exec();
    EXPECT_EQ(rapidMouse.repeatCount, 25);

    // Empty, "0" and "0000" all give a count of 0. The lambda holds typed by reference; that stays
    // valid because it runs inside exec within the same loop pass.
    for (const QString& typed : {QString(), QStringLiteral("0"), QStringLiteral("0000")}) {
        WhenShown(&rapidMouse, [&] {
            // Each reopening starts with an empty field, not the 25 from before.
            EXPECT_TRUE(rapidMouse.ed_InputKey1->text().isEmpty());
            QTest::keyClicks(rapidMouse.ed_InputKey1, typed);
            rapidMouse.bt_Close->click();
        });
        rapidMouse.exec();
        EXPECT_EQ(rapidMouse.repeatCount, 0) << qPrintable(typed);
    }
}

// The program sets a style sheet for its message boxes; the fields keep
// their colours under it.
TEST_F(KeyDialogs, FieldsAreWhiteOnGreyUnderTheProgramsStyleSheet)
{
    // Applies to every widget of the application; it is reset at the end so later tests start with
    // no sheet.
    qApp->setStyleSheet(QStringLiteral("QMessageBox { background: #1d1d1f; }"));
    WhenShown(&rapidKey, [&] {
        SendKey(rapidKey.ed_InputKey1, Keys::A);
        // The cast lets the initializer list deduce one element type, QLineEdit*, for both fields.
        for (QLineEdit* field : {static_cast<QLineEdit*>(rapidKey.ed_InputKey1), rapidKey.ed_InputKey2}) {
            const QImage shown = field->grab().toImage();
            // A pixel near the right edge at half height lies clear of the text, so it shows the
            // field's background.
            EXPECT_EQ(shown.pixelColor(shown.width() - 2, shown.height() / 2), QColor(36, 36, 36))
                << qPrintable(field->objectName());
        }
        bool hasWhite = false;
        const QImage key = rapidKey.ed_InputKey1->grab().toImage();
        // Any pixel brighter than 200 in lightness counts as the white text.
        for (int x = 0; x < key.width(); ++x)
            for (int y = 0; y < key.height(); ++y)
                hasWhite = hasWhite || key.pixelColor(x, y).lightness() > 200;
        EXPECT_TRUE(hasWhite) << "the key's name is drawn in white";
        rapidKey.close();
    });
    rapidKey.exec();
    qApp->setStyleSheet(QString());
}

TEST_F(KeyDialogs, DialogsTakeTheSizeOfTheirPictures)
{
    // The dialog is closed at once; its size is read after exec returns.
    WhenShown(&keyboard, [&] { keyboard.close(); });
    keyboard.exec();
    EXPECT_EQ(keyboard.size(), QSize(307, 100));
    WhenShown(&rapidMouse, [&] { rapidMouse.close(); });
    rapidMouse.exec();
    EXPECT_EQ(rapidMouse.size(), QSize(259, 100));
    // The Close button's position and size are checked as well as the dialog's size.
    EXPECT_EQ(rapidMouse.bt_Close->geometry(), QRect(168, 72, 65, 19));
}

}  // namespace
