// The Support page and the version dialog.
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "PageFixture.h"
#include "app/ProductInfo.h"
#include "dialogs/FORM_Version.h"
#include "pages/Main_imageform_support.h"
#include "platform/UrlOpener.h"
#include "sim/SimPaths.h"
#include "sim/SimRegistry.h"

namespace {

// Fixture that routes every URL the page asks the desktop to open into a text file in a temporary
// folder, so the tests can read back what was opened and no browser is started.
class SupportPageTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // An invalid temporary folder stops the test before the recording opener is installed,
        // since its log path would point nowhere.
        ASSERT_TRUE(logDir_.isValid());
        SetUrlOpener(MakeRecordingUrlOpener(urlLog()));
    }
    void TearDown() override
    {
        // Clearing the opener before the base TearDown keeps later tests from writing into a
        // folder that QTemporaryDir deletes along with this fixture.
        SetUrlOpener(nullptr);
        PageTest::TearDown();
    }
    QString urlLog() const { return logDir_.filePath(QStringLiteral("urls.txt")); }
    // Reads the log as one URL per line; SkipEmptyParts drops the empty piece after a trailing
    // newline, and a log that was never written gives an empty list.
    QStringList openedUrls() const
    {
        QFile log(urlLog());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir logDir_;
};

TEST_F(SupportPageTest, ButtonsArePlacedSkinnedAndShownWithThePage)
{
    // Constructing the page must not build it; the buttons and pictures are expected to appear
    // only once ShowPage runs.
    TMainImageFormSupport page(form.get());
    EXPECT_FALSE(page.built()) << "nothing is built before the page is needed";
    page.ShowPage();
    auto* support = form->findChild<QPushButton*>(QStringLiteral("bt_Support"));
    auto* version = form->findChild<QPushButton*>(QStringLiteral("bt_Version"));
    ASSERT_TRUE(support && version);
    // The Support button must sit at 237,459 with size 150×28; the Version button then starts 20
    // pixels past its right edge (237 + 150 + 20 = 407).
    EXPECT_EQ(support->geometry(), QRect(237, 459, 150, 28)) << "sized by its skin";
    EXPECT_EQ(version->pos(), QPoint(407, 459));
    EXPECT_TRUE(support->isVisibleTo(form.get()));
    EXPECT_EQ(support->cursor().shape(), Qt::PointingHandCursor);
    for (const char* name : {"im_SupportBackgroundImage", "im_SupportBackgroundImage2"}) {
        auto* picture = form->findChild<QLabel*>(QLatin1String(name));
        ASSERT_TRUE(picture) << name;
        EXPECT_TRUE(picture->isVisibleTo(form.get())) << name;
        EXPECT_FALSE(picture->pixmap().isNull()) << name;
    }
    // Qt keeps sibling widgets in children() in stacking order, with later entries drawn on top,
    // so the panel picture must come before the button in this list.
    const QList<QObject*> order = form->children();
    EXPECT_LT(order.indexOf(form->findChild<QLabel*>(QStringLiteral("im_SupportBackgroundImage2"))),
              order.indexOf(support))
        << "the buttons lie over the panel";

    // Hiding the page must also hide both buttons, not only the background pictures.
    page.SetPageVisible(false);
    EXPECT_FALSE(support->isVisibleTo(form.get()));
    EXPECT_FALSE(version->isVisibleTo(form.get()));
}

TEST_F(SupportPageTest, SupportButtonAsksTheDesktopToOpenTheSupportPage)
{
    TMainImageFormSupport page(form.get());
    page.ShowPage();
    // The click goes through the recording opener installed in SetUp, so the log should hold
    // exactly the one support address.
    page.bt_Support->click();
    EXPECT_EQ(openedUrls(), QStringList{SupportAddress()});
    EXPECT_TRUE(SupportAddress().startsWith(QLatin1String("https://")));
}

TEST_F(SupportPageTest, EnvironmentChoosesTheStandInOpener)
{
    // With no opener set, UrlOpener() is expected to fall back to a recording opener because this
    // variable names a log file; the variable is removed right after use so it cannot leak into
    // other tests.
    qputenv("KORVO_URL_OPENER_LOG", urlLog().toUtf8());
    SetUrlOpener(nullptr);
    EXPECT_TRUE(UrlOpener().Open(QUrl(QStringLiteral("https://example.org/a"))));
    EXPECT_TRUE(UrlOpener().Open(QUrl(QStringLiteral("https://example.org/b"))));
    qunsetenv("KORVO_URL_OPENER_LOG");
    EXPECT_EQ(openedUrls(),
              (QStringList{QStringLiteral("https://example.org/a"), QStringLiteral("https://example.org/b")}));

    // A log path inside a folder that does not exist cannot be written, and Open must report that
    // as false rather than pretend it succeeded.
    SetUrlOpener(MakeRecordingUrlOpener(logDir_.filePath(QStringLiteral("no/such/folder/urls.txt"))));
    EXPECT_FALSE(UrlOpener().Open(QUrl(QStringLiteral("https://example.org/c")))) << "a failure is a false result";
}

class SupportPageRussianTest : public SupportPageTest {
protected:
    // The constructor runs before SetUp, so the language is already set when the base fixture's
    // SetUp runs; the test asserts it reached app->language.
    SupportPageRussianTest() { language = QStringLiteral("Russian"); }
};

TEST_F(SupportPageRussianTest, RussianButtonsSitFurtherApart)
{
    ASSERT_EQ(app->language, QStringLiteral("Russian"));
    TMainImageFormSupport page(form.get());
    page.ShowPage();
    // Each Russian button sits 25 pixels further out than its English position (237 → 212, 407 →
    // 432).
    EXPECT_EQ(page.bt_Support->pos(), QPoint(212, 459));
    EXPECT_EQ(page.bt_Version->pos(), QPoint(432, 459));
}

// Shows the version dialog modally as the page does and returns what its
// two labels said.
struct VersionShown {
    QString software;
    QString firmware;
    QRect geometry;
    QString title;
};

// The click shows the dialog modally and blocks in its own event loop, so the zero-delay timer
// fires inside that loop while the dialog is open, records what it shows, then presses OK to end
// the loop and let the click return; with VersionForm as the timer's context, the callback is
// dropped if the form is destroyed first.
VersionShown showVersionDialog(TMainImageFormSupport& page)
{
    VersionShown shown;
    QTimer::singleShot(0, VersionForm, [&] {
        shown.software = VersionForm->lb_SoftWare->text();
        shown.firmware = VersionForm->lb_FireWare->text();
        shown.geometry = VersionForm->geometry();
        shown.title = VersionForm->windowTitle();
        VersionForm->bt_OK->click();
    });
    page.bt_Version->click();
    return shown;
}

TEST_F(SupportPageTest, VersionDialogShowsTheProgramAndTheMouseFirmware)
{
    // The page shows the dialog through this global, so the test creates it here and deletes and
    // nulls it at the end to leave no stale pointer for later tests.
    VersionForm = new TVersionForm;
    // A fixed main-window geometry gives a known centre to check the dialog's placement against.
    form->setGeometry(100, 50, 792, 622);
    SetMainWindowForDialogs(form.get());
    TMainImageFormSupport page(form.get());
    page.ShowPage();

    const struct {
        uint16_t firmware;
        const char* shown;
    } cases[] = {{0x0108, "0.1.0"}, {0x1234, "1.2.3"}, {0x0012, "0.0.1"}};
    for (const auto& c : cases) {
        SimMouseConfig config;
        config.name = QStringLiteral("version-%1").arg(c.firmware);
        config.firmwareVersion = c.firmware;
        // The simulated mouse lives for one loop pass only, so each case reads a fresh device,
        // named after its firmware value, at its own path.
        ScopedSimMouse mouse(config);
        app->devicePath = mouse.path();
        const VersionShown shown = showVersionDialog(page);
        EXPECT_EQ(shown.firmware, QLatin1String(c.shown)) << c.firmware;
        EXPECT_EQ(shown.software, ProgramVersion());
        EXPECT_EQ(
            shown.title,
            QStringLiteral("Korvo Software - Version %1, firmware %2").arg(ProgramVersion(), QLatin1String(c.shown)));
        EXPECT_EQ(shown.geometry.center(), form->geometry().center()) << "centred over the main window";
        EXPECT_EQ(shown.geometry.size(), QSize(409, 207)) << "the size of its picture";
    }

    // No mouse, or one gone meanwhile: the dialog still opens, with the
    // placeholder.
    for (const QString& path : {QString(), SimInterfacePath(QStringLiteral("gone"), SimMouse::kCommandInterface)}) {
        app->devicePath = path;
        EXPECT_EQ(showVersionDialog(page).firmware, QStringLiteral("0.0.1")) << path.toStdString();
    }
    // Every pass pressed OK, so the dialog must be closed again by now.
    EXPECT_FALSE(VersionForm->isVisible());

    SetMainWindowForDialogs(nullptr);
    delete VersionForm;
    VersionForm = nullptr;
}

TEST(ProductInfoTest, VersionComesFromTheBuild)
{
    // The build version must have exactly three dot-separated parts, each parsing as an integer,
    // such as "2.0.13".
    const QStringList parts = ProgramVersion().split(QLatin1Char('.'));
    ASSERT_EQ(parts.size(), 3) << ProgramVersion().toStdString();
    for (const QString& part : parts) {
        bool number = false;
        part.toInt(&number);
        EXPECT_TRUE(number) << ProgramVersion().toStdString();
    }
}

}  // namespace
