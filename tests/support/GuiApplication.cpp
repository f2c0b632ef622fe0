// Compiled into widget tests: one QApplication for the whole test program,
// created before the first test and destroyed after the last.
#include <QApplication>

#include <gtest/gtest.h>

namespace {

class GuiApplication : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Pages set the desktop's pointer settings; on a GNOME desktop they
        // would go to its real settings, so GIO keeps them in memory.
        qputenv("GSETTINGS_BACKEND", "memory");
        static int argc = 1;
        static char name[] = "korvo-test";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override { delete app_; }

private:
    QApplication* app_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new GuiApplication);

}  // namespace
