// The Macro page as a user works it: record from the desktop, save, put the
// macro on a button and write the mouse.
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "KorvoFixture.h"
#include "Wait.h"

namespace e2e {
namespace {

// Places on the Macro page (client coordinates).
namespace macro {
inline const QPoint kNew(355 + 11, 169 + 10);
inline const QPoint kLoad(448 + 11, 169 + 10);
inline const QPoint kSave(628 + 11, 169 + 10);
inline const QPoint kRecord(186 + 11, 485 + 10);
inline const QPoint kStop(250 + 11, 485 + 10);
inline const QPoint kWithTime(42 + 8, 459 + 8);
// The area that recordIsRed grabs to see the Record button's dot.
inline const QRect kRecordButton(186, 485, 54, 26);  // the size of its picture
inline const QPoint kProfileCombo(42 + 60, 160 + 10);
inline const QPoint kButtonCombo(175 + 60, 160 + 10);
inline const QPoint kExecutionCombo(142 + 80, 183 + 10);
inline const QRect kGrids(30, 150, 740, 370);
// Row `row` of the list that opened under the combo at `comboLeft, comboTop`.
QPoint ListRow(int comboLeft, int comboTop, int row)
{
    // Rows are 20 pixels apart, the first 20 below the combo's top; the point lies 10 down into
    // the row and 30 right of the combo's left, so row 2 under the combo at 42,160 is at 72,230.
    return QPoint(comboLeft + 30, comboTop + 20 + row * 20 + 10);
}
}  // namespace macro

// The script of a macro file (UTF-16 XML), lines joined by LF.
QString MacroScript(const QString& path)
{
    // Fewer than two bytes gives an empty script; otherwise the first two bytes, the byte order
    // mark, are skipped.
    const QByteArray bytes = ReadFileBytes(path);
    if (bytes.size() < 2)
        return {};
    // The length is halved into UTF-16 units, so an odd last byte is dropped.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                            (bytes.size() - 2) / 2);
    // Only the first KeyDown block's Syntax is taken; the non-greedy match with
    // DotMatchesEverything spans lines, and CRLF becomes LF so the expected strings can use plain
    // newlines; no match gives an empty string.
    const QRegularExpression syntax(QStringLiteral("<KeyDown>\\s*<Syntax>(.*?)</Syntax>"),
                                    QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = syntax.match(text);
    return match.hasMatch() ? match.captured(1).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) : QString();
}

class MacroPageTest : public KorvoTest {
protected:
    QString macroFile(const QString& name) const { return sandbox.dataFolder() + QStringLiteral("Macro/") + name; }

    // The program up, the Macro tab open, and a macro file `name` made from
    // the shipped empty template.
    void openMacroPage(const QString& name)
    {
        // Seeded before the start, which reads it.
        ASSERT_TRUE(seedWorkingProfile());
        ASSERT_TRUE(startWithMouse(kOneMillisecond));
        // The build supplies the template's path; QFile::copy fails if the target already exists,
        // so each test uses its own name.
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORVO_DEFAULT_MACRO), macroFile(name)));
        ASSERT_TRUE(clickIn(title::kMain, place::Tab(2)));
        ASSERT_TRUE(waitForCheckedTab(2));
    }

    // Record shows its red dot while it can be pressed, and a grey one
    // while a recording runs.
    bool recordIsRed() const
    {
        // The client rectangle is shifted by the main window's top-left to screen coordinates for
        // the grab.
        const QImage button = x.grab(macro::kRecordButton.translated(main.geometry.topLeft()));
        for (int y = 0; y < button.height(); ++y)
            for (int x = 0; x < button.width(); ++x) {
                const QColor c = button.pixelColor(x, y);
                // Any single pixel with red above 170 and green and blue below 110 counts as the
                // red dot.
                if (c.red() > 170 && c.green() < 110 && c.blue() < 110)
                    return true;
            }
        return false;
    }

    // Record pressed, and the page shows it is recording.
    void startRecording()
    {
        // The pointer is parked at 2,2, off the main window, before each look at the Record
        // button's colour.
        x.movePointer(QPoint(2, 2));
        // Waiting for red first makes sure Record can be pressed; the click's effect is then seen
        // as the dot turning grey.
        ASSERT_TRUE(WaitUntil(QStringLiteral("the Record button"), 10000, [&] { return recordIsRed(); }));
        ASSERT_TRUE(clickIn(title::kMain, macro::kRecord));
        x.movePointer(QPoint(2, 2));
        ASSERT_TRUE(WaitUntil(QStringLiteral("recording to start"), 10000, [&] { return !recordIsRed(); }));
    }

    void stopRecording()
    {
        ASSERT_TRUE(clickIn(title::kMain, macro::kStop));
        x.movePointer(QPoint(2, 2));
        ASSERT_TRUE(WaitUntil(QStringLiteral("recording to stop"), 10000, [&] { return recordIsRed(); }));
    }

    // Save pressed and the file's script written.
    QString save(const QString& name)
    {
        // The script before saving is kept so the save is seen as a change; saving a script equal
        // to it would time out.
        const QString before = MacroScript(macroFile(name));
        EXPECT_TRUE(clickIn(title::kMain, macro::kSave));
        QString script;
        // script is refreshed on every poll, so the last read is returned even when the wait
        // fails.
        EXPECT_TRUE(WaitUntil(QStringLiteral("the macro file to be saved"), 10000, [&] {
            script = MacroScript(macroFile(name));
            return script != before;
        }));
        return script;
    }

    ::testing::AssertionResult xdotool(const QStringList& arguments) const
    {
        // The tool runs with the X environment added, so it talks to the test's X server.
        const ToolResult result = RunTool(QStringLiteral("xdotool"), arguments,
                                          x.environment(QProcessEnvironment::systemEnvironment()));
        if (result.exitCode == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "xdotool: " << result.output.toStdString();
    }

};

TEST_F(MacroPageTest, RecordFromTheDesktopSaveAssignAndApply)
{
    openMacroPage(QStringLiteral("Rec.mac"));
    const unsigned long probe = x.createClickProbe(QRect(4, 4, 48, 48));
    // With time checked, delays are recorded between steps.
    ASSERT_TRUE(clickIn(title::kMain, macro::kWithTime));  // fixed cycle: every step 12 ms

    startRecording();
    x.movePointer(QPoint(28, 28));
    // "a" with a repeated press while held, then "bc".
    ASSERT_TRUE(xdotool({QStringLiteral("keydown"), QStringLiteral("a"), QStringLiteral("keydown"), QStringLiteral("a"),
                         QStringLiteral("keyup"), QStringLiteral("a")}));
    ASSERT_TRUE(x.type(QStringLiteral("bc")));
    // A left and then a middle click on the probe while recording.
    x.click(QPoint(28, 28), 1);
    x.click(QPoint(28, 28), 2);
    // Only the left press arrives at the probe during recording; the middle press is held back.
    EXPECT_TRUE(WaitUntil(QStringLiteral("the left click to reach the other window"), 5000,
                          [&] { return x.takeProbePresses(probe) == 1; }));
    stopRecording();
    // After Stop the middle button must reach the probe again.
    x.click(QPoint(28, 28), 2);
    EXPECT_TRUE(WaitUntil(QStringLiteral("the middle button to be delivered again after Stop"), 5000,
                          [&] { return x.takeProbePresses(probe) == 1; }))
        << "the middle click while recording was withheld; only the one after Stop counts";

    const QString script = save(QStringLiteral("Rec.mac"));
    // Every event is followed by Delay 12; the held a appears as one press and release, and the
    // middle click made after Stop is absent.
    const QString expected = QStringLiteral(
        "KeyDown 4 1 1\nDelay 12\nKeyUp 4 1 1\nDelay 12\nKeyDown 5 2 1\nDelay 12\nKeyUp 5 2 1\nDelay 12\n"
        "KeyDown 6 3 1\nDelay 12\nKeyUp 6 3 1\nDelay 12\nLeftDown 4 1\nDelay 12\nLeftUp 4 1\nDelay 12\n"
        "MiddleDown 5 1\nDelay 12\nMiddleUp 5 1\nDelay 12");
    EXPECT_EQ(script, expected) << "no repeat, the middle click recorded, the press on Stop dropped:\n"
                                << script.toStdString();

    const QString scriptFile = sandbox.path(QStringLiteral("script.txt"));
    QFile out(scriptFile);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The script goes to a file as UTF-8 for the command-line compiler.
    out.write(script.toUtf8());
    out.close();
    // The compiler prints one hex word per line; exit code 0 is required before its output is
    // parsed.
    const ToolResult compiled = korvoctl({QStringLiteral("compile"), QStringLiteral("--repeat"), QStringLiteral("5"), scriptFile});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output.toStdString();
    QList<unsigned> words;
    for (const QString& word : compiled.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        words.append(word.trimmed().remove(QStringLiteral("0x")).toUInt(nullptr, 16));
    const QList<unsigned> expectedWords = {0x0104, 0x180C, 0x0004, 0x180C, 0x0105, 0x180C, 0x0005, 0x180C,
                                           0x0106, 0x180C, 0x0006, 0x180C, 0x0301, 0x180C, 0x0201, 0x180C,
                                           0x0304, 0x180C, 0x0204, 0x180C, 0x1201};
    // The words must match in order and in number.
    EXPECT_EQ(words, expectedWords) << compiled.output.toStdString();

    // Profile 2, button 3, Hold to loop; Load writes the mouse.
    ASSERT_TRUE(clickIn(title::kMain, macro::kProfileCombo));
    // ListRow takes the combo's own left and top, here those of the profile combo at 42,160; rows
    // count from 0.
    ASSERT_TRUE(clickIn(title::kMain, macro::ListRow(42, 160, 2)));
    ASSERT_TRUE(clickIn(title::kMain, macro::kButtonCombo));
    ASSERT_TRUE(clickIn(title::kMain, macro::ListRow(175, 160, 2)));
    ASSERT_TRUE(clickIn(title::kMain, macro::kExecutionCombo));
    ASSERT_TRUE(clickIn(title::kMain, macro::ListRow(142, 183, 4)));
    // Kept so the change made by Load can be seen.
    const QByteArray profileBefore = ReadFileBytes(sandbox.workingProfile());
    ASSERT_TRUE(clickIn(title::kMain, macro::kLoad));
    ASSERT_TRUE(x.waitForWindow(title::kProgramming, 10000));
    ASSERT_TRUE(x.waitForWindowGone(title::kProgramming, kWriteMs));
    // A message box after the write would mean it failed.
    EXPECT_FALSE(x.findViewable(title::kMessageBox)) << "no failure message";
    // The file is read as UTF-16 including its mark, which does not affect the search for the
    // macro's file name.
    const QString profile = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(ReadFileBytes(sandbox.workingProfile()).constData()),
        ReadFileBytes(sandbox.workingProfile()).size() / 2);
    EXPECT_NE(ReadFileBytes(sandbox.workingProfile()), profileBefore);
    EXPECT_TRUE(profile.contains(QStringLiteral("Rec.mac"))) << "the profile file names the macro";

    const QString written = sandbox.path(QStringLiteral("written.bin"));
    const QString expectedImage = sandbox.path(QStringLiteral("expected.bin"));
    ASSERT_TRUE(devsim->saveImage(written));
    // The expected image is encoded from the working profile after Load, so equal bytes mean the
    // mouse holds exactly what the file says.
    ASSERT_TRUE(encodeWorkingProfile(expectedImage));
    EXPECT_TRUE(ReadFileBytes(written) == ReadFileBytes(expectedImage)) << "the mouse holds the saved profile set";
}

TEST_F(MacroPageTest, WithTimeMeasuresDelaysInCycleSteps)
{
    openMacroPage(QStringLiteral("Timed.mac"));
    startRecording();
    x.movePointer(QPoint(28, 28));
    // The program measures from the key's press to its release as it takes
    // them in: at most the time from before the press is sent until the
    // recording has ended (the release is taken before the Stop click).
    QElapsedTimer sinceBeforePress;
    // Started before the press is sent, so its reading after Stop is an upper bound for the
    // recorded hold.
    sinceBeforePress.start();
    ASSERT_TRUE(xdotool({QStringLiteral("keydown"), QStringLiteral("a")}));
    QElapsedTimer held;
    held.start();
    // The key is held at least 300 ms, waited out by polling with a 2 s limit.
    ASSERT_TRUE(WaitUntil(QStringLiteral("a while"), 2000, [&] { return held.elapsed() >= 300; }));
    ASSERT_TRUE(xdotool({QStringLiteral("keyup"), QStringLiteral("a")}));
    // Read after the release is sent: a lower measure of the hold.
    const qint64 elapsed = held.elapsed();
    stopRecording();
    const qint64 atMost = sinceBeforePress.elapsed();
    const QStringList lines = save(QStringLiteral("Timed.mac")).split(QLatin1Char('\n'));
    // Exactly four lines: press, delay, release, delay.
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("KeyDown 4 1 1"));
    EXPECT_EQ(lines[2], QStringLiteral("KeyUp 4 1 1"));
    // Measured in ticks of the 12 ms cycle; a busy machine delays ticks,
    // it never adds any.
    for (int i : {1, 3}) {
        ASSERT_TRUE(lines[i].startsWith(QStringLiteral("Delay "))) << lines[i].toStdString();
        // mid(6) skips the text "Delay ".
        const int ms = lines[i].mid(6).toInt();
        EXPECT_EQ(ms % 12, 0) << ms;
        EXPECT_GE(ms, 12);
    }
    const int pressed = lines[1].mid(6).toInt();
    // Two cycles of slack are allowed above atMost for rounding to ticks; with atMost 450 the
    // recorded hold may be up to 474 ms.
    EXPECT_LE(pressed, atMost + 2 * 12) << "the time the key was held";
    // The lower bound is a quarter of the measured hold, since late ticks shorten the count; a
    // hold of 320 ms must record at least 80.
    EXPECT_GE(pressed, elapsed / 4) << "the time the key was held";
}

class MacroPageScreenshots : public MacroPageTest, public ::testing::WithParamInterface<const char*> {};

// One screenshot while a recording runs and one of the filled grid after Stop, per language.
TEST_P(MacroPageScreenshots, RecordingAndFilledGrid)
{
    const QString language = QLatin1String(GetParam());
    ASSERT_TRUE(sandbox.setLanguage(language));
    openMacroPage(QStringLiteral("Shot.mac"));
    startRecording();
    x.movePointer(QPoint(28, 28));
    ASSERT_TRUE(x.type(QStringLiteral("abc")));
    // A right click (button 3) is recorded along with the typed keys.
    x.click(QPoint(28, 28), 3);
    const QRect area = main.geometry.adjusted(-20, -20, 20, 20);
    ASSERT_TRUE(x.saveScreenshot(screenshotPath(QStringLiteral("macro-recording-") + language), area));
    stopRecording();
    ASSERT_TRUE(x.saveScreenshot(screenshotPath(QStringLiteral("macro-grid-") + language), area));
    // The saved script must hold something, so the grid shown was filled by the recording.
    EXPECT_FALSE(save(QStringLiteral("Shot.mac")).isEmpty());
}

// The language strings also name the tests and the saved screenshots.
INSTANTIATE_TEST_SUITE_P(Languages, MacroPageScreenshots, ::testing::Values("English", "Japanese"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace e2e
