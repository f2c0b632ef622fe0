#pragma once
// The Support page: the support web page and the version dialog.
#include <QRect>

#include "pages/PageBase.h"

class TMainImageFormSupport : public TPageBase {
public:
    explicit TMainImageFormSupport(QWidget* form);
};
