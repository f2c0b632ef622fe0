#pragma once
// What every page of the main window shares: its controls are children of
// the main window, shown and hidden as a group; the window background and
// the page's panel picture lie under everything else. A page builds its
// controls and loads its pictures the first time it is needed, so that the
// program's start touches only the pictures of its first window.
#include <QLabel>
#include <QList>
#include <QString>

class QWidget;

class TPageBase {
public:
    virtual ~TPageBase();
    TPageBase(const TPageBase&) = delete;
    TPageBase& operator=(const TPageBase&) = delete;

    // Shows the page (building it first when needed).
    virtual void ShowPage();
    // Shows or hides every control of the page.
    virtual void SetPageVisible(bool visible);

    bool built() const { return built_; }
    bool pageVisible() const { return visible_; }

protected:
    // `backgroundName` and `panelName` are the object names of the two
    // picture labels; `panelPicture` the page's panel picture.
    TPageBase(QWidget* form, QString backgroundName, QString panelName, QString panelPicture);

    // Creates the controls once; called before the page is first shown or
    // read. Pages add their controls in Build().
    void EnsureBuilt();
    virtual void Build() {}

    // Registers a control of the page (shown and hidden with it); returns it.
    template <typename Control>
    Control* AddControl(Control* control, const QString& name)
    {
        control->setObjectName(name);
        control->setVisible(visible_);
        controls_.append(control);
        return control;
    }

    QWidget* const form_;
    QLabel* background_ = nullptr;
    QLabel* panel_ = nullptr;

private:
    const QString backgroundName_;
    const QString panelName_;
    const QString panelPicture_;
    bool built_ = false;
    bool visible_ = false;
    QList<QWidget*> controls_;
};

// A picture by name for the current language, decoded once and shared by
// every control that shows it.
QPixmap SharedPicture(const QString& name);
