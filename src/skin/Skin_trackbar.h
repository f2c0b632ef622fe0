#pragma once
// A horizontal track bar drawn as a thumb picture only: the scale is printed
// on the page panel behind it, so the bar paints no groove, ticks or hint.
// The thumb runs in one band of rows; the rest of the bar lets the pointer
// through to what lies below (bars of one DPI level overlap).
#include <QAbstractSlider>
#include <QImage>

class TskinTrackBar : public QAbstractSlider {
public:
    explicit TskinTrackBar(QWidget* parent);

    // Loads the thumb picture (English only, as every bar uses) and puts its
    // band `thumbTop` rows below the bar's top. False (bar unchanged) when
    // the picture is missing.
    bool SetThumb(const QString& name, int thumbTop);

    // The thumb's rectangle in bar coordinates for the current position.
    QRect ThumbRect() const;
    // The bar position whose thumb centre lies nearest to `x`.
    int ValueAt(int x) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int thumbLeft(int value) const;
    void updateMask();

    QImage thumb_;
    int thumbTop_ = 0;
    bool dragging_ = false;
    int grabOffset_ = 0;
};
