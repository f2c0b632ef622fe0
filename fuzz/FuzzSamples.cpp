/*
 * Builds the sample inputs from which fuzz seeds are made. One is a CRLF-separated macro script.
 * The other is a four-profile set: its buttons are filled in turn from a table of twelve
 * assignments, and its other settings vary with the profile index.
 */
#include "FuzzSamples.h"

QString SampleMacroScript()
{
    // Every line, including the last, ends with CRLF.
    return QStringLiteral(
        "KeyDown 224 1\r\nDelay 12\r\nKeyDown 4 1 1\r\nDelay 61000\r\nKeyUp 4 1 1\r\nDelays 1.5\r\n"
        "LeftDown 1\r\nDelay 3\r\nLeftUp 1\r\nWheelUp 2\r\nWheelDown 1\r\nRightDown 1\r\nRightUp 1\r\n"
        "MiddleDown 1\r\nMiddleUp 1\r\nButton4Down 1\r\nButton4Up 1\r\nButton5Down 1\r\nButton5Up 1\r\n"
        "MouseClick 107 1\r\nComplexKey 110 1\r\nComplexKey 121 1\r\nDelay 120500\r\nKeyUp 224 1\r\n");
}

SdbProfileSet SampleProfileSet()
{
    SdbProfileSet set{};
    const SdbTriggerContent assignments[] = {
        {SimulatorCode::Macro, 1, QStringLiteral("Once"), QStringLiteral("sample.mac"), QStringLiteral("Once"), {}},
        {SimulatorCode::Macro, 4, QStringLiteral("Loop"), QStringLiteral("sample.mac"), QStringLiteral("Loop"), {}},
        {SimulatorCode::Macro, 5, QStringLiteral("Hold"), QStringLiteral("sample.mac"), QStringLiteral("Hold"), {}},
        {SimulatorCode::Keyboard, KeyboardObject(3, 6, 25, 0), {}, {}, QStringLiteral("Ctrl+Shift+C+V"), {}},
        {SimulatorCode::RapidFire, 12000003, {}, {}, QStringLiteral("Rapid fire Right click"), {}},
        {SimulatorCode::RapidFire, 2004, {}, {}, QStringLiteral("Rapid fire A"), {}},
        {SimulatorCode::Multimedia, 4, {}, {}, QStringLiteral("Play/Pause"), {}},
        {SimulatorCode::ProfileSwitch, 6, {}, {}, QStringLiteral("Profile cycle [+]"), {}},
        {SimulatorCode::Dpi, 5, {}, {}, QStringLiteral("DPI [+]"), {}},
        {SimulatorCode::SensorOnOff, 1, {}, {}, QStringLiteral("Sensor on/off"), {}},
        {SimulatorCode::Disabled, 1, {}, {}, QStringLiteral("Disable"), {}},
        {SimulatorCode::RightButton, 1, {}, {}, QStringLiteral("Right click"), {}},
    };
    // The counter continues across profiles, so button b of profile p receives assignments[(p *
    // kButtonCount + b) % 12].
    int next = 0;
    for (int p = 0; p < kProfileCount; ++p) {
        SdbProfile& profile = set[p];
        for (int b = 0; b < kButtonCount; ++b)
            profile.triggers[b] = assignments[next++ % std::size(assignments)];
        // Each setting comes from p. For example, profile 2 gets EnableDPI 2, a second X step of
        // 2400, PollingRate 7, Color 4, LEDBrightness 3, ButtonResponseTime 3, and AngleSanpping
        // false (only profiles 1 and 3 get true).
        profile.EnableDPI = p;
        profile.IndependentXY = 15;
        profile.AxisX = {400, 800 * (p + 1), 3200, 8200};
        profile.AxisY = {400, 800, 3200, 8200};
        profile.PollingRate = 9 - p;
        profile.Mode = p;
        profile.Color = p + 2;
        profile.LEDBrightness = 5 - p;
        profile.ButtonResponseTime = p + 1;
        profile.AngleSanpping = p % 2 == 1;
    }
    return set;
}
