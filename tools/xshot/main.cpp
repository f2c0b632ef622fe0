// korvo-xshot: saves what the X display shows, for the run script on a
// machine without a screen. Waits (within a deadline) until a top-level
// window whose title matches shows something other than one flat colour.
//   korvo-xshot FILE.png [TITLE-REGEX]
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>

#include <cstdio>

#include "platform/WindowFinder.h"

namespace {

constexpr int kDeadlineMs = 20000;

bool flat(const QImage& image)
{
    if (image.isNull())
        return true;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: korvo-xshot FILE.png [TITLE-REGEX]\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QRegularExpression title(argc == 3 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("."));
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "korvo-xshot: no screen\n");
        return 1;
    }
    const QDeadlineTimer deadline(kDeadlineMs);
    QImage shot;
    for (;;) {
        const QRect area = TopLevelWindowGeometry(title);
        if (!area.isEmpty()) {
            shot = screen->grabWindow(0).toImage();
            if (!flat(shot.copy(area)))
                break;
        }
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "korvo-xshot: no window titled like \"%s\" showed within %d s\n",
                         qUtf8Printable(title.pattern()), kDeadlineMs / 1000);
            return 1;
        }
        QThread::msleep(100);
    }
    if (!shot.save(file, "PNG")) {
        std::fprintf(stderr, "korvo-xshot: cannot write %s\n", qUtf8Printable(file));
        return 1;
    }
    return 0;
}
