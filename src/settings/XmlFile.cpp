#include "settings/XmlFile.h"

#include <QFile>
#include <QXmlStreamWriter>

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

namespace {

// Writes a node and its children; the writer indents elements with tabs, as
// the shipped files are laid out.
void writeNode(QXmlStreamWriter& writer, const QDomNode& node)
{
    switch (node.nodeType()) {
    case QDomNode::ElementNode: {
        const QDomElement element = node.toElement();
        writer.writeStartElement(element.tagName());
        const QDomNamedNodeMap attributes = element.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            writer.writeAttribute(attribute.name(), attribute.value());
        }
        if (!node.hasChildNodes())
            writer.writeCharacters(QString());  // <Name></Name>, as the shipped files have it
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
            writeNode(writer, child);
        writer.writeEndElement();
        break;
    }
    case QDomNode::TextNode:
        writer.writeCharacters(node.nodeValue());
        break;
    case QDomNode::CDATASectionNode:
        writer.writeCDATA(node.nodeValue());
        break;
    case QDomNode::CommentNode:
        writer.writeComment(node.nodeValue());
        break;
    case QDomNode::ProcessingInstructionNode:
        if (node.nodeName() != QLatin1String("xml"))  // our own declaration is written apart
            writer.writeProcessingInstruction(node.nodeName(), node.nodeValue());
        break;
    default:
        break;
    }
}

}  // namespace

bool SaveXmlFile(const QDomDocument& document, const QString& path)
{
    // The declaration is written by hand: Qt knows no encoding "Unicode".
    QString text = QStringLiteral("<?xml %1?>").arg(kDeclaration);
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(-1);
    for (QDomNode child = document.firstChild(); !child.isNull(); child = child.nextSibling())
        writeNode(writer, child);
    text += QLatin1Char('\n');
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
