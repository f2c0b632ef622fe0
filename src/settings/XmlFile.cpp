#include "settings/XmlFile.h"

#include <QFile>

#include "settings/Errors.h"
#include "settings/TextFile.h"

namespace {

const QString kDeclaration = QStringLiteral("version=\"1.0\" encoding=\"Unicode\"");

}  // namespace

QDomDocument LoadXmlFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileFormatError(QStringLiteral("%1: the file cannot be read").arg(path));
    QString text = DecodeText(file.readAll()).text;
    // The parser of a text input must not be told of a byte encoding.
    if (text.startsWith(QLatin1String("<?xml"))) {
        const qsizetype end = text.indexOf(QLatin1String("?>"));
        if (end > 0)
            text.replace(0, end + 2, QStringLiteral("<?xml version=\"1.0\"?>"));
    }
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(text, &error, &line, &column))
        throw FileFormatError(QStringLiteral("%1, line %2, column %3: %4").arg(path).arg(line).arg(column).arg(error));
    return document;
}

bool SaveXmlFile(const QDomDocument& document, const QString& path)
{
    // Serialised without its declaration (Qt knows no encoding "Unicode"),
    // which is then written as our files carry it.
    QDomDocument copy = document.cloneNode(true).toDocument();
    const QDomNode first = copy.firstChild();
    if (first.isProcessingInstruction() && first.nodeName() == QLatin1String("xml"))
        copy.removeChild(first);
    QString text = QStringLiteral("<?xml %1?>\n").arg(kDeclaration) + copy.toString(1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return WriteFileAtomic(path, EncodeText(text, TextEncoding::Utf16LE));
}

QDomElement ChildElement(const QDomElement& parent, const QString& name)
{
    return parent.isNull() ? QDomElement() : parent.firstChildElement(name);
}

QDomElement EnsureChildElement(QDomElement parent, const QString& name)
{
    QDomElement child = parent.firstChildElement(name);
    if (child.isNull())
        child = parent.appendChild(parent.ownerDocument().createElement(name)).toElement();
    return child;
}

QString ElementText(const QDomElement& element)
{
    QString text = element.text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void SetElementText(QDomElement element, const QString& text)
{
    while (!element.firstChild().isNull())
        element.removeChild(element.firstChild());
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!normalised.isEmpty())
        element.appendChild(element.ownerDocument().createTextNode(normalised));
}
