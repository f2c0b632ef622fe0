#pragma once
// Frames and bands copied out of picture strips: two-state row and combo
// pictures, the highlighted row of the pop-up lists, the progress bar.
// Every division is an integer division; a count below 1 copies nothing.
// Bands are counted in the pictures' own pixels, so high-density pictures
// (twice the pixels, device pixel ratio 2) work alike.
#include <QImage>

class QLabel;
class QPainter;

// `buffer` becomes frame `index` of `frameCount` stacked frames of
// `source`; `target` shows it.
void ShowStripFrame(const QImage& source, QImage& buffer, QLabel* target, int frameCount, int index);

// Band `index` of `bandCount` stacked bands of `source` is copied to the
// same place of `buffer`; `target` shows `buffer`.
void HighlightBand(const QImage& source, QImage& buffer, QLabel* target, int bandCount, int index);

// As HighlightBand, but `buffer` is drawn at 0, 0 with `surface`, the
// painter of the list's drawing surface.
void DrawBand(const QImage& source, QImage& buffer, QPainter& surface, int bandCount, int index);

// The left part of `full` up to step `step` of `steps` is copied onto
// `empty`, which `target` then shows; what was copied before stays.
void FillProgress(const QImage& full, QImage& empty, QLabel* target, int steps, int step);
