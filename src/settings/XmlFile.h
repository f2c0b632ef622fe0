#pragma once
// The XML files of the program (profile and macro files): UTF-16 LE with a
// byte-order mark, declared encoding "Unicode", CR LF line ends.
#include <QDomDocument>
#include <QDomElement>
#include <QString>

// Loads and parses a file, decoding the bytes ourselves (the declared
// encoding "Unicode" is not a name XML parsers know). Throws FileFormatError
// naming the file and line when the file cannot be read or parsed.
QDomDocument LoadXmlFile(const QString& path);

// Serialises with the declaration <?xml version="1.0" encoding="Unicode"?>
// and writes atomically. Returns false when the file cannot be written.
bool SaveXmlFile(const QDomDocument& document, const QString& path);

// First child element named `name`; a null element when there is none.
QDomElement ChildElement(const QDomElement& parent, const QString& name);

// First child element named `name`, created empty at the end of `parent`
// when missing.
QDomElement EnsureChildElement(QDomElement parent, const QString& name);

// Text of an element, line ends as CR LF; empty for a null element.
QString ElementText(const QDomElement& element);

// Replaces the content of an element with one text.
void SetElementText(QDomElement element, const QString& text);
