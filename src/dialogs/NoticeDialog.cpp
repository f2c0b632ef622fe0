/*
 * Gives the picture dialogs their shared behaviour. The first time a dialog is about to show,
 * ensureCreated loads the localized background, sizes the window to it, makes it draggable, lets
 * the subclass build its controls in FormCreate, and then cuts the window to the picture's shape.
 * Every show after that recentres the dialog and calls FormShow. A file-static guarded pointer
 * holds the main window the dialogs centre over.
 */
#include "dialogs/NoticeDialog.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "app/App.h"
#include "skin/Placecontrol.h"
#include "skin/Skin_button.h"
#include "skin/Skin_windowshape.h"
#include "skin/Windowdrag.h"

namespace {

QPointer<QWidget>& mainWindow()
{
    // A QPointer turns null by itself when the main window is destroyed, so dialogs then fall back
    // to centring on a screen.
    static QPointer<QWidget> window;
    return window;
}

}  // namespace

void SetMainWindowForDialogs(QWidget* window)
{
    mainWindow() = window;
}

QWidget* MainWindowForDialogs()
{
    return mainWindow();
}

void CentreWindow(QWidget* dialog, const QWidget* over)
{
    QRect area;
    if (over) {
        area = over->frameGeometry();
    } else {
        const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        area = screen->geometry();
    }
    // Example: an area 1000 wide at x 100 and a dialog 301 wide give x = 100 + 699 / 2 = 449.
    dialog->move(area.left() + (area.width() - dialog->width()) / 2, area.top() + (area.height() - dialog->height()) / 2);
}

TNoticeDialog::TNoticeDialog(const QString& objectName, const QString& title, const QString& backgroundPicture,
                             Placement placement)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint), backgroundPicture_(backgroundPicture),
      placement_(placement)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setModal(true);
    im_BackgroundImage = new QLabel(this);
    im_BackgroundImage->setObjectName(QStringLiteral("im_BackgroundImage"));
}

TNoticeDialog::~TNoticeDialog()
{
    // The skin objects made by AddSkinnedButton are deleted here; the buttons themselves are
    // children of the dialog.
    qDeleteAll(skins_);
}

QPushButton* TNoticeDialog::AddSkinnedButton(const QString& name, const QString& picture, const QString& place)
{
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    PlaceControl(button, place);
    auto* skin = new TskinButton(button);
    skin->SetSkin(picture, App().language);
    skins_.append(skin);
    return button;
}

void TNoticeDialog::ensureCreated()
{
    if (created_)
        return;
    created_ = true;
    LoadLocalizedPicture(im_BackgroundImage, backgroundPicture_, App().language);
    im_BackgroundImage->move(0, 0);
    im_BackgroundImage->adjustSize();
    setFixedSize(im_BackgroundImage->size());
    InstallBackgroundDrag(im_BackgroundImage);
    FormCreate();
    SetWindowShapeFromImage(this, im_BackgroundImage);
}

void TNoticeDialog::setVisible(bool visible)
{
    // Only a change from hidden to shown builds and places the dialog, so showing an open dialog
    // neither moves it nor calls FormShow again.
    if (visible && !isVisible()) {
        ensureCreated();
        CentreWindow(this, placement_ == Placement::OverMainWindow ? MainWindowForDialogs() : nullptr);
        FormShow();
    }
    QDialog::setVisible(visible);
}

void TNoticeDialog::closeEvent(QCloseEvent* event)
{
    // A close request while hidden (a stray Alt+F4) must not end anything.
    if (!isVisible()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
