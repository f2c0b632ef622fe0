#pragma once
// The Profiles page: the profile files, and single profiles imported from
// them and exported into them.
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QTableWidget>

#include <memory>
#include <vector>

#include "pages/PageBase.h"

class TskinButton;

class TMainImageFormProfiles : public TPageBase {
public:
    explicit TMainImageFormProfiles(QWidget* form);
    ~TMainImageFormProfiles() override;

    // Shows the page with the four profile names and the folder's files.
    void ShowPage() override;

    QLabel* im_ProfileBox = nullptr;
    QLabel* im_NameBox = nullptr;
    QPushButton* bt_ProfileImport = nullptr;
    QPushButton* bt_ProfileExport = nullptr;
    QPushButton* bt_ProfileNew = nullptr;
    QPushButton* bt_ProfileLoad = nullptr;
    QPushButton* bt_ProfileDelete = nullptr;
    QPushButton* bt_ProfileSave = nullptr;
    QTableWidget* advsg_ProfileFileList = nullptr;
    QTableWidget* advsg_ProfileList = nullptr;
    QLabel* advssb_ProfileList = nullptr;

    void bt_ProfileImportClick();
    void bt_ProfileExportClick();
    void bt_ProfileNewClick();
    void bt_ProfileLoadClick();
    void bt_ProfileDeleteClick();
    void bt_ProfileSaveClick();

protected:
    void Build() override;

private:
    void refreshFileList();
    QString selectedFileName() const;
    int targetProfile() const;
    // A save dialog's answer as a profile file path; empty when cancelled or
    // refused (the working set's file is never a target).
    QString chooseTarget(const QString& proposed);
    bool isWorkingSetFile(const QString& path) const;

    std::vector<std::unique_ptr<TskinButton>> skins_;
};
