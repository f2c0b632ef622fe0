#include "pages/PageControls.h"

#include <QLabel>
#include <QPushButton>

#include "app/App.h"
#include "pages/PageBase.h"
#include "skin/Placecontrol.h"
#include "skin/Skin_button.h"
#include "skin/Windowdrag.h"

QWidget* BuildPageControl(QWidget* form, const PageControlRow& row, std::vector<std::unique_ptr<TskinButton>>& skins)
{
    const QString place = QLatin1String(row.place);
    if (row.kind == PageControlKind::Picture) {
        auto* picture = new QLabel(form);
        picture->setPixmap(SharedPicture(QLatin1String(row.picture)));
        PlaceControl(picture, place);
        picture->adjustSize();
        InstallBackgroundDrag(picture);
        return picture;
    }
    auto* button = new QPushButton(form);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(QString::fromUtf8(row.hint));
    PlaceControl(button, place);
    auto skin = std::make_unique<TskinButton>(button);
    skin->SetSkin(QLatin1String(row.picture), App().language);
    skins.push_back(std::move(skin));
    return button;
}
