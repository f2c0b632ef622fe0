// The Macro page's recording: Record and Stop, and the events of the
// keyboard and mouse that become steps.
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

#include "app/App.h"
#include "device/Io_tarvox.h"
#include "device/MouseAccess.h"
#include "pages/Main_imageform_macro.h"
#include "platform/MacroRecorder.h"
#include "profile/Mousekeyboardtable.h"
#include "settings/Errors.h"

void TMainImageFormMacro::bt_RecordClick()
{
    if (recording == 1)
        return;
    ClosePopups();
    if (selectedMacroName().isEmpty() && advsg_MacroList->rowCount() == 1)
        return;
    int interval = 0;
    if (withTimeChecked_) {
        try {
            interval = CycleIntervalMs(labels_[CycleList]->text());
        } catch (const ConversionError& error) {
            showError(error.message());
            return;
        }
    }
    steps_.nextGroup = steps_.NewGroup();
    rowsBeforeRecording_ = steps_.IsEmpty() ? 0 : steps_.rowCount();
    recording = 1;
    if (withTimeChecked_) {
        tickCount = 1;
        tickInterval_ = interval;
        lastEventAt_ = clock();
        tm_Delay->start(interval);
    }
    if (!recorder().Start([this](const SRecordedEvent& event) { recordedEvent(event); })) {
        recording = 0;
        tm_Delay->stop();
        return;
    }
    // Shown pushed in: a second Record does nothing until Stop.
    bt_Record->setEnabled(false);
    if (!App().devicePath.isEmpty())
        SendWhenMouseFree(App().devicePath, [] { return SignalRecording(App().devicePath, 0); });
}

void TMainImageFormMacro::bt_StopMouseDown(int button)
{
    if (recording == 0)
        return;
    // Whatever happened before this press, the press on Stop included, is
    // recorded first.
    recorder().Flush();
    recording = 0;
    recorder().Stop();
    dropEventsAfterStop(button);
    steps_.FinishRecording();
    showSteps();
    setScrollPosition();
    tm_Delay->stop();
    bt_Record->setEnabled(recorder().Unavailable().isEmpty());
    if (!App().devicePath.isEmpty())
        SendWhenMouseFree(App().devicePath, [] { return SignalRecording(App().devicePath, 1); });
}

void TMainImageFormMacro::recordedEvent(const SRecordedEvent& event)
{
    if (recording != 1)
        return;
    recordEvent(event);
}

void TMainImageFormMacro::dropEventsAfterStop(int button)
{
    // The recorder and the button learn of the press on Stop on two roads:
    // after the flush the press is recorded, but what came after it (its
    // release) may be too. The press is the last press of that button.
    const char* object = button == MouseButton::Right    ? "Right Key"
                         : button == MouseButton::Middle ? "Middle Key"
                                                         : "Left Key";
    for (int i = steps_.rowCount() - 1; i >= rowsBeforeRecording_ && !steps_.IsEmpty(); --i) {
        const SMacroStep& row = steps_.rows[i];
        if (row.object == QLatin1String(object) && row.action == QLatin1String("MouseDown")) {
            steps_.Truncate(i + 1);
            return;
        }
    }
}

void TMainImageFormMacro::recordEvent(const SRecordedEvent& event)
{
    switch (event.kind) {
    case SRecordedEvent::KeyDown:
    case SRecordedEvent::KeyUp: {
        const int vk = event.virtualKey & 0xFF;
        if (event.kind == SRecordedEvent::KeyDown) {
            if (keyDownTable[vk])
                return;  // the keyboard repeats a held key
            AppendRecordedKey(QStringLiteral("KeyDown"), KeyCodeFromVirtualKey(vk));
            keyDownTable[vk] = true;
        } else {
            AppendRecordedKey(QStringLiteral("KeyUp"), KeyCodeFromVirtualKey(vk));
            keyDownTable[vk] = false;
        }
        return;
    }
    case SRecordedEvent::ButtonDown:
    case SRecordedEvent::ButtonUp: {
        const char* object = nullptr;
        switch (event.button) {
        case MouseButton::Left: object = "Left Key"; break;
        case MouseButton::Middle: object = "Middle Key"; break;
        case MouseButton::Right: object = "Right Key"; break;
        case MouseButton::Back: object = "IEback Key"; break;
        case MouseButton::Forward: object = "IEforward Key"; break;
        default: return;
        }
        AppendRecordedStep(QLatin1String(object), event.kind == SRecordedEvent::ButtonDown ? QStringLiteral("MouseDown")
                                                                                          : QStringLiteral("MouseUp"));
        return;
    }
    case SRecordedEvent::WheelUp:
        AppendRecordedStep(QStringLiteral("WheelUp"), QStringLiteral("Up"));
        return;
    case SRecordedEvent::WheelDown:
        AppendRecordedStep(QStringLiteral("WheelDown"), QStringLiteral("Down"));
        return;
    }
}

void TMainImageFormMacro::AppendRecordedKey(const QString& action, int code)
{
    AppendRecordedStep(KeyStepObject(code), action);
}

void TMainImageFormMacro::AppendRecordedStep(const QString& object, const QString& action)
{
    const QString cycle = labels_[CycleList] ? labels_[CycleList]->text() : QStringLiteral("12 ms");
    QString measured;
    if (withTimeChecked_) {
        updateTicks();
        try {
            measured = MeasuredDelay(cycle, tickCount);
        } catch (const ConversionError&) {
            measured = cycle;  // the lists only offer valid cycles
        }
    }
    steps_.AppendRecordedStep(object, action, cycle, withTimeChecked_, measured);
    if (withTimeChecked_) {
        tickCount = 1;
        lastEventAt_ = clock();
    }
    showSteps();
    setScrollPosition();
}

void TMainImageFormMacro::updateTicks()
{
    // One more than the whole cycles since the last event, as a tick timer
    // that never falls behind would count them.
    tickCount = int(1 + (clock() - lastEventAt_) / std::max(1, tickInterval_));
}
