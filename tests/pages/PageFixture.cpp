/*
 * Supplies the shared page-test pieces. ScriptedDialogs answers the pages' file dialogs and
 * questions from queues taken front first, and logs each request in asked. RecordingForm keeps the
 * codes of the TWindowMessage events sent to it. PageTest starts an AppSandbox, builds the form
 * and installs the scripted dialogs; TearDown undoes this in reverse order.
 */
#include "PageFixture.h"

#include <QCoreApplication>

#include "platform/WindowMessage.h"

QString ScriptedDialogs::OpenFile(QWidget*, const QString& folder, const QString& filter)
{
    asked.append({QStringLiteral("open"), folder, {}, filter, {}});
    // With no answers left, the empty string is returned, which reads as a cancelled dialog.
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString ScriptedDialogs::SaveFile(QWidget*, const QString& folder, const QString& proposed, const QString& filter)
{
    asked.append({QStringLiteral("save"), folder, proposed, filter, {}});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

bool ScriptedDialogs::Confirm(QWidget*, const QString& question)
{
    asked.append({QStringLiteral("confirm"), {}, {}, {}, question});
    // With the queue empty, the short-circuit returns false and takes nothing.
    return !confirmAnswers.isEmpty() && confirmAnswers.takeFirst();
}

void ScriptedDialogs::Inform(QWidget*, const QString& text)
{
    asked.append({QStringLiteral("inform"), {}, {}, {}, text});
}

int ScriptedDialogs::count(const QString& kind) const
{
    return int(std::count_if(asked.begin(), asked.end(), [&](const Asked& a) { return a.kind == kind; }));
}

QStringList ScriptedDialogs::texts(const QString& kind) const
{
    QStringList result;
    for (const Asked& a : asked)
        if (a.kind == kind)
            result << a.text;
    return result;
}

bool RecordingForm::event(QEvent* event)
{
    if (event->type() == TWindowMessage::EventType()) {
        messages.append(static_cast<TWindowMessage*>(event)->message);
        // Returning true marks the event handled, so QWidget::event never sees it.
        return true;
    }
    return QWidget::event(event);
}

void PageTest::SetUp()
{
    sandbox = std::make_unique<AppSandbox>(language);
    app = &sandbox->start();
    form = std::make_unique<RecordingForm>();
    form->resize(792, 622);
    auto scripted = std::make_unique<ScriptedDialogs>();
    dialogs = scripted.get();
    SetPageDialogs(std::move(scripted));
}

void PageTest::TearDown()
{
    // The slot owns the ScriptedDialogs, so dialogs is nulled as soon as the slot is cleared.
    SetPageDialogs(nullptr);
    dialogs = nullptr;
    form.reset();
    sandbox.reset();
}

void PageTest::flushMessages()
{
    QCoreApplication::sendPostedEvents();
}

QStringList PageTest::folderNames(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
