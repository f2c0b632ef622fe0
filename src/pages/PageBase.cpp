/*
 * Builds the shared part of a main-window page on first need and caches decoded pictures.
 * SetPageVisible(true) calls EnsureBuilt, which creates the background and panel labels and then
 * lets the page's own Build add its controls. Only after that is every registered control shown or
 * hidden together.
 */
#include "pages/PageBase.h"

#include <QHash>
#include <QPixmap>
#include <QWidget>

#include "app/App.h"
#include "skin/Placecontrol.h"
#include "skin/Skin_windowshape.h"
#include "skin/Windowdrag.h"

QPixmap SharedPicture(const QString& name)
{
    // The cache lasts for the process and is keyed by name and language, so "Logo" under "English"
    // is kept as "Logo_English". Switching language decodes the picture again, and whatever the
    // first load gives is kept and never reloaded.
    static QHash<QString, QPixmap> pictures;
    const QString key = name + QLatin1Char('_') + App().language;
    auto found = pictures.constFind(key);
    if (found != pictures.constEnd())
        return *found;
    QImage image;
    LoadLocalizedPng(image, name, App().language);
    return *pictures.insert(key, QPixmap::fromImage(image));
}

TPageBase::TPageBase(QWidget* form, QString backgroundName, QString panelName, QString panelPicture)
    : form_(form), backgroundName_(std::move(backgroundName)), panelName_(std::move(panelName)),
      panelPicture_(std::move(panelPicture))
{
}

TPageBase::~TPageBase() = default;

void TPageBase::EnsureBuilt()
{
    if (built_)
        return;
    // The flag is set before anything is created, so this body runs at most once per page.
    built_ = true;
    background_ = AddControl(new QLabel(form_), backgroundName_);
    background_->setPixmap(SharedPicture(QStringLiteral("MainFormBackground")));
    background_->move(0, 0);
    background_->adjustSize();
    panel_ = AddControl(new QLabel(form_), panelName_);
    panel_->setPixmap(SharedPicture(panelPicture_));
    PlaceControl(panel_, QStringLiteral("rectWH,7,144,780,377"));
    InstallBackgroundDrag(background_);
    InstallBackgroundDrag(panel_);
    // Controls added by Build take visible_ through AddControl; on the first show that is still
    // the old value, so they start hidden.
    Build();
    // Built later than the shell, the page must not cover the tabs and
    // tiles: its two pictures go to the bottom of the window.
    panel_->lower();
    background_->lower();
}

void TPageBase::ShowPage()
{
    SetPageVisible(true);
}

void TPageBase::SetPageVisible(bool visible)
{
    if (visible)
        EnsureBuilt();
    // visible_ changes only after building, so every control built above starts hidden and the
    // loop below shows them all at once.
    visible_ = visible;
    for (QWidget* control : std::as_const(controls_))
        control->setVisible(visible);
}
