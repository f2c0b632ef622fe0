#pragma once
// End-to-end tests of the program itself: its windows by title, its
// controls by their place in the main window, and what it wrote.
#include <QPoint>
#include <QRect>
#include <QString>

#include "Fixture.h"

namespace e2e {

namespace title {
inline const QString kMain = QStringLiteral("Korvo Software (simulated mouse)");
inline const QString kLoading = QStringLiteral("Korvo Software - Loading");
inline const QString kNoMouse = QStringLiteral("Korvo Software - No mouse");
inline const QString kProgramming = QStringLiteral("Programming");
inline const QString kMessage = QStringLiteral("Korvo Software - Message");
inline const QString kDefaults = QStringLiteral("Korvo Software - Default settings");
inline const QString kMessageBox = QStringLiteral("Korvo Software");
}  // namespace title

// Places in the main window (client coordinates, English layout).
namespace place {
inline const QPoint kApply(702 + 40, 568 + 14);
inline const QPoint kDefault(702 + 40, 532 + 14);
inline const QPoint kClose(757 + 14, 8 + 11);
inline const QPoint kMinimize(727 + 14, 9 + 11);
inline const QPoint kNoMouseClose(386 + 14, 7 + 11);
inline const QPoint kDefaultsYes(146 + 39, 191 + 14);
inline const QPoint kDefaultsNo(249 + 39, 191 + 14);
// Between the tabs and the page: background of the tab bar.
inline const QPoint kTabBarBackground(6 + 300, 104 + 38);
// The six tabs, Button first; a point of each tab's own picture, clear of its text.
QPoint Tab(int tab);
QRect ProfileNameLabel(int profile);
QRect ProfileNumberLabel(int profile);
// A point of tile `profile`'s own picture, clear of labels and user picture.
QPoint TileBackground(int profile);
}  // namespace place

// The simulated mouse at the speed of a real one.
inline const QStringList kOneMillisecond = {QStringLiteral("--latency-us"), QStringLiteral("1000")};
// A whole write under the sanitizers, with room.
constexpr int kWriteMs = 60000;

class KorvoTest : public E2eTest {
protected:
    void SetUp() override;

    // A returning user presses Apply: the programming dialog shows and holds
    // the pointer while the mouse is written, then the mouse holds exactly
    // the working profile set.
    void checkApplyStory();

    // Starts the program; its folder is a private link to the built binary,
    // so what it writes beside itself stays in the sandbox.
    ::testing::AssertionResult startKorvo(ChildProcess** started = nullptr, const QStringList& arguments = {});
    // A simulated mouse (arguments as on its command line), then the program,
    // then waits for the main window.
    ::testing::AssertionResult startWithMouse(const QStringList& devsimArguments = {QStringLiteral("--latency-us"),
                                                                                    QStringLiteral("0")});
    ::testing::AssertionResult waitForMainWindow(int timeoutMs = 30000);
    QPoint at(QPoint client) const { return main.geometry.topLeft() + client; }
    // Clicks at a client point of the viewable window with this title.
    ::testing::AssertionResult clickIn(const QString& windowTitle, QPoint client, int button = 1);

    // True when tile `profile` is drawn as the current one: its labels white
    // and its picture unlike the other three's.
    bool tileIsCurrent(int profile) const;
    ::testing::AssertionResult waitForCurrentTile(int profile, int timeoutMs = 10000);
    // True when `tab` is drawn checked: unlike the other five, which match.
    bool tabIsChecked(int tab) const;
    ::testing::AssertionResult waitForCheckedTab(int tab, int timeoutMs = 10000);

    // The working profile file encoded with the names of ProfileData.ini.
    ::testing::AssertionResult encodeWorkingProfile(const QString& output, const QString& language = QStringLiteral("English"));
    std::optional<QString> profileName(int profile, const QString& language = QStringLiteral("English")) const;
    // A device image of the default profile set carrying these four names.
    ::testing::AssertionResult encodeDefaultImage(const QString& names, const QString& output);
    // Copies the shipped default profile file in as the working profile, as a
    // returning user has it (then the start does not rebuild it from the mouse).
    bool seedWorkingProfile() const;

    QString programFolder() const { return sandbox.path(QStringLiteral("bin")); }

    ChildProcess* korvo = nullptr;
    XWindow main;
};

}  // namespace e2e
