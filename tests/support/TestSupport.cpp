/*
 * AppSandbox makes a temporary folder with Documents and bin subfolders and an environment that
 * points TApp at them. start installs a new global TApp, and the destructor uninstalls it. The
 * file helpers report a failed open through gtest.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "settings/TextFile.h"

AppSandbox::AppSandbox(const QString& registryLanguage, const QString& registryAppPath, int systemLanguageId)
{
    QDir(dir_.path()).mkpath(QStringLiteral("Documents"));
    QDir(dir_.path()).mkpath(QStringLiteral("bin"));
    environment_.executableFolder = dir_.path() + QStringLiteral("/bin");
    environment_.documentsFolder = documents();
    environment_.registryLanguage = registryLanguage;
    environment_.registryAppPath = registryAppPath;
    environment_.systemLanguageId = systemLanguageId;
    // TApp is told not to change the process's working directory.
    environment_.changeCurrentDirectory = false;
}

AppSandbox::~AppSandbox()
{
    // Runs before dir_ is destroyed, so the installed TApp goes while its folders still exist.
    InstallApp(nullptr);
}

QString AppSandbox::documents() const
{
    return dir_.path() + QStringLiteral("/Documents");
}

TApp& AppSandbox::start(const TAppEnvironment& environment)
{
    InstallApp(std::make_unique<TApp>(environment));
    return App();
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // EXPECT lets the test go on; a file that could not be opened reads as empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT in a void helper returns only from the helper, so the calling test keeps running
    // unless it checks for failures.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

void WriteUtf16(const QString& path, const QString& text)
{
    // Splitting and rejoining turns any line ends into CR LF before the text is encoded.
    WriteBytes(path, EncodeText(JoinLinesCrLf(SplitLines(text)), TextEncoding::Utf16LE));
}

QString ReadUtf16(const QString& path)
{
    return DecodeText(ReadBytes(path)).text;
}
