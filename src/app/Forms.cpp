#include "app/Forms.h"

#include "app/MainUnit.h"
#include "device/FORM_Loading.h"
#include "dialogs/FORM_DefaultSettings.h"
#include "dialogs/FORM_KeyboardInput.h"
#include "dialogs/FORM_MessageConfirm.h"
#include "dialogs/FORM_NoMouse.h"
#include "dialogs/FORM_Programming.h"
#include "dialogs/FORM_RepidKeyboard.h"
#include "dialogs/FORM_RepidMouseForm.h"
#include "dialogs/NoticeDialog.h"

void CreateForms()
{
    MainForm = new TMainForm;
    SetMainWindowForDialogs(MainForm);
    KeyboardInputForm = new TKeyboardInputForm;
    MessageConfirm = new TMessageConfirm;
    ProgrammingForm = new TProgrammingForm;
    RepidKeyboardForm = new TRepidKeyboardForm;
    RepidMouseForm = new TRepidMouseForm;
    NoMouseForm = new TNoMouseForm;
    LoadingForm = new TLoadingForm;
    DefaultSettingsForm = new TDefaultSettingsForm;
}

namespace {

template <typename Form>
void destroy(Form*& form)
{
    delete form;
    form = nullptr;
}

}  // namespace

void DestroyForms()
{
    destroy(DefaultSettingsForm);
    destroy(LoadingForm);
    destroy(NoMouseForm);
    destroy(RepidMouseForm);
    destroy(RepidKeyboardForm);
    destroy(ProgrammingForm);
    destroy(MessageConfirm);
    destroy(KeyboardInputForm);
    destroy(MainForm);
}
