#pragma once
// The XML files of the program (profile and macro files): UTF-16 LE with a
// byte-order mark, declared encoding "Unicode", CR LF line ends.
#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <optional>

// Limits no real file comes near (a profile file nests 5 deep and holds a
// few hundred elements), which keep a hostile file from stalling the parser.
inline constexpr int kMaxXmlDepth = 64;
inline constexpr int kMaxXmlElements = 20000;

// Loads and parses a file, decoding the bytes ourselves (the declared
// encoding "Unicode" is not a name XML parsers know). Throws FileFormatError
// naming the file and line when the file cannot be read or parsed, is
// larger than kMaxInputFileBytes, nests deeper than kMaxXmlDepth, holds more
// than kMaxXmlElements elements or a document type declaration.
QDomDocument LoadXmlFile(const QString& path);

// The same for text already in memory; `source` names it in messages.
QDomDocument ParseXmlText(QString text, const QString& source);

// Serialises with the declaration <?xml version="1.0" encoding="Unicode"?>
// and writes atomically. Returns false when the file cannot be written, or
// when a text holds a character XML cannot carry (a control character other
// than tab and line ends, U+FFFE, U+FFFF, a lone surrogate): nothing is
// written then. `reason` (when given) says why; LastWriteError() too.
bool SaveXmlFile(const QDomDocument& document, const QString& path, QString* reason = nullptr);

// The document as the bytes SaveXmlFile writes; nullopt, with `reason`, when
// a text holds a character XML cannot carry.
std::optional<QByteArray> SerializeXml(const QDomDocument& document, QString* reason = nullptr);

// The first character of `text` that XML cannot carry, as "U+XXXX"; empty
// when there is none.
QString FirstNonXmlCharacter(QStringView text);

// First child element named `name`; a null element when there is none.
QDomElement ChildElement(const QDomElement& parent, const QString& name);

// First child element named `name`, created empty at the end of `parent`
// when missing.
QDomElement EnsureChildElement(QDomElement parent, const QString& name);

// Text of an element, line ends as CR LF; empty for a null element.
QString ElementText(const QDomElement& element);

// Replaces the content of an element with one text.
void SetElementText(QDomElement element, const QString& text);
