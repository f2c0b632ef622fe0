#pragma once
// Shared fixtures of the image encoder, decoder and dump tests.
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "profile/Db_profilecontent.h"
#include "profile/DeviceImage.h"
#include "profile/Profileencode.h"
#include "settings/Resources.h"

// Words as "0104 1C01 ...", so that a failed comparison reads like the tables.
inline std::string HexWords(const std::vector<uint16_t>& words)
{
    QStringList parts;
    for (uint16_t word : words)
        parts << QStringLiteral("%1").arg(word, 4, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char(' ')).toStdString();
}

inline std::vector<uint16_t> ImageWords(const DeviceImage& image, int offset, int count)
{
    std::vector<uint16_t> words;
    for (int i = 0; i < count; ++i)
        words.push_back(image.word(offset + 2 * i));
    return words;
}

// The shipped English default profile set, read from its resource.
inline SdbProfileSet DefaultProfileSet()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DefaultScript.pof"));
    EXPECT_TRUE(WriteResourceToFile(QStringLiteral("DefaultScript_English"), path));
    SdbProfileSet set{};
    EXPECT_TRUE(ReadTriggers(path, set));
    EXPECT_TRUE(ReadAdvanced(path, set));
    return set;
}

inline ProfileNames DefaultNames()
{
    return {QStringLiteral("Profile 0"), QStringLiteral("Profile 1"), QStringLiteral("Profile 2"),
            QStringLiteral("Profile 3")};
}

// A reader that knows no macro files.
inline QString NoMacroFiles(const QString&)
{
    return {};
}

inline TProfileEncode EncodeSet(const SdbProfileSet& set, const ProfileNames& names = DefaultNames(),
                                const MacroScriptReader& reader = NoMacroFiles)
{
    TProfileEncode encoder;
    encoder.BuildDeviceImage(set, names, reader);
    return encoder;
}
