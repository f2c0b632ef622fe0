#pragma once
#include <QByteArray>

// The memory a simulated mouse starts with when it is given no image.
QByteArray DefaultSimImage();
