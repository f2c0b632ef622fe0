/*
 * Asks whether to return to the default settings. On Yes it writes the shipped default script for
 * the current language, falling back to English, over the working one. It rewrites the profile
 * index when one exists and rereads the profile set name and profile names from it. It then loads
 * profile 0 of that set, refreshes the Button, Advanced and Macro pages and selects profile 0. A
 * failed script write rejects the dialog before anything else changes.
 */
#include "dialogs/FORM_DefaultSettings.h"

#include <QFile>
#include <QMessageBox>
#include <QPushButton>

#include "app/App.h"
#include "app/MainUnit.h"
#include "pages/Main_image_tabcontrol.h"
#include "pages/Main_imageform_advanced.h"
#include "pages/Main_imageform_macro.h"
#include "pages/Main_imageform_main.h"
#include "platform/FileAttributes.h"
#include "settings/Errors.h"
#include "settings/Getinifile.h"
#include "settings/Resources.h"

TDefaultSettingsForm* DefaultSettingsForm = nullptr;

TDefaultSettingsForm::TDefaultSettingsForm()
    : TNoticeDialog(QStringLiteral("DefaultSettingsForm"), QStringLiteral("Korvo Software - Default settings"),
                    QStringLiteral("DefaultSettingsBackground"), Placement::OverMainWindow)
{
}

void TDefaultSettingsForm::FormCreate()
{
    bt_Yes = AddSkinnedButton(QStringLiteral("bt_Yes"), QStringLiteral("Yes"), QStringLiteral("rectWH,146,191,23,23"));
    bt_No = AddSkinnedButton(QStringLiteral("bt_No"), QStringLiteral("No"), QStringLiteral("rectWH,249,191,23,23"));
    connect(bt_Yes, &QPushButton::clicked, this, [this] { yesClicked(); });
    connect(bt_No, &QPushButton::clicked, this, &QDialog::reject);
}

void TDefaultSettingsForm::yesClicked()
{
    TApp& app = App();
    // The shipped file replaces the working one only once it is written
    // whole (an atomic write), so a failure leaves the old one in place.
    const QString script = app.defaultProfileDir + QStringLiteral("DefaultScript.pof");
    // The resource is "DefaultScript_" plus app.language when the program has one under that name,
    // otherwise the English one.
    const QString resource = HasResource(QStringLiteral("DefaultScript_") + app.language)
                                 ? QStringLiteral("DefaultScript_") + app.language
                                 : QStringLiteral("DefaultScript_English");
    if (!WriteResourceToFile(resource, script)) {
        QMessageBox::critical(this, QStringLiteral("Korvo Software"),
                              QStringLiteral("The default settings could not be written to %1.").arg(script));
        reject();
        return;
    }
    const QString index = ProfileIndexPath();
    // The index is rewritten only when it already exists. It is unhidden before the write and
    // hidden again only if the write succeeded.
    if (QFile::exists(index)) {
        SetFileHidden(index, false);
        if (WriteResourceToFile(QStringLiteral("ProfileData"), index))
            SetFileHidden(index, true);
    }
    // These are read after the index write, so the names come from the restored index.
    app.profileSetName = ReadIndexValue(app.language, QStringLiteral("Profile"), QString());
    for (int k = 0; k < kProfileCount; ++k)
        app.profileNames[k] = ReadIndexValue(app.language, QStringLiteral("ProfileName%1").arg(k), QString());
    // This is set even if loading the profile set below fails.
    defaultsApplied = true;

    TMainForm& form = *MainForm;
    // The scan timer stays stopped while the current profile and its content are replaced. It
    // restarts only after the pages and the shell have profile 0.
    form.tm_ScanProfile->stop();
    app.profileContent.currentProfile = 0;
    // A load error is shown but does not stop the rest: the pages are still reloaded and the
    // dialog still accepted.
    try {
        app.profileContent.LoadProfileSet(app.defaultProfileDir, app.profileSetName);
    } catch (const KorvoError& error) {
        QMessageBox::critical(this, QStringLiteral("Korvo Software"), error.message());
    }
    form.buttonPage()->LoadFromProfile();
    form.advancedPage()->LoadFromProfile(true);
    form.macroPage()->CheckWithTime();
    form.shell()->SelectProfile(0);
    form.tm_ScanProfile->start();
    accept();
}
