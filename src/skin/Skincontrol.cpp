/*
 * Turns an ordinary Qt button into a skinned one. SetSkin loads a four-frame sprite, sizes the
 * control to one frame and cuts its outline from frame 0. On its first successful call it installs
 * the event filter and the signal connections. From then on, the filter takes over Paint events
 * and draws the frame that the subclass's ComposeFrame yields, through an offscreen buffer. Track
 * and the common events decide when to ask for a repaint. hover_ and down_ are the state the
 * subclasses read.
 */
#include "skin/Skincontrol.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

#include "skin/Skin_windowshape.h"

namespace {

// Qt check boxes and radio buttons react to clicks on their indicator only;
// a skinned one is all picture, so the whole control is its click area.
class WholeControlClickStyle : public QProxyStyle {
public:
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override
    {
        // The whole control rectangle becomes the click area for both kinds of checkable button;
        // every other element keeps the base style's rectangle.
        if (element == SE_CheckBoxClickRect || element == SE_RadioButtonClickRect)
            return option->rect;
        return QProxyStyle::subElementRect(element, option, widget);
    }
};

QStyle* wholeControlClickStyle()
{
    // One style is shared by all controls and parented to the application object; the QPointer
    // clears if it is destroyed, so the next call builds a new one.
    static QPointer<QStyle> style;
    if (!style) {
        style = new WholeControlClickStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

}  // namespace

bool IsCommonRepaintEvent(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::EnabledChange:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

bool IsLeftButtonEvent(const QEvent* event)
{
    // Precondition: the event is a mouse event. The Track overrides call this only for press,
    // release and double-click events.
    return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
}

SkinControl::SkinControl(QAbstractButton* control) : control_(control) {}

QAbstractButton* SkinControl::button() const
{
    // Yields null once the watched widget has been destroyed, because the QPointer is then null.
    return static_cast<QAbstractButton*>(control_.data());
}

SkinControl::~SkinControl()
{
    // The control may already be gone, in which case the QPointer is null and there is no filter
    // to remove.
    if (control_)
        control_->removeEventFilter(this);
}

bool SkinControl::SetSkin(const QString& name, const QString& language)
{
    if (!control_)
        return false;
    // The scale depends on the control's screen, so a high-density screen picks the @2x sprite
    // when one exists.
    const QString path = PictureResourceForScale(name, language, PictureScaleFor(control_));
    QImage sprite;
    if (path.isEmpty() || !sprite.load(path, "PNG"))
        return false;
    // CheckableSkin::ComposeFrame checks for this format before overlaying its frames.
    sprite_ = sprite.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int scale = pixelRatio();
    // Example: a 2x sprite of 64 by 256 pixels gives scale 2 and a control of 32 by 32 (256 / 2 /
    // 4).
    control_->resize(sprite_.width() / scale, sprite_.height() / scale / 4);

    // The buffer is rebuilt at the new size before frame 0 is drawn, so the outline is cut from
    // frame 0 at the control's exact size.
    resetBuffer();
    engine_.CopyFrame(frame_, sprite_, 0, 4);
    QPainter(&buffer_).drawImage(0, 0, frame_);
    engine_.SetRegionFromCanvas(control_, buffer_);

    // Calling SetSkin again, for example to change the skin, must not add a second filter or
    // duplicate connections.
    if (!installed_)
        install();
    control_->update();
    return true;
}

void SkinControl::install()
{
    installed_ = true;
    control_->installEventFilter(this);
    control_->setMouseTracking(true);
    QAbstractButton* control = button();
    // Only check boxes and radio buttons need the enlarged click area.
    if (control->isCheckable())
        control->setStyle(wholeControlClickStyle());
    // Qt reports the pushed-in state through these signals rather than an
    // event; they stand for the button's set-state message.
    connect(control, &QAbstractButton::pressed, this, [this] {
        down_ = true;
        control_->update();
    });
    connect(control, &QAbstractButton::released, this, [this] {
        down_ = false;
        control_->update();
    });
    connect(control, &QAbstractButton::toggled, this, [this] { control_->update(); });
}

bool SkinControl::eventFilter(QObject* watched, QEvent* event)
{
    // The filter may see events for other objects; those pass through untouched.
    if (watched != control_)
        return false;
    if (event->type() == QEvent::Paint) {
        paint();
        return true;  // the skin replaces the control's own painting
    }
    // Returning false lets the button still handle clicks and keys itself; only the picture is
    // replaced.
    if (Track(event) || IsCommonRepaintEvent(event))
        control_->update();
    return false;
}

int SkinControl::pixelRatio() const
{
    // Example: a device pixel ratio of 2.0 gives 2, and a plain sprite gives 1.
    return qMax(1, qRound(sprite_.devicePixelRatio()));
}

void SkinControl::resetBuffer()
{
    const int scale = pixelRatio();
    // The buffer is sized in device pixels and tagged with the ratio, so painters address it in
    // logical pixels.
    buffer_ = QImage(control_->size() * scale, QImage::Format_ARGB32_Premultiplied);
    buffer_.setDevicePixelRatio(scale);
    buffer_.fill(Qt::transparent);
}

void SkinControl::ComposeFrame(QImage& frame) const
{
    engine_.CopyFrame(frame, sprite_, FrameIndex(), 4);
}

void SkinControl::paint()
{
    // A zero-sized control would give an empty buffer, so nothing is painted.
    if (control_->size().isEmpty())
        return;
    // A resize after SetSkin leaves the buffer at the old size, so it is rebuilt here.
    if (buffer_.size() != control_->size() * pixelRatio())
        resetBuffer();
    ComposeFrame(frame_);
    {
        QPainter composer(&buffer_);
        // Source mode replaces the previous frame's pixels, transparency included, instead of
        // blending the new frame over the old one.
        composer.setCompositionMode(QPainter::CompositionMode_Source);
        composer.drawImage(0, 0, frame_);
    }
    // The buffer is drawn at the control's origin in logical pixels.
    QPainter(control_.data()).drawImage(0, 0, buffer_);
}
