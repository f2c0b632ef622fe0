/*
 * Paints a vertical scroll bar entirely from pictures: the track stretched over the bar, the up
 * and down arrows each in one of three states, and a thumb placed by the current value.
 * mouseMoveEvent and leaveEvent keep in hoverPart_ which arrow is under the pointer. paintEvent
 * combines that with the pressed state QScrollBar reports through its style option. Until
 * SetPictures runs, every picture is null and nothing visible is drawn.
 */
#include "skin/Skin_scrollbar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>

#include "skin/Skin_windowshape.h"

namespace {

// Used as the height of both arrows and of the thumb.
constexpr int kArrowHeight = 10;

QImage picture(const QString& fullName)
{
    // The names carry their language already: split it off again.
    const qsizetype cut = fullName.lastIndexOf(QLatin1Char('_'));
    QImage image;
    // Example: "bar_up_English" splits into name "bar_up" and language "English"; with no
    // underscore, the whole name is passed for both parts.
    LoadLocalizedPng(image, fullName.left(cut), fullName.mid(cut + 1));
    return image;
}

}  // namespace

TskinScrollBar::TskinScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent)
{
    setMouseTracking(true);
    // The empty range puts the thumb at the top until the owner sets a real range.
    setRange(0, 0);
    setPageStep(1);
}

void TskinScrollBar::SetPictures(const QString& track, const QString (&up)[3], const QString (&down)[3],
                                 const QString& thumb)
{
    track_ = picture(track);
    for (int i = 0; i < 3; ++i) {
        up_[i] = picture(up[i]);
        down_[i] = picture(down[i]);
    }
    thumb_ = picture(thumb);
    update();
}

void TskinScrollBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(rect(), track_);
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The index selects a picture from up_: 1 when the up arrow is held down, 2 under the pointer,
    // 0 otherwise. Pressed wins over hover.
    const int upState = option.activeSubControls == QStyle::SC_ScrollBarSubLine && (option.state & QStyle::State_Sunken)
                            ? 1
                            : (hoverPart_ == 1 ? 2 : 0);
    const int downState = option.activeSubControls == QStyle::SC_ScrollBarAddLine && (option.state & QStyle::State_Sunken)
                              ? 1
                              : (hoverPart_ == 2 ? 2 : 0);
    painter.drawImage(QRect(0, 0, width(), kArrowHeight), up_[upState]);
    painter.drawImage(QRect(0, height() - kArrowHeight, width(), kArrowHeight), down_[downState]);
    // A fixed-size thumb moving between the arrows.
    const int travel = height() - 3 * kArrowHeight;
    const int span = maximum() - minimum();
    const int top = kArrowHeight + (span > 0 ? travel * (value() - minimum()) / span : 0);
    painter.drawImage(QRect(0, top, width(), kArrowHeight), thumb_);
}

void TskinScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    const int y = event->position().toPoint().y();
    // Rows inside the top arrow count as 1, rows inside the bottom arrow as 2, and anything
    // between as 0.
    const int part = y < kArrowHeight ? 1 : (y >= height() - kArrowHeight ? 2 : 0);
    if (part != hoverPart_) {
        hoverPart_ = part;
        update();
    }
    // Passing the event on keeps QScrollBar's own dragging and arrow handling working.
    QScrollBar::mouseMoveEvent(event);
}

void TskinScrollBar::leaveEvent(QEvent* event)
{
    // Without this reset, an arrow would stay highlighted after the pointer leaves the bar.
    hoverPart_ = 0;
    update();
    QScrollBar::leaveEvent(event);
}
