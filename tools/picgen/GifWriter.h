#pragma once
// A small animated-GIF encoder: one global palette of at most 256 colours
// chosen from the frames, LZW-compressed frames, played once.
#include <QByteArray>
#include <QImage>
#include <QList>

// The GIF file of `frames` (all of one size), each shown `delayCs`
// hundredths of a second. Empty when there are no frames.
QByteArray EncodeGif(const QList<QImage>& frames, int delayCs);
