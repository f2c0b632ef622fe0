#pragma once
// A vertical scroll bar drawn from pictures: the track stretched over the
// whole bar, 10-pixel arrows at both ends (normal, pressed, pointer over)
// and a stretched thumb.
#include <QImage>
#include <QScrollBar>

class TskinScrollBar : public QScrollBar {
public:
    explicit TskinScrollBar(QWidget* parent);

    // Pictures by their full resource names (no language lookup).
    void SetPictures(const QString& track, const QString (&up)[3], const QString (&down)[3], const QString& thumb);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage track_;
    QImage up_[3];
    QImage down_[3];
    QImage thumb_;
    int hoverPart_ = 0;  // 0 none, 1 up arrow, 2 down arrow
};
