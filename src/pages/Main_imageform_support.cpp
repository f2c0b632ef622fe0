/*
 * Builds and runs the Support page: two skinned buttons, one opening the support web address and
 * one running the version dialog. Build() picks each button's row from one of two layout tables by
 * the current language and builds it with BuildPageControl. It then registers the button with the
 * page so it shows and hides with it, and wires its click. ShowPage() stacks the page's pictures
 * under the two buttons.
 */
#include "pages/Main_imageform_support.h"

#include <QUrl>

#include "app/App.h"
#include "app/ProductInfo.h"
#include "dialogs/FORM_Version.h"
#include "pages/PageControls.h"
#include "platform/UrlOpener.h"
#include "skin/Skin_button.h"

namespace {

// The buttons' captions are longer in Russian: they sit further apart.
const PageControlRow kButtons[] = {
    {"bt_Support", PageControlKind::Button, "OnlineSupport", "rectWH,237,459,31,31"},
    {"bt_Version", PageControlKind::Button, "VersionInfo", "rectWH,407,459,31,31"},
};
// The Russian rows keep each button's size and height and only move them apart: Support 25 pixels
// further left, Version 25 further right.
const PageControlRow kRussianButtons[] = {
    {"bt_Support", PageControlKind::Button, "OnlineSupport", "rectWH,212,459,31,31"},
    {"bt_Version", PageControlKind::Button, "VersionInfo", "rectWH,432,459,31,31"},
};

}  // namespace

TMainImageFormSupport::TMainImageFormSupport(QWidget* form)
    : TPageBase(form, QStringLiteral("im_SupportBackgroundImage"), QStringLiteral("im_SupportBackgroundImage2"),
                QStringLiteral("SupportBackground"))
{
}

TMainImageFormSupport::~TMainImageFormSupport() = default;

void TMainImageFormSupport::Build()
{
    const bool russian = App().language == QLatin1String("Russian");
    // Build runs once, from EnsureBuilt, so the language read here fixes the buttons' places for
    // the rest of the page's life.
    QPushButton* buttons[2] = {};
    for (int i = 0; i < 2; ++i) {
        // Index i picks the same control from either table, 0 the support button and 1 the version
        // button; the cast holds because every row here is a Button row.
        const PageControlRow& row = russian ? kRussianButtons[i] : kButtons[i];
        buttons[i] =
            AddControl(static_cast<QPushButton*>(BuildPageControl(form_, row, skins_)), QLatin1String(row.name));
    }
    bt_Support = buttons[0];
    bt_Version = buttons[1];
    QObject::connect(bt_Support, &QPushButton::clicked, form_, [this] { bt_SupportClick(); });
    QObject::connect(bt_Version, &QPushButton::clicked, form_, [this] { bt_VersionClick(); });
}

void TMainImageFormSupport::ShowPage()
{
    SetPageVisible(true);
    background_->lower();
    panel_->raise();
    // The buttons are raised after the panel so they sit on top of its picture and stay clickable.
    bt_Support->raise();
    bt_Version->raise();
}

void TMainImageFormSupport::bt_SupportClick()
{
    // A desktop without a browser leaves the page as it is; nothing to say.
    UrlOpener().Open(QUrl(SupportAddress()));
}

void TMainImageFormSupport::bt_VersionClick()
{
    // With no version dialog the click does nothing.
    if (VersionForm)
        VersionForm->exec();
}
