/*
 * A horizontal slider that paints only its thumb picture and handles the mouse itself. A press on
 * the thumb starts a drag, and a press beside it pages by two. Moves during a drag set the value
 * through ValueAt. thumbLeft and ValueAt map between values and pixels over the width minus the
 * thumb width, which keeps the thumb inside the bar at both ends. The mask keeps only the thumb's
 * band of rows and is rebuilt on resize and whenever a new thumb is set.
 */
#include "skin/Skin_trackbar.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "skin/Skin_windowshape.h"

TskinTrackBar::TskinTrackBar(QWidget* parent) : QAbstractSlider(parent)
{
    setOrientation(Qt::Horizontal);
    setFocusPolicy(Qt::NoFocus);
    // Only the thumb is painted, so the panel behind must show through the rest of the bar.
    setAttribute(Qt::WA_TranslucentBackground);
    // A click beside the thumb moves it one page, as the system's bars do.
    setPageStep(2);
    // paintEvent places the thumb from the value and range, so any change to either needs a
    // repaint.
    connect(this, &QAbstractSlider::valueChanged, this, [this] { update(); });
    connect(this, &QAbstractSlider::rangeChanged, this, [this] { update(); });
}

bool TskinTrackBar::SetThumb(const QString& name, int thumbTop)
{
    QImage picture;
    if (!LoadLocalizedPng(picture, name, QStringLiteral("English")))
        return false;
    // The thumb and its band change only after the picture has loaded.
    thumb_ = picture;
    thumbTop_ = thumbTop;
    updateMask();
    update();
    return true;
}

int TskinTrackBar::thumbLeft(int value) const
{
    const int span = width() - thumb_.width();
    const int steps = maximum() - minimum();
    if (span <= 0 || steps <= 0)
        return 0;
    // Example: a 200-pixel bar with a 20-pixel thumb gives span 180; value 5 of 0..10 puts the
    // thumb's left edge at 90.
    return static_cast<int>(std::lround(double(value - minimum()) * span / steps));
}

QRect TskinTrackBar::ThumbRect() const
{
    return QRect(thumbLeft(value()), thumbTop_, thumb_.width(), thumb_.height());
}

int TskinTrackBar::ValueAt(int x) const
{
    const int span = width() - thumb_.width();
    const int steps = maximum() - minimum();
    if (span <= 0 || steps <= 0)
        return minimum();
    // x is taken as the thumb's centre. Example: x 100 with a 20-pixel thumb gives 90, which
    // scales to 90 * 10 / 180 = 5 on 0..10. The clamp turns points past either end into the
    // minimum or maximum.
    const double centre = x - thumb_.width() / 2.0;
    const int value = minimum() + static_cast<int>(std::lround(centre * steps / span));
    return std::clamp(value, minimum(), maximum());
}

void TskinTrackBar::updateMask()
{
    if (thumb_.isNull())
        return;
    // The region spans the full width but only the thumb's rows, so elsewhere the pointer reaches
    // whatever lies below.
    setMask(QRegion(0, thumbTop_, width(), thumb_.height()));
}

void TskinTrackBar::resizeEvent(QResizeEvent* event)
{
    QAbstractSlider::resizeEvent(event);
    updateMask();
}

void TskinTrackBar::paintEvent(QPaintEvent*)
{
    if (thumb_.isNull())
        return;
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(0.4);
    painter.drawImage(ThumbRect().topLeft(), thumb_);
}

void TskinTrackBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        // Ignoring other buttons lets the event go on to the parent.
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    const QRect thumb = ThumbRect();
    // Both thumb edges count as on the thumb, since QRect::right() is the last pixel column.
    if (at.x() >= thumb.left() && at.x() <= thumb.right()) {
        dragging_ = true;
        // Keeping the grab point's distance from the thumb centre stops the thumb from jumping
        // under the pointer when a drag starts.
        grabOffset_ = at.x() - thumb.center().x();
        setSliderDown(true);
    } else {
        // Pages by the page step of 2 toward the side that was clicked.
        triggerAction(at.x() < thumb.left() ? SliderPageStepSub : SliderPageStepAdd);
    }
    event->accept();
}

void TskinTrackBar::mouseMoveEvent(QMouseEvent* event)
{
    // Only a drag that started on the thumb moves it.
    if (!dragging_)
        return;
    // Subtracting the grab offset turns the pointer position back into the thumb-centre position
    // that ValueAt expects.
    setValue(ValueAt(event->position().toPoint().x() - grabOffset_));
    event->accept();
}

void TskinTrackBar::mouseReleaseEvent(QMouseEvent* event)
{
    // The drag ends only on a left-button release.
    if (!dragging_ || event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    setSliderDown(false);
    event->accept();
}
