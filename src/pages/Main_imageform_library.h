#pragma once
// The Library page: the macro library, macros put on buttons and taken
// from the mouse.
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QTableWidget>

#include <memory>
#include <vector>

#include "pages/PageBase.h"

class TskinButton;

class TMainImageFormLibrary : public TPageBase {
public:
    explicit TMainImageFormLibrary(QWidget* form);
    ~TMainImageFormLibrary() override;

    void ShowPage() override;
    // Also closes the pop-up lists.
    void SetPageVisible(bool visible) override;
    // Hides the page's pop-up lists.
    void ClosePopups();
    // Lists the macro files of the Macro folder.
    void RefreshLibraryList();

    QLabel* im_MacroLibraryBox = nullptr;
    QLabel* im_LibraryProfileCombo = nullptr;
    QLabel* im_LibraryButtonCombo = nullptr;
    QLabel* im_SelectProfileFile = nullptr;
    QLabel* im_SelectButtonFile = nullptr;
    QLabel* lb_SelectProfileFile = nullptr;
    QLabel* lb_SelectButtonFile = nullptr;
    QPushButton* bt_LibraryArrowImport = nullptr;
    QPushButton* bt_LibraryArrowExport = nullptr;
    QPushButton* bt_LibraryDelete = nullptr;
    QPushButton* bt_LibraryImport = nullptr;
    QPushButton* bt_LibraryExport = nullptr;
    QTableWidget* advsg_MacroFileList = nullptr;

    // The profile (0..3) and button (0..6) chosen; -1 until chosen.
    int selectedProfile = -1;
    int selectedButton = -1;

    void bt_LibraryArrowImportClick();
    void bt_LibraryArrowExportClick();
    void bt_LibraryDeleteClick();
    void bt_LibraryImportClick();
    void bt_LibraryExportClick();

protected:
    void Build() override;

private:
    class Events;
    friend class Events;

    // One combo with its pop-up list.
    struct Chooser {
        QLabel* combo = nullptr;
        QLabel* label = nullptr;
        QLabel* list = nullptr;
        QImage comboStrip, comboFrame;
        QImage normal, select, work;
        int rows = 0;
        int highlighted = -1;
        const char* prompt = "";     // the label's text until a choice
        const char* rowPrefix = "";  // row r reads prefix + number
        int firstNumber = 0;
        int* selected = nullptr;
    };

    void buildChooser(Chooser& chooser, const char* comboName, const char* labelName, const char* listName,
                      const QString& comboPlace, const QString& labelPlace, const QString& listSize,
                      const QString& listPicture);
    void resetChooser(Chooser& chooser);
    void toggleList(Chooser& chooser);
    void hoverCombo(Chooser& chooser, bool inside);
    void hoverList(Chooser& chooser, int y);
    void chooseRow(Chooser& chooser, int y);
    bool choicesMade() const;
    void ExportMacroFromDump();

    Chooser profileChooser_;
    Chooser buttonChooser_;
    Events* events_ = nullptr;
    std::vector<std::unique_ptr<TskinButton>> skins_;
};
