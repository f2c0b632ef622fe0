/*
 * Supplies the pages' questions through one replaceable TPageDialogs object and builds the common
 * file prompts on top of it. PageDialogs() creates the Qt-backed implementation on first call
 * unless SetPageDialogs has installed another. InformUser, ConfirmReplace and CopyAfterAsking all
 * go through that object, so answers installed by a test take over every prompt. Each dialog gets
 * a fixed object name and title so it can be found while open.
 */
#include "pages/PageDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "app/App.h"
#include "settings/Fileexecuate.h"

namespace {

class QtPageDialogs : public TPageDialogs {
public:
    QString OpenFile(QWidget* parent, const QString& folder, const QString& filter) override
    {
        QFileDialog dialog(parent, QLatin1String(kOpenFileTitle), folder, filter);
        dialog.setObjectName(QStringLiteral("OpenFileDialog"));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // Only a file that already exists can be accepted.
        dialog.setFileMode(QFileDialog::ExistingFile);
        return run(dialog);
    }

    QString SaveFile(QWidget* parent, const QString& folder, const QString& proposed, const QString& filter) override
    {
        QFileDialog dialog(parent, QLatin1String(kSaveFileTitle), folder, filter);
        dialog.setObjectName(QStringLiteral("SaveFileDialog"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The pages ask themselves, about the name they finally write.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // The proposed name is preselected in `folder` and can be edited before accepting.
        dialog.selectFile(proposed);
        return run(dialog);
    }

    bool Confirm(QWidget* parent, const QString& question) override
    {
        QMessageBox box(QMessageBox::Question, QLatin1String(kConfirmTitle), question,
                        QMessageBox::Yes | QMessageBox::No, parent);
        box.setObjectName(QStringLiteral("PageConfirm"));
        // No is the default button, so pressing Enter declines.
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }

    void Inform(QWidget* parent, const QString& text) override
    {
        QMessageBox box(QMessageBox::Warning, QLatin1String(kInformTitle), text, QMessageBox::Ok, parent);
        box.setObjectName(QStringLiteral("PageNotice"));
        box.exec();
    }

private:
    static QString run(QFileDialog& dialog)
    {
        // Qt's own dialog everywhere: the same on every desktop, and one that
        // the program's tests can drive.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // Cancelling, or accepting with nothing selected, gives an empty string, which callers
        // read as cancelled.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
};

std::unique_ptr<TPageDialogs>& installed()
{
    // A function-local static, created on first use and destroyed at process exit.
    static std::unique_ptr<TPageDialogs> dialogs;
    return dialogs;
}

}  // namespace

TPageDialogs& PageDialogs()
{
    std::unique_ptr<TPageDialogs>& dialogs = installed();
    // This also runs after SetPageDialogs(nullptr), so a null install falls back to a fresh Qt
    // implementation on the next call.
    if (!dialogs)
        dialogs = std::make_unique<QtPageDialogs>();
    return *dialogs;
}

void SetPageDialogs(std::unique_ptr<TPageDialogs> dialogs)
{
    // The previous object is destroyed here, so a reference returned earlier by PageDialogs() must
    // not be used afterwards.
    installed() = std::move(dialogs);
}

void InformUser(QWidget* parent, const QString& englishText, const QString& argument, const QString& detail)
{
    // The text is translated with its %1 still in place, then filled in. On Windows an argument
    // "C:/p/a.pof" is shown as "C:\p\a.pof".
    QString text = App().Translate(englishText);
    // With no argument, any %1 in the text is left as it is.
    if (!argument.isEmpty())
        text = text.arg(QDir::toNativeSeparators(argument));
    if (!detail.isEmpty())
        text += QStringLiteral("\n\n") + detail;
    PageDialogs().Inform(parent, text);
}

bool ConfirmReplace(QWidget* parent, const QString& path)
{
    // With no file at `path` there is nothing to replace, so no question is asked.
    if (!QFileInfo::exists(path))
        return true;
    return PageDialogs().Confirm(parent, App()
                                             .Translate(QStringLiteral("The file \"%1\" already exists. Replace it?"))
                                             .arg(QDir::toNativeSeparators(path)));
}

bool CopyAfterAsking(QWidget* parent, const QString& source, const QString& target)
{
    if (!ConfirmReplace(parent, target))
        return false;
    // A failed copy is reported but still returns true: false means only that the user chose to
    // keep the existing file.
    if (!CopyFileReplacing(source, target))
        InformUser(parent, QStringLiteral("The file \"%1\" could not be written."), target);
    return true;
}
