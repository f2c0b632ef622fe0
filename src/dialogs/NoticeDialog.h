#pragma once
// What the small picture dialogs share: a borderless window cut to the shape
// of its background picture (which carries all its text), dragged by that
// background, closed by a close request only while it shows. The pictures
// load when the dialog first shows, not at start.
#include <QDialog>
#include <QLabel>

class TskinButton;
class QPushButton;

class TNoticeDialog : public QDialog {
public:
    QLabel* im_BackgroundImage = nullptr;

    // Where a dialog opens: centred on the screen, or over the main window.
    enum class Placement { ScreenCentre, OverMainWindow };

protected:
    TNoticeDialog(const QString& objectName, const QString& title, const QString& backgroundPicture,
                  Placement placement);
    ~TNoticeDialog() override;

    // Builds the dialog's own controls once, after the background is in place.
    virtual void FormCreate() {}
    // Every show, after placing the dialog.
    virtual void FormShow() {}

    // A push button skinned with `picture`, placed by a layout text.
    QPushButton* AddSkinnedButton(const QString& name, const QString& picture, const QString& place);

    // Builds and places the dialog before its window is mapped.
    void setVisible(bool visible) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ensureCreated();

    const QString backgroundPicture_;
    const Placement placement_;
    bool created_ = false;
    QList<TskinButton*> skins_;
};

// The window the dialogs centre over; null before there is one.
void SetMainWindowForDialogs(QWidget* window);
QWidget* MainWindowForDialogs();

// Centres `dialog` over `over` (halves rounded towards zero), or on its
// screen when `over` is null.
void CentreWindow(QWidget* dialog, const QWidget* over);
