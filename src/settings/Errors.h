#pragma once
// Exceptions of our own. Device failures are never exceptions (they are
// `false` results); these are for malformed files and entries, and reach the
// top level: the GUI's error box, the command-line tool's exit code 2.
#include <QString>

#include <stdexcept>

class KorvoError : public std::runtime_error {
public:
    explicit KorvoError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A text that should hold a number does not.
class ConversionError : public KorvoError {
public:
    using KorvoError::KorvoError;
};

// A file that cannot be parsed at all (not XML, not readable text).
class FileFormatError : public KorvoError {
public:
    using KorvoError::KorvoError;
};
