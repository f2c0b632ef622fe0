#pragma once
// The Profiles page: the profile files, and single profiles imported from
// them and exported into them.
#include <QRect>

#include "pages/PageBase.h"

class TMainImageFormProfiles : public TPageBase {
public:
    explicit TMainImageFormProfiles(QWidget* form);
};
