#pragma once
// The Support page: the support web page and the version dialog.
#include <QPushButton>
#include <QRect>

#include <memory>
#include <vector>

#include "pages/PageBase.h"

class TskinButton;

class TMainImageFormSupport : public TPageBase {
public:
    explicit TMainImageFormSupport(QWidget* form);
    ~TMainImageFormSupport() override;

    void ShowPage() override;

    QPushButton* bt_Support = nullptr;
    QPushButton* bt_Version = nullptr;

protected:
    void Build() override;

private:
    void bt_SupportClick();
    void bt_VersionClick();

    std::vector<std::unique_ptr<TskinButton>> skins_;
};
