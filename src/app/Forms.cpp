#include "app/Forms.h"

#include "app/MainUnit.h"
#include "device/FORM_Loading.h"
#include "dialogs/FORM_DefaultSettings.h"
#include "dialogs/FORM_MessageConfirm.h"
#include "dialogs/FORM_NoMouse.h"
#include "dialogs/FORM_Programming.h"
#include "dialogs/FORM_Version.h"
#include "dialogs/NoticeDialog.h"

void CreateForms()
{
    MainForm = new TMainForm;
    SetMainWindowForDialogs(MainForm);
    MessageConfirm = new TMessageConfirm;
    ProgrammingForm = new TProgrammingForm;
    NoMouseForm = new TNoMouseForm;
    VersionForm = new TVersionForm;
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
    destroy(VersionForm);
    destroy(NoMouseForm);
    destroy(ProgrammingForm);
    destroy(MessageConfirm);
    destroy(MainForm);
}
