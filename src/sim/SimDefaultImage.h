#pragma once
#include <QByteArray>

// The memory a simulated mouse starts with when it is given no image: the
// encoded default profile set, or erased memory should that fail.
QByteArray DefaultSimImage();
