// The end-to-end test programs run without a display of their own: each
// test starts its X server and talks to it through Xlib. QCoreApplication
// drives the child processes' notifications.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
