#pragma once
// The user-interface languages and the translation table.
#include <QHash>
#include <QString>
#include <QStringList>

// The twelve language names, in the order of the program's tables.
const QStringList& LanguageNames();

class TLanguageManagement {
public:
    // Fills the table from the LanguageText resource.
    void LoadLanguageTexts();

    // Fills the table from an ini-style text (one section per language,
    // lines "English=translation"); later values replace earlier ones.
    void LoadFromText(const QString& text);

    // The translation of `text` in `language`, or `text` itself when there
    // is none. Section and key match without regard to case.
    QString Translate(const QString& language, const QString& text) const;

private:
    QHash<QString, QHash<QString, QString>> sections_;  // lower-case names
};

// Windows language identifiers, as the registry and the system report them.
int LanguageIdFromName(const QString& name);
// An identifier of 0 stands for the system default language.
QString LanguageNameFromId(int identifier);
QString LanguageFromSystem();
