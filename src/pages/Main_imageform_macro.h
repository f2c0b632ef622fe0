#pragma once
// The Macro page: the macro files, the step grid, recording and the
// assignment of a macro to a button.
#include <QImage>
#include <QList>
#include <QRect>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

#include "macro/MacroSteps.h"
#include "pages/PageBase.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QTableWidget;
class QTimer;
class QWidget;
class TMacroRecorder;
class TskinButton;
class TskinCheckBox;
struct SRecordedEvent;
struct SdbTriggerContent;

class TMainImageFormMacro : public TPageBase {
public:
    explicit TMainImageFormMacro(QWidget* form);
    ~TMainImageFormMacro() override;

    // 1 while a recording runs: Apply, the tiles, Default and the other tabs
    // are ignored meanwhile.
    int recording = 0;

    void ShowPage() override;
    void SetPageVisible(bool visible) override;

    // Hides the page's pop-up lists.
    void ClosePopups();
    // Checks "With time" (after the default settings were restored).
    void CheckWithTime();

    // Replaces the recording backend (tests hand in a fake one).
    void SetRecorder(std::unique_ptr<TMacroRecorder> recorder);

    // The list rows a click chooses: Profile 0, Button 1, Execution 2,
    // Cycle 3, Insert 4, Mouse 5, Basic 6, Commands 7.
    enum List { ProfileList, ButtonList, ExecutionList, CycleList, InsertList, MouseList, BasicList, CommandsList };
    static constexpr int kListCount = 8;
    // A press on row `row` of a list, as the pointer gives it (y div 20).
    void ChooseRow(List list, int row);
    // The pointer over row `row` of a list.
    void HighlightRow(List list, int row);
    // Toggles a list from its combo or label.
    void ToggleList(List list);

    void bt_MacroNewClick();
    void bt_MacroDeleteClick();
    void bt_LoadClick();
    void bt_SaveClick();
    void bt_RecordClick();
    // `button`: the button that pressed Stop.
    void bt_StopMouseDown(int button = 1);
    void bt_DeleteRowClick();
    void bt_MoveUpClick();
    void bt_MoveDownClick();
    void advsg_MacroListClickCell(int row);
    void advsg_MacroClickCell(int row);
    void advssb_MacroPositionChanged(int position);

    // Recording: one event of the keyboard or mouse.
    void AppendRecordedKey(const QString& action, int code);
    void AppendRecordedStep(const QString& object, const QString& action);

    // The steps being edited, as the grid shows them.
    const TMacroSteps& steps() const { return steps_; }
    QStringList scriptLines;
    int selectedProfile = 0;
    int selectedButton = 0;
    int executionMode = 1;
    int tickCount = 1;
    // Milliseconds of a steady clock; timed recording counts its ticks from
    // it, so that a busy event loop cannot lose any.
    std::function<qint64()> clock;
    std::array<bool, 256> keyDownTable{};

protected:
    void Build() override;

private:
    class Events;
    struct PopupList;

    void buildPopups();
    void buildGrids();
    void showSteps();
    void setScrollPosition();
    void recordedEvent(const SRecordedEvent& event);
    void recordEvent(const SRecordedEvent& event);
    void updateTicks();
    void dropEventsAfterStop(int button);
    void openSubmenu(List submenu);
    void editSteps(bool (TMacroSteps::*edit)());
    void insertStep(const QString& object, const QString& action, const QString& delayText);
    void editDelayCell(int row);
    void editKeyCell(int row);
    void setLabel(QLabel* label, const QString& text, int limit, int cut);
    void drawCombo(int list, int state);
    void RefreshMacroList();
    void LoadSelectedMacro();
    QString selectedMacroName() const;
    bool macroFitsMouse(int profile, int button, const SdbTriggerContent& trigger) const;
    void showError(const QString& message) const;
    TMacroRecorder& recorder();

    std::unique_ptr<Events> events_;
    QList<PopupList*> lists_;
    std::array<QLabel*, 5> combos_{};
    std::array<QImage, 5> comboStrips_;
    std::array<QImage, 5> comboWork_;
    std::array<QLabel*, 5> labels_{};
    QPushButton* bt_Record = nullptr;
    QPushButton* bt_Stop = nullptr;
    QCheckBox* ck_WithTime = nullptr;
    QTableWidget* advsg_Macro = nullptr;
    QTableWidget* advsg_MacroList = nullptr;
    QScrollBar* advssb_Macro = nullptr;
    QTimer* tm_Delay = nullptr;
    QList<TskinButton*> buttonSkins_;
    std::unique_ptr<TskinCheckBox> withTimeSkin_;
    bool withTimeChecked_ = true;  // kept outside the control: Default may come before the page is built
    TMacroSteps steps_;
    std::unique_ptr<TMacroRecorder> recorder_;
    bool showingSteps_ = false;
    int tickInterval_ = 12;
    int rowsBeforeRecording_ = 0;
    qint64 lastEventAt_ = 0;
};
