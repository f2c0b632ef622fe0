/*
 * Creates and destroys the program's forms, each held in a global pointer. CreateForms sets the
 * application-wide message box style, builds the tray form first and registers it for dialogs
 * before any dialog exists. DestroyForms deletes the forms in the reverse order and sets each
 * pointer back to null.
 */
#include "app/Forms.h"

#include <QApplication>

#include "app/MainUnit.h"
#include "device/FORM_Loading.h"
#include "dialogs/FORM_DefaultSettings.h"
#include "dialogs/FORM_KeyboardInput.h"
#include "dialogs/FORM_Delay.h"
#include "dialogs/FORM_KeyStroke.h"
#include "dialogs/FORM_MessageConfirm.h"
#include "dialogs/FORM_NoMouse.h"
#include "dialogs/FORM_Programming.h"
#include "dialogs/FORM_RepidKeyboard.h"
#include "dialogs/FORM_RepidMouseForm.h"
#include "dialogs/FORM_Version.h"
#include "dialogs/NoticeDialog.h"

namespace {

// The few message boxes the program shows take the dark look of its pictures.
constexpr char kMessageBoxStyle[] =
    "QMessageBox { background: #1d1d1f; }"
    "QMessageBox QLabel { color: #f0f0f0; font-size: 13px; }"
    "QMessageBox QPushButton { background: #3b1d42; color: white; border: 1px solid #7a3a82;"
    " border-radius: 3px; padding: 4px 18px; min-width: 60px; }"
    "QMessageBox QPushButton:hover, QMessageBox QPushButton:focus { background: #7a3a82; }";

// Nulling the pointer lets later checks against nullptr see the form as gone; a second call is
// harmless, because deleting nullptr does nothing.
template <typename Form>
void destroy(Form*& form)
{
    delete form;
    form = nullptr;
}

}  // namespace

void CreateForms()
{
    // Set before any form exists, so every message box created afterwards takes this style.
    qApp->setStyleSheet(QLatin1String(kMessageBoxStyle));
    MainForm = new TMainForm;
    // Registered before the dialogs are created, so each dialog built afterwards can find the tray
    // form.
    SetMainWindowForDialogs(MainForm);
    KeyboardInputForm = new TKeyboardInputForm;
    MessageConfirm = new TMessageConfirm;
    ProgrammingForm = new TProgrammingForm;
    RepidKeyboardForm = new TRepidKeyboardForm;
    KeyStrokeForm = new TKeyStrokeForm;
    DelayForm = new TDelayForm;
    RepidMouseForm = new TRepidMouseForm;
    NoMouseForm = new TNoMouseForm;
    VersionForm = new TVersionForm;
    LoadingForm = new TLoadingForm;
    DefaultSettingsForm = new TDefaultSettingsForm;
}

void DestroyForms()
{
    destroy(DefaultSettingsForm);
    destroy(LoadingForm);
    destroy(VersionForm);
    destroy(NoMouseForm);
    destroy(RepidMouseForm);
    destroy(DelayForm);
    destroy(KeyStrokeForm);
    destroy(RepidKeyboardForm);
    destroy(ProgrammingForm);
    destroy(MessageConfirm);
    destroy(KeyboardInputForm);
    destroy(MainForm);
}
