// The Button page with real clicks and key presses: every function of the
// picture lists chosen on a button of a profile, applied, and found in the
// simulated mouse exactly as korvoctl encodes the saved profile file; the
// left-click rule; the key dialogs; edits kept across tiles and tabs.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include "KorvoFixture.h"
#include "Wait.h"

namespace e2e {
namespace {

namespace dialog {
// The dialogs are found by these window titles.
inline const QString kKeyboard = QStringLiteral("Korvo Software - Keyboard");
inline const QString kRapidFire = QStringLiteral("Korvo Software - Rapid fire");
// Client places of the dialogs' controls.
inline const QPoint kKeyboardEnter(232 + 30, 72 + 9);
// These are offsets from a dialog's top-left, which clickDialog adds to the window's geometry.
inline const QPoint kKeyboardClear(162 + 30, 72 + 9);
inline const QPoint kRapidEnter(168 + 30, 72 + 9);
inline const QPoint kMessageOk(196 + 30, 190 + 12);
}  // namespace dialog

// Selects which path through the Button list choose() takes to the entry it clicks.
enum class Via { ButtonList, Multimedia, RapidFireKey, RapidFireMouse, Profile, Dpi, MacroMenu };

// Where the lists open for a button (main window client coordinates), as
// the page places them in English and German.
struct Lists {
    QRect button, multimedia, rapidFire, rapidFireMouse, profile, dpi;
};

// Rows are 36 pixels apart from y 207. For buttons 4 and up the Button list opens above the row,
// otherwise 20 pixels below it. Each submenu sits to the right, except the rapid-fire mouse list,
// which opens to the left. Example: button 2 gives rowTop 279 and a list at (459, 299, 138, 266),
// so Multimedia is (597, 233, 184, 246). Button 4 gives rowTop 351, the list at y 85 and
// Multimedia at y 245.
Lists listsFor(int button, const QString& language)
{
    const bool german = language == QLatin1String("German");
    const int rowTop = 207 + 36 * button;
    const bool upwards = button >= 4;
    Lists lists;
    lists.button = QRect(459, upwards ? rowTop - 266 : rowTop + 20, 138, 266);
    // right() is the last column inside the list, so the +1 places the submenus just outside it:
    // 459 + 138 gives 597.
    const int right = lists.button.right() + 1;
    const int top = lists.button.top();
    lists.multimedia = QRect(right, upwards ? top + 160 : top + 180 - 246, 184, 246);
    lists.rapidFire = QRect(right, top + 180, german ? 116 : 115, 46);
    lists.rapidFireMouse = QRect(459 - 202, top + 180, 202, 106);
    // Only the rapid-fire and profile widths depend on the language.
    const int profileWidth = german ? 126 : 178;
    lists.profile = QRect(right, upwards ? top + 200 : top + 240 - 166, profileWidth, 166);
    lists.dpi = QRect(right, upwards ? top + 220 : top + 240 - 166, 123, 166);
    return lists;
}

// Rows are 20 pixels tall. The point is 30 pixels in from the left, at the row's middle, so row 3
// of a list at (459, 299) is (489, 369).
QPoint rowCentre(const QRect& list, int row)
{
    return list.topLeft() + QPoint(30, row * 20 + 10);
}

struct Saved {
    // -1 marks a field not read from the file; a match fills all three.
    int simulator = -1;
    int object = -1;
    QString text;
};

// One button of the saved profile file (UTF-16 XML): Trigger<profile><nn>.
std::optional<Saved> SavedTrigger(const QString& file, int profile, int button)
{
    QFile f(file);
    // A file that cannot be opened reads as no trigger, so a caller waiting on the save keeps
    // polling.
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringDecoder decode(QStringDecoder::Utf16LE);
    QString text = decode(f.readAll());
    // The button index is zero-based, but the tag counts from 1 in two digits: profile 1, button 4
    // gives Trigger105.
    const QString tag = QStringLiteral("Trigger%1%2").arg(profile).arg(button + 1, 2, 10, QLatin1Char('0'));
    // The lazy parts stop at the first Simulator, Object and Text after the tag, and
    // DotMatchesEverythingOption lets them run across the file's line breaks.
    const QRegularExpression element(QStringLiteral("<%1>.*?<Simulator>(\\d+)</Simulator>.*?<Object>(\\d+)</Object>"
                                                    ".*?<Text>(.*?)</Text>.*?</%1>")
                                         .arg(tag),
                                     QRegularExpression::DotMatchesEverythingOption);
    const auto match = element.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Only &amp; is turned back into &; any other entity stays as saved.
    return Saved{match.captured(1).toInt(), match.captured(2).toInt(),
                 match.captured(3).replace(QStringLiteral("&amp;"), QStringLiteral("&"))};
}

// The program's translation of an English text ([language] of the
// language table; the English text where there is none).
QString Translation(const QString& language, const QString& english)
{
    // English needs no lookup and is returned without reading the table.
    if (language == QLatin1String("English"))
        return english;
    QFile file(QStringLiteral(KORVO_LANGUAGE_TEXT));
    // A table that cannot be opened gives the English text back, so a translated check then
    // compares against English.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return english;
    // The table is read as bracketed sections holding key=value lines. Each bracket line resets
    // inSection, so a later section ends the wanted one.
    bool inSection = false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line.compare(QLatin1Char('[') + language + QLatin1Char(']'), Qt::CaseInsensitive) == 0;
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        // equals > 0 skips lines with no key. The key matches regardless of case and the first
        // match wins, so in [German] a line Mute=x gives x.
        if (inSection && equals > 0 && line.left(equals).compare(english, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1);
    }
    return english;
}

class ButtonPageE2e : public KorvoTest {
protected:
    // A returning user with two macro files, in `language`.
    void startProgram(const QString& language = QStringLiteral("English"))
    {
        // language_ is set first because choose() and the comparisons read it.
        language_ = language;
        ASSERT_TRUE(seedWorkingProfile());
        ASSERT_TRUE(seedMacro(QStringLiteral("Jump"), 3));
        ASSERT_TRUE(seedMacro(QStringLiteral("Run"), 2));
        ASSERT_TRUE(sandbox.setLanguage(language));
        ASSERT_TRUE(startWithMouse(kOneMillisecond));
        ASSERT_TRUE(waitForCurrentTile(0));
    }

    // Writes a macro file as UTF-16LE with CRLF line ends and the given RepeatType. Returns false
    // when the file cannot be opened or not every byte is written.
    bool seedMacro(const QString& name, int repeatType) const
    {
        const QString folder = sandbox.dataFolder() + QStringLiteral("Macro/");
        QDir().mkpath(folder);
        QFile file(folder + name + QStringLiteral(".mac"));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        const QString xml = QStringLiteral(
                                "<?xml version=\"1.0\" encoding=\"Unicode\"?>\r\n<Root>\r\n\t<DefaultMacro>\r\n"
                                "\t\t<Major></Major>\r\n\t\t<Description></Description>\r\n\t\t<Comment></Comment>\r\n"
                                "\t\t<CPIRemark></CPIRemark>\r\n\t\t<GUIOption>\r\n\t\t\t<RepeatType>%1</RepeatType>\r\n"
                                "\t\t</GUIOption>\r\n\t\t<KeyDown>\r\n\t\t\t<Syntax>KeyDown 4 1\r\nDelay 12\r\nKeyUp 4 1\r\n"
                                "Delay 12</Syntax>\r\n\t\t</KeyDown>\r\n\t\t<KeyUp>\r\n\t\t\t<Syntax></Syntax>\r\n"
                                "\t\t</KeyUp>\r\n\t\t<Software></Software>\r\n\t</DefaultMacro>\r\n</Root>\r\n")
                                .arg(repeatType);
        // FF FE is the little-endian byte order mark. Each UTF-16 unit then goes low byte first,
        // so '<' (0x3C) becomes 3C 00.
        QByteArray bytes("\xFF\xFE", 2);
        for (QChar c : xml) {
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
        return file.write(bytes) == bytes.size();
    }

    void selectProfile(int profile)
    {
        // Waits until the clicked tile is the current one, so the choices that follow land on that
        // profile.
        ASSERT_TRUE(clickIn(title::kMain, place::TileBackground(profile)));
        ASSERT_TRUE(waitForCurrentTile(profile));
    }

    void pointAt(QPoint client) { x.movePointer(at(client)); }

    // Does `action`, then waits until the list shows where it opens: its
    // place looks different and has the black margin the frame leaves right
    // of the picture.
    ::testing::AssertionResult openAndWait(const QRect& list, const QString& what, const std::function<void()>& action)
    {
        const QRect area(at(list.topLeft()), list.size());
        // before is grabbed ahead of the action, so the wait can tell the opened list from what
        // was there already.
        const QImage before = x.grab(area);
        action();
        // Waits up to 5000 ms for both signs. For the list at (459, 299, 138, 266), the pixel
        // checked is client (595, 563), one in from the bottom-right corner (596, 564).
        return WaitUntil(what, 5000, [&] {
            return x.pixel(at(list.bottomRight() - QPoint(1, 1))) == QColor(Qt::black) && x.grab(area) != before;
        });
    }

    // Opens button `button`'s list and chooses `row` of the list `via`
    // leads to (for the macro menu: its item `row`).
    void choose(int button, Via via, int row)
    {
        // The places depend on the language, since some submenu widths do.
        const Lists lists = listsFor(button, language_);
        // Client (1, 300) lies left of every list listsFor places, so no row is under the pointer
        // when the list opens.
        x.movePointer(at(QPoint(1, 300)));
        ASSERT_TRUE(openAndWait(lists.button, QStringLiteral("the Button list to open"), [&] {
            // The click lands on the button's row at x 524 and y 207 + 36 * button + 10, so button
            // 2 is clicked at (524, 289).
            clickIn(title::kMain, QPoint(464 + 60, 207 + 36 * button + 10));
        }));
        // The pointer comes from the first row, which opens no submenu: coming
        // from the row above, that row's own submenu could pass for this one.
        const auto openSubmenu = [&](int buttonRow, const QRect& submenu) {
            return openAndWait(submenu, QStringLiteral("the submenu of row %1 to open").arg(buttonRow), [&] {
                pointAt(rowCentre(lists.button, 0));
                pointAt(rowCentre(lists.button, buttonRow));
            });
        };
        // Rows 8 to 11 of the Button list lead to the Multimedia, rapid-fire, profile and DPI
        // submenus; row 6 leads to the macro menu.
        switch (via) {
        case Via::ButtonList:
            pointAt(rowCentre(lists.button, row));
            x.click(at(rowCentre(lists.button, row)));
            return;
        case Via::Multimedia:
            ASSERT_TRUE(openSubmenu(8, lists.multimedia));
            x.click(at(rowCentre(lists.multimedia, row)));
            return;
        case Via::RapidFireKey:
            // The key case always clicks row 1 of the rapid-fire submenu and ignores row; row 0 is
            // the one that opens the mouse list.
            ASSERT_TRUE(openSubmenu(9, lists.rapidFire));
            pointAt(rowCentre(lists.rapidFire, 1));
            x.click(at(rowCentre(lists.rapidFire, 1)));
            return;
        case Via::RapidFireMouse:
            ASSERT_TRUE(openSubmenu(9, lists.rapidFire));
            // The mouse list opens left of the Button list once the pointer rests on row 0 of the
            // rapid-fire submenu.
            ASSERT_TRUE(openAndWait(lists.rapidFireMouse, QStringLiteral("the rapid-fire mouse list to open"),
                                    [&] { pointAt(rowCentre(lists.rapidFire, 0)); }));
            pointAt(rowCentre(lists.rapidFireMouse, row));
            x.click(at(rowCentre(lists.rapidFireMouse, row)));
            return;
        case Via::Profile:
            ASSERT_TRUE(openSubmenu(10, lists.profile));
            x.click(at(rowCentre(lists.profile, row)));
            return;
        case Via::Dpi:
            ASSERT_TRUE(openSubmenu(11, lists.dpi));
            x.click(at(rowCentre(lists.dpi, row)));
            return;
        case Via::MacroMenu: {
            // The menu opens beside the Macro row, its first item level with it.
            const QPoint item = lists.button.topLeft() + QPoint(138 - 4 + 60, 266 - 140 + 3 + 10 + 20 * row);
            // The colour is sampled before hovering, so the menu's opening shows as a change there
            // and its closing as a return to it.
            const QColor before = x.pixel(at(item));
            // The pointer passes row 5, a plain entry, before row 6.
            pointAt(rowCentre(lists.button, 5));
            pointAt(rowCentre(lists.button, 6));
            ASSERT_TRUE(WaitUntil(QStringLiteral("the macro menu to open"), 5000,
                                  [&] { return x.pixel(at(item)) != before; }));
            pointAt(item);
            x.click(at(item));
            // The menu holds the pointer until it has closed: a click before
            // that would only close it. (Away from the rows, which light up
            // under the pointer.)
            x.movePointer(at(QPoint(1, 300)));
            ASSERT_TRUE(WaitUntil(QStringLiteral("the macro menu to close"), 5000,
                                  [&] { return x.pixel(at(item)) == before; }));
            return;
        }
        }
    }

    // Apply: the profile file is saved with button `button` of `profile`
    // holding `simulator` and `object`, the write runs behind the
    // programming dialog, and then the mouse holds what korvoctl encodes
    // from that file. (The mouse is not read while it is being written.)
    void applyAndCompare(int profile, int button, int simulator, int object)
    {
        // Both saved fields must match the choice before the wait counts the file as saved.
        applyAndCompare(profile, button, [&](const Saved& saved) {
            return saved.simulator == simulator && saved.object == object;
        });
    }
    void applyAndCompare(int profile, int button, const std::function<bool(const Saved&)>& savedAsChosen)
    {
        ASSERT_TRUE(clickIn(title::kMain, place::kApply));
        // The file is polled until the chosen button reads as chosen, for up to kWriteMs. A file
        // from before the Apply does not match, so the wait keeps going.
        ASSERT_TRUE(WaitUntil(QStringLiteral("the profile file to be saved"), kWriteMs, [&] {
            const auto saved = SavedTrigger(sandbox.workingProfile(), profile, button);
            return saved && savedAsChosen(*saved);
        }));
        // The programming dialog must appear within 20 s and be gone within kWriteMs before the
        // mouse is read.
        ASSERT_TRUE(x.waitForWindow(title::kProgramming, 20000));
        ASSERT_TRUE(x.waitForWindowGone(title::kProgramming, kWriteMs));
        EXPECT_FALSE(x.findViewable(title::kMessageBox)) << "no failure message";
        const QString written = sandbox.path(QStringLiteral("written.bin"));
        const QString expected = sandbox.path(QStringLiteral("expected.bin"));
        // The memory saved from the simulated mouse and the image encoded from the same saved file
        // must match byte for byte.
        ASSERT_TRUE(devsim->saveImage(written));
        ASSERT_TRUE(encodeWorkingProfile(expected, language_));
        EXPECT_TRUE(ReadFileBytes(written) == ReadFileBytes(expected)) << "the mouse holds the saved profile set";
    }

    void expectSaved(int profile, int button, int simulator, int object, const QString& english)
    {
        // Reads the saved file once without waiting, so it belongs after an Apply whose save has
        // already been seen.
        const auto saved = SavedTrigger(sandbox.workingProfile(), profile, button);
        ASSERT_TRUE(saved) << "Trigger of profile " << profile << " button " << button;
        EXPECT_EQ(saved->simulator, simulator) << english.toStdString();
        EXPECT_EQ(saved->object, object) << english.toStdString();
        // The text is compared with the translation of the English label, so the German run checks
        // German labels.
        EXPECT_EQ(saved->text, Translation(language_, english)) << english.toStdString();
    }

    XWindow waitForDialog(const QString& title)
    {
        XWindow window;
        // EXPECT rather than ASSERT: on a timeout the failure is recorded and a default XWindow is
        // returned, so the caller goes on.
        EXPECT_TRUE(x.waitForWindow(title, 10000, &window));
        return window;
    }
    // Client offsets are added to the dialog window's top-left.
    void clickDialog(const XWindow& window, QPoint client) { x.click(window.geometry.topLeft() + client); }

    QString language_ = QStringLiteral("English");
};

// One list entry: where it is found, and the simulator and object numbers it must save.
struct Assignment {
    Via via;
    int row;
    int simulator, object;
    const char* english;
};

// One function class per test: each entry chosen on a button of a profile
// (buttons 2..6 and profiles 0..3 in turn), applied and compared.
struct ClassCase {
    const char* name;
    const char* language;
    std::vector<Assignment> assignments;
};

// Button-list rows 0 to 5 save simulator row + 1, and row 12 saves 13. Multimedia saves 9 with
// object row + 1, profile saves 11 with object row, and DPI saves 12 with object row + 1.
const ClassCase kClasses[] = {
    {"NativeButtonsDisableSensor", "English",
     {{Via::ButtonList, 0, 1, 1, "Disable"},
      {Via::ButtonList, 1, 2, 1, "Left click"},
      {Via::ButtonList, 2, 3, 1, "Right click"},
      {Via::ButtonList, 3, 4, 1, "Mouse wheel click"},
      {Via::ButtonList, 4, 5, 1, "IE backward"},
      {Via::ButtonList, 5, 6, 1, "IE forward"},
      {Via::ButtonList, 12, 13, 1, "Sensor on/off"}}},
    {"Multimedia", "English",
     {{Via::Multimedia, 0, 9, 1, "Web browser"},
      {Via::Multimedia, 1, 9, 2, "E-Mail"},
      {Via::Multimedia, 2, 9, 3, "Media player"},
      {Via::Multimedia, 3, 9, 4, "Play/Pause"},
      {Via::Multimedia, 4, 9, 5, "Stop"},
      {Via::Multimedia, 5, 9, 6, "Next Track"},
      {Via::Multimedia, 6, 9, 7, "Prev Track"},
      {Via::Multimedia, 7, 9, 8, "Volume up"},
      {Via::Multimedia, 8, 9, 9, "Volume down"},
      {Via::Multimedia, 9, 9, 10, "Mute"},
      {Via::Multimedia, 10, 9, 11, "Calculator"},
      {Via::Multimedia, 11, 9, 12, "My Computer"}}},
    {"ProfileFunctions", "English",
     {{Via::Profile, 0, 11, 0, "Profile 0"},
      {Via::Profile, 1, 11, 1, "Profile 1"},
      {Via::Profile, 2, 11, 2, "Profile 2"},
      {Via::Profile, 3, 11, 3, "Profile 3"},
      {Via::Profile, 4, 11, 4, "Next profile"},
      {Via::Profile, 5, 11, 5, "previous profile"},
      {Via::Profile, 6, 11, 6, "Profile cycle [+]"},
      {Via::Profile, 7, 11, 7, "Profile cycle [-]"}}},
    {"DpiFunctions", "English",
     {{Via::Dpi, 0, 12, 1, "DPI level 1"},
      {Via::Dpi, 1, 12, 2, "DPI level 2"},
      {Via::Dpi, 2, 12, 3, "DPI level 3"},
      {Via::Dpi, 3, 12, 4, "DPI level 4"},
      {Via::Dpi, 4, 12, 5, "DPI [+]"},
      {Via::Dpi, 5, 12, 6, "DPI [-]"},
      {Via::Dpi, 6, 12, 7, "DPI cycle [+]"},
      {Via::Dpi, 7, 12, 8, "DPI cycle [-]"}}},
    {"GermanLabels", "German",
     {{Via::ButtonList, 0, 1, 1, "Disable"},
      {Via::Multimedia, 9, 9, 10, "Mute"},
      {Via::Profile, 4, 11, 4, "Next profile"},
      {Via::Dpi, 4, 12, 5, "DPI [+]"},
      {Via::ButtonList, 12, 13, 1, "Sensor on/off"}}},
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const ClassCase& c, std::ostream* os)
{
    *os << c.name;
}

class FunctionClasses : public ButtonPageE2e, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(FunctionClasses, ChosenAppliedAndWrittenAsEncoded)
{
    const ClassCase& c = GetParam();
    startProgram(QLatin1String(c.language));
    ASSERT_FALSE(HasFatalFailure());
    // Each entry on its own button of a profile (buttons 1..6, profiles in
    // turn), all written by one Apply.
    const auto slot = [](int turn) { return std::pair{turn / 6 % 4, 1 + turn % 6}; };
    int current = 0;
    for (int turn = 0; turn < int(c.assignments.size()); ++turn) {
        const Assignment& a = c.assignments[turn];
        const auto [profile, button] = slot(turn);
        SCOPED_TRACE(std::string(a.english) + " on button " + std::to_string(button) + " of profile "
                     + std::to_string(profile));
        // The program starts on tile 0, so a profile is selected only when a turn moves past
        // button 6.
        if (profile != current)
            selectProfile(profile);
        current = profile;
        choose(button, a.via, a.row);
        ASSERT_FALSE(HasFatalFailure());
    }
    // The Apply waits on the last entry, the final choice made. Once that is saved, every earlier
    // entry is read from the same file.
    const int last = int(c.assignments.size()) - 1;
    applyAndCompare(slot(last).first, slot(last).second, c.assignments[last].simulator, c.assignments[last].object);
    for (int turn = 0; turn <= last; ++turn) {
        const Assignment& a = c.assignments[turn];
        expectSaved(slot(turn).first, slot(turn).second, a.simulator, a.object, QLatin1String(a.english));
    }
}

// Each instance is named by its case's name field.
INSTANTIATE_TEST_SUITE_P(Lists, FunctionClasses, ::testing::ValuesIn(kClasses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonPageE2e, RapidFireOfEachMouseButtonAndOfAKey)
{
    startProgram();
    ASSERT_FALSE(HasFatalFailure());
    const char* names[] = {"Rapid fire Left click", "Rapid fire Right click", "Rapid fire wheel click",
                           "Rapid fire IE backward", "Rapid fire IE forward"};
    // Buttons 1 to 5 get rapid fire of mouse rows 0 to 4, each with row + 2 typed as the count.
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(names[row]);
        choose(1 + row, Via::RapidFireMouse, row);
        ASSERT_FALSE(HasFatalFailure());
        const XWindow rapid = waitForDialog(dialog::kRapidFire);
        // The dialog is 259 by 100 pixels and centred on the main window.
        EXPECT_EQ(rapid.geometry.size(), QSize(259, 100));
        EXPECT_EQ(rapid.geometry.center(), main.geometry.center());
        ASSERT_TRUE(x.type(QString::number(row + 2)));
        clickDialog(rapid, dialog::kRapidEnter);
        ASSERT_TRUE(x.waitForWindowGone(dialog::kRapidFire, 5000));
    }
    // Key "A" three times, confirmed with Return.
    choose(6, Via::RapidFireKey, 1);
    ASSERT_FALSE(HasFatalFailure());
    waitForDialog(dialog::kRapidFire);
    ASSERT_TRUE(x.key(QStringLiteral("a")));
    ASSERT_TRUE(x.type(QStringLiteral("3")));
    ASSERT_TRUE(x.key(QStringLiteral("Return")));
    ASSERT_TRUE(x.waitForWindowGone(dialog::kRapidFire, 5000));

    // Button 6 is the last choice, so the Apply waits on it. Key A three times saves object 3004.
    applyAndCompare(0, 6, 10, 3004);
    expectSaved(0, 6, 10, 3004, QStringLiteral("Rapid fire A"));
    for (int row = 0; row < 5; ++row)
        expectSaved(0, 1 + row, 10, (11 + row) * 1000000 + row + 2, QLatin1String(names[row]));
}

TEST_F(ButtonPageE2e, KeyboardCombinationByKeyPressesAndClear)
{
    startProgram();
    ASSERT_FALSE(HasFatalFailure());
    // Row 7 of the Button list opens the keyboard dialog.
    choose(2, Via::ButtonList, 7);
    ASSERT_FALSE(HasFatalFailure());
    XWindow keyboard = waitForDialog(dialog::kKeyboard);
    EXPECT_EQ(keyboard.geometry.size(), QSize(307, 100));
    EXPECT_EQ(keyboard.geometry.center(), main.geometry.center());
    // The combination is pressed as keys. It is saved with the text Ctrl+Shift+A and object
    // 3040000.
    ASSERT_TRUE(x.key(QStringLiteral("ctrl+shift+a")));
    const QString shot = screenshotPath(QStringLiteral("keyboard-dialog-English"));
    EXPECT_TRUE(x.saveScreenshot(shot, keyboard.geometry.adjusted(-10, -10, 10, 10)));
    clickDialog(keyboard, dialog::kKeyboardEnter);
    ASSERT_TRUE(x.waitForWindowGone(dialog::kKeyboard, 5000));

    // Clear empties the dialog: Enter then gives button 3 its own function.
    choose(3, Via::ButtonList, 7);
    ASSERT_FALSE(HasFatalFailure());
    keyboard = waitForDialog(dialog::kKeyboard);
    ASSERT_TRUE(x.key(QStringLiteral("ctrl+b")));
    // Clear drops the ctrl+b just pressed, so Enter leaves button 3 with its earlier function,
    // expected below as IE backward.
    clickDialog(keyboard, dialog::kKeyboardClear);
    clickDialog(keyboard, dialog::kKeyboardEnter);
    ASSERT_TRUE(x.waitForWindowGone(dialog::kKeyboard, 5000));

    // Button 2 is what the Apply waits on, since button 3 is left as it was.
    applyAndCompare(0, 2, 8, 3040000);
    expectSaved(0, 2, 8, 3040000, QStringLiteral("Ctrl+Shift+A"));
    expectSaved(0, 3, 5, 1, QStringLiteral("IE backward"));
}

TEST_F(ButtonPageE2e, MacroFromTheMacroMenu)
{
    startProgram();
    ASSERT_FALSE(HasFatalFailure());
    selectProfile(1);
    choose(4, Via::MacroMenu, 1);  // the files come in folder order: Jump, Run
    ASSERT_FALSE(HasFatalFailure());
    // Only the simulator number is waited on; the name and object are checked below.
    applyAndCompare(1, 4, [](const Saved& saved) { return saved.simulator == 7; });
    const auto saved = SavedTrigger(sandbox.workingProfile(), 1, 4);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->simulator, 7);
    // Either macro is accepted, each with the object equal to the RepeatType seeded for it: Run 2,
    // Jump 3.
    EXPECT_TRUE((saved->text == QLatin1String("Run") && saved->object == 2)
                || (saved->text == QLatin1String("Jump") && saved->object == 3))
        << saved->text.toStdString() << " " << saved->object;
}

TEST_F(ButtonPageE2e, TheOnlyLeftClickStaysUntilAnotherButtonHasOne)
{
    startProgram();
    ASSERT_FALSE(HasFatalFailure());
    // Disabling button 0 while it holds the only left click brings up a message instead.
    choose(0, Via::ButtonList, 0);
    ASSERT_FALSE(HasFatalFailure());
    const XWindow message = waitForDialog(title::kMessage);
    EXPECT_EQ(message.geometry.center(), main.geometry.center());
    const QString shot = screenshotPath(QStringLiteral("no-left-key-English"));
    EXPECT_TRUE(x.saveScreenshot(shot, message.geometry));
    clickDialog(message, dialog::kMessageOk);
    ASSERT_TRUE(x.waitForWindowGone(title::kMessage, 5000));
    // Changed elsewhere, so that Apply has something to write.
    choose(4, Via::ButtonList, 0);
    applyAndCompare(0, 4, 1, 1);
    expectSaved(0, 0, 2, 1, QStringLiteral("Left click"));

    // With a second left click the first may go.
    choose(3, Via::ButtonList, 1);
    choose(0, Via::ButtonList, 0);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(x.findViewable(title::kMessage));
    applyAndCompare(0, 0, 1, 1);
    expectSaved(0, 3, 2, 1, QStringLiteral("Left click"));
    expectSaved(0, 0, 1, 1, QStringLiteral("Disable"));
}

TEST_F(ButtonPageE2e, UnsavedAssignmentsSurviveTileAndTabChanges)
{
    startProgram();
    ASSERT_FALSE(HasFatalFailure());
    selectProfile(1);
    choose(2, Via::ButtonList, 0);
    selectProfile(2);
    choose(5, Via::Dpi, 3);
    // Through another tab and back.
    ASSERT_TRUE(clickIn(title::kMain, QPoint(6 + 90 + 40, 104 + 6 + 13)));
    ASSERT_TRUE(clickIn(title::kMain, QPoint(6 + 4 + 41, 104 + 6 + 13)));
    // Profile 1 is chosen again, and its earlier edit to button 2 must still be saved by the one
    // Apply.
    selectProfile(1);
    choose(6, Via::ButtonList, 12);
    ASSERT_FALSE(HasFatalFailure());
    applyAndCompare(1, 6, 13, 1);
    expectSaved(1, 2, 1, 1, QStringLiteral("Disable"));
    expectSaved(1, 6, 13, 1, QStringLiteral("Sensor on/off"));
    // The DPI edit on profile 2, made before the tab change, is saved too: row 3 gives level 4,
    // object 4.
    expectSaved(2, 5, 12, 4, QStringLiteral("DPI level 4"));
}

// Saves screenshots of the open lists in English and in German.
class ListScreenshots : public ButtonPageE2e, public ::testing::WithParamInterface<const char*> {};

TEST_P(ListScreenshots, OpenListAndSubmenu)
{
    const QString language = QLatin1String(GetParam());
    startProgram(language);
    ASSERT_FALSE(HasFatalFailure());
    const Lists lists = listsFor(2, language);
    // Button 2's list is clicked where choose() would click it: y 207 + 72 + 10.
    ASSERT_TRUE(openAndWait(lists.button, QStringLiteral("the Button list to open"),
                            [&] { clickIn(title::kMain, QPoint(464 + 60, 207 + 72 + 10)); }));
    // Here the pointer comes from row 7 to row 8, which opens Multimedia.
    ASSERT_TRUE(openAndWait(lists.multimedia, QStringLiteral("the Multimedia list to open"), [&] {
        pointAt(rowCentre(lists.button, 7));
        pointAt(rowCentre(lists.button, 8));
    }));
    // Row 3 is hovered so that it shows lit in the screenshot.
    pointAt(rowCentre(lists.multimedia, 3));
    const QString path = screenshotPath(QStringLiteral("button-page-lists-") + language);
    // The shot takes the main window with a 20-pixel margin on each side.
    ASSERT_TRUE(x.saveScreenshot(path, main.geometry.adjusted(-20, -20, 20, 20))) << path.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, ListScreenshots, ::testing::Values("English", "German"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace e2e
