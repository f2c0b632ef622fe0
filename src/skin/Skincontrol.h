#pragma once
// What TskinButton, TskinCheckBox and TskinRadioButton share: a four-frame
// sprite painted over an ordinary Qt button, the control cut to the outline
// of frame 0, and an event filter that tracks the pointer and the pressed
// state and repaints on the events that can change the picture. On a
// high-density screen the sprite is the one twice as large; sizes and
// outlines stay in logical pixels.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include "skin/Skin_graphiceengine.h"

class QAbstractButton;
class QEvent;
class QWidget;

class SkinControl : public QObject {
public:
    ~SkinControl() override;
    SkinControl(const SkinControl&) = delete;
    SkinControl& operator=(const SkinControl&) = delete;

    // Loads the sprite, sizes the control to one frame, cuts its outline from
    // frame 0 and takes over its painting. False (control unchanged) when
    // the picture is missing.
    bool SetSkin(const QString& name, const QString& language);

    bool hover() const { return hover_; }
    bool down() const { return down_; }

protected:
    explicit SkinControl(QAbstractButton* control);

    // The frame (0..3) the control's current state shows.
    virtual int FrameIndex() const = 0;
    // The picture the control's current state shows: frame FrameIndex().
    virtual void ComposeFrame(QImage& frame) const;
    // Updates the state for `event`; true when the picture may have changed.
    virtual bool Track(const QEvent* event) = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The control is watched as a QWidget: its events keep arriving while it
    // is being destroyed, when it is no longer a button.
    QAbstractButton* button() const;

    bool installed_ = false;
    TskinGraphiceEngine engine_;
    QPointer<QWidget> control_;
    QImage sprite_;
    QImage buffer_;
    QImage frame_;
    bool hover_ = false;
    bool down_ = false;

private:
    void install();
    void paint();
    // Device pixels per logical pixel of the sprite.
    int pixelRatio() const;
    void resetBuffer();
};

// Events every skinned control repaints on.
bool IsCommonRepaintEvent(const QEvent* event);
bool IsLeftButtonEvent(const QEvent* event);
