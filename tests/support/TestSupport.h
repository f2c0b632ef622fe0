#pragma once
// Shared helpers for the tests: a temporary home for the application state,
// and small file utilities.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "app/App.h"

// A temporary documents/executable folder pair with an installed TApp.
class AppSandbox {
public:
    explicit AppSandbox(const QString& registryLanguage = QStringLiteral("English"),
                        const QString& registryAppPath = {}, int systemLanguageId = 1033);
    ~AppSandbox();

    // Environment pointing at this sandbox, for constructing TApp directly.
    TAppEnvironment environment() const { return environment_; }
    QString documents() const;
    QString root() const { return dir_.path(); }

    // Builds and installs a fresh TApp with the given environment.
    TApp& start(const TAppEnvironment& environment);
    TApp& start() { return start(environment_); }

private:
    QTemporaryDir dir_;
    TAppEnvironment environment_;
};

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);
// UTF-16 LE with byte-order mark, lines joined by CR LF.
void WriteUtf16(const QString& path, const QString& text);
QString ReadUtf16(const QString& path);
