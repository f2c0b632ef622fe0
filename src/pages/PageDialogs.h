#pragma once
// The questions the Profiles and Library pages ask: which file to open or to
// save to, whether to replace or delete, and what went wrong. Qt's own file
// dialog (the same on every desktop) and message boxes answer them; tests
// install answers of their own.
#include <QString>

#include <memory>

class QWidget;

class TPageDialogs {
public:
    virtual ~TPageDialogs() = default;

    // The chosen file's full path; empty when cancelled. `filter` is a name
    // filter such as "*.pof"; `proposed` a file name to start with.
    virtual QString OpenFile(QWidget* parent, const QString& folder, const QString& filter) = 0;
    virtual QString SaveFile(QWidget* parent, const QString& folder, const QString& proposed,
                             const QString& filter) = 0;
    // Yes or no; no is the default answer.
    virtual bool Confirm(QWidget* parent, const QString& question) = 0;
    virtual void Inform(QWidget* parent, const QString& text) = 0;
};

TPageDialogs& PageDialogs();

// Replaces the dialogs (tests); null goes back to Qt's.
void SetPageDialogs(std::unique_ptr<TPageDialogs> dialogs);

// Says `englishText` (translated, %1 replaced by `argument`), with `detail`
// below it when given.
void InformUser(QWidget* parent, const QString& englishText, const QString& argument = {}, const QString& detail = {});

// True when nothing lies at `path`, or the user agrees to replace it.
bool ConfirmReplace(QWidget* parent, const QString& path);

// Copies `source` over `target` once ConfirmReplace agrees; a copy that fails
// is said to the user. False when the user keeps the existing file.
bool CopyAfterAsking(QWidget* parent, const QString& source, const QString& target);

// Window titles of the dialogs, for finding them on the screen.
inline constexpr char kOpenFileTitle[] = "Korvo Software - Open";
inline constexpr char kSaveFileTitle[] = "Korvo Software - Save";
inline constexpr char kConfirmTitle[] = "Korvo Software - Confirm";
inline constexpr char kInformTitle[] = "Korvo Software - Notice";
