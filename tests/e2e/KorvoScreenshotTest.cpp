// The main window in several languages, saved for review as
// <build>/screenshots/main-window-<language>.png.
#include <gtest/gtest.h>

#include "KorvoFixture.h"

namespace e2e {
namespace {

// Runs the main-window screenshot once for each language string listed in the instantiation below;
// GetParam yields that name, which also names the saved file.
class KorvoScreenshotTest : public KorvoTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(KorvoScreenshotTest, MainWindow)
{
    const QString language = QLatin1String(GetParam());
    // The language is set in the sandbox before the start, so the window that is checked and saved
    // is drawn in it.
    ASSERT_TRUE(sandbox.setLanguage(language));
    ASSERT_TRUE(startWithMouse());
    ASSERT_TRUE(waitForCurrentTile(0));
    EXPECT_EQ(main.geometry.size(), QSize(792, 622));
    // The root colour at the window's top-left pixel shows that the shaped window's rounded corner
    // is cut away.
    EXPECT_EQ(x.pixel(main.geometry.topLeft()), XServer::kRootColour);
    EXPECT_TRUE(profileName(0, language).has_value()) << "ProfileData.ini has a [" << GetParam() << "] section";
    const QString path = screenshotPath(QStringLiteral("main-window-") + language);
    // The saved area reaches 20 pixels past each edge, so the window's outline shows against the
    // root background.
    ASSERT_TRUE(x.saveScreenshot(path, main.geometry.adjusted(-20, -20, 20, 20))) << path.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, KorvoScreenshotTest, ::testing::Values("English", "Japanese", "Russian"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace e2e
