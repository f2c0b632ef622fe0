#pragma once
// What the page tests share: an installed application state in a temporary
// home, a main window stand-in that records the messages posted to it, and
// scripted answers for the pages' file dialogs and questions.
#include <QDir>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "pages/PageDialogs.h"
#include "support/TestSupport.h"

// Answers the pages' dialogs from queues, and records what was asked.
class ScriptedDialogs : public TPageDialogs {
public:
    struct Asked {
        QString kind;  // "open", "save", "confirm", "inform"
        QString folder;
        QString proposed;
        QString filter;
        QString text;
    };

    QStringList fileAnswers;     // one per file dialog; empty text: cancel
    QList<bool> confirmAnswers;  // one per question; none left: no
    QList<Asked> asked;

    QString OpenFile(QWidget* parent, const QString& folder, const QString& filter) override;
    QString SaveFile(QWidget* parent, const QString& folder, const QString& proposed, const QString& filter) override;
    bool Confirm(QWidget* parent, const QString& question) override;
    void Inform(QWidget* parent, const QString& text) override;

    int count(const QString& kind) const;
    QStringList texts(const QString& kind) const;
};

// The window the page builds on: records the window messages posted to it.
class RecordingForm : public QWidget {
public:
    QList<int> messages;

protected:
    bool event(QEvent* event) override;
};

class PageTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Delivers the posted messages.
    void flushMessages();
    // The names the folder lists, sorted.
    static QStringList folderNames(const QString& folder);

    QString language = QStringLiteral("English");  // set before SetUp
    std::unique_ptr<AppSandbox> sandbox;
    TApp* app = nullptr;
    std::unique_ptr<RecordingForm> form;
    ScriptedDialogs* dialogs = nullptr;  // owned by the pages' dialog slot
};
