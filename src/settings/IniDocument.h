#pragma once
// An ini text kept as its lines, so that editing one value leaves every
// other line (comments, order, blank lines) as it was. Section and key names
// match without regard to case.
#include <QString>
#include <QStringList>

#include <optional>

class IniDocument {
public:
    explicit IniDocument(const QString& text = {});

    std::optional<QString> value(const QString& section, const QString& key) const;

    // Sets a value, adding the key at the end of its section, or the section
    // at the end of the text, when missing. Control characters, line ends
    // among them, are removed from the names and the value (CleanText), so a
    // value is always one line.
    void setValue(const QString& section, const QString& key, const QString& value);

    const QStringList& lines() const { return lines_; }

private:
    // Index of the section's header line, or -1.
    int findSection(const QString& section) const;
    // Index of the key's line inside the section starting after `header`, or -1.
    int findKey(int header, const QString& key) const;
    // Index one past the last non-blank line of the section.
    int sectionEnd(int header) const;

    QStringList lines_;
};
