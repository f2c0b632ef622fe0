#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

#include "settings/TextFile.h"
#include "support/TestSupport.h"

namespace {

const QString kSample = QStringLiteral("[English]\r\nProfile=Défaut 設定\r\n");

TEST(TextEncoding, EveryEncodingRoundTripsAndIsRecognised)
{
    for (TextEncoding encoding :
         {TextEncoding::Utf16LE, TextEncoding::Utf16BE, TextEncoding::Utf8Bom, TextEncoding::Utf8}) {
        const TextFileContent decoded = DecodeText(EncodeText(kSample, encoding));
        EXPECT_EQ(decoded.text, kSample);
        EXPECT_EQ(decoded.encoding, encoding);
    }
    EXPECT_TRUE(EncodeText(QStringLiteral("a"), TextEncoding::Utf16LE).startsWith("\xFF\xFE"));
}

TEST(TextEncoding, Utf16WithoutMarkAndLatin1AreRead)
{
    QByteArray le = EncodeText(QStringLiteral("<?xml version=\"1.0\"?><Root/>"), TextEncoding::Utf16LE).mid(2);
    EXPECT_EQ(DecodeText(le).text, QStringLiteral("<?xml version=\"1.0\"?><Root/>"));
    EXPECT_EQ(DecodeText(le).encoding, TextEncoding::Utf16LE);
    EXPECT_EQ(DecodeText(QByteArray("caf\xE9")).text, QStringLiteral("café"));
    EXPECT_EQ(DecodeText(QByteArray()).text, QString());
    EXPECT_EQ(DecodeText(QByteArray("\xFF\xFE" "A", 3)).text, QString());  // odd trailing byte dropped
}

TEST(TextLines, SplitAnyLineEndAndJoinWithCrLf)
{
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\nb\nc\rd\r\n")), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\n\r\nb")), (QStringList{"a", "", "b"}));
    EXPECT_TRUE(SplitLines(QString()).isEmpty());
    EXPECT_EQ(JoinLinesCrLf({"a", "b"}), QStringLiteral("a\r\nb\r\n"));
}

TEST(WriteFileAtomic, ReplacesWholeFilesAndKeepsTheOldOneOnFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.ini"));
    ASSERT_TRUE(WriteFileAtomic(path, "first"));
    ASSERT_TRUE(WriteFileAtomic(path, "second"));
    EXPECT_EQ(ReadBytes(path), QByteArray("second"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("index.ini")});  // no temporaries left

    EXPECT_FALSE(WriteFileAtomic(dir.filePath(QStringLiteral("missing/x.ini")), "data"));
    if (::geteuid() != 0) {  // root ignores folder permissions
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_FALSE(WriteFileAtomic(path, "third"));
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(ReadBytes(path), QByteArray("second"));
    }
}

}  // namespace
