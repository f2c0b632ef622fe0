/*
 * Loads and saves the program's XML files through a DOM. Reading decodes the bytes with the
 * text-file helpers and replaces any leading declaration with a plain one. A streaming pass then
 * caps nesting depth and element count and refuses a document type declaration, and only after
 * that is the QDomDocument built; every failure becomes a FileFormatError naming the source and
 * position. Writing walks the DOM with a tab-indenting stream writer placed after a hand-written
 * declaration, and stops at the first text XML cannot carry. The result is then given CR LF line
 * ends and UTF-16 LE encoding for an atomic write. Element texts are stored with LF line ends and
 * read back with CR LF.
 */
#include "settings/XmlFile.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "settings/Errors.h"
#include "settings/TextFile.h"

namespace {

// The attributes of the declaration; SerializeXml wraps them in <?xml ...?> itself.
const QString kDeclaration = QStringLiteral("version=\"1.0\" encoding=\"Unicode\"");

// A cheap streaming pass before the DOM is built: the DOM's cost grows with
// depth and element count far faster than the text's size.
void checkShape(const QString& text, const QString& source)
{
    QXmlStreamReader reader(text);
    int depth = 0;
    int elements = 0;
    // atEnd also turns true once the reader meets malformed input, so the loop stops at the first
    // syntax error.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // The root element is depth 1 and its child is depth 2. The check fires on the start
            // tag that passes the limit, before anything deeper is read.
            if (++depth > kMaxXmlDepth)
                throw FileFormatError(QStringLiteral("%1, line %2: elements nest deeper than %3 levels")
                                          .arg(source)
                                          .arg(reader.lineNumber())
                                          .arg(kMaxXmlDepth));
            // Counts every start tag in the whole document, not only those at one level.
            if (++elements > kMaxXmlElements)
                throw FileFormatError(QStringLiteral("%1, line %2: more than %3 elements")
                                          .arg(source)
                                          .arg(reader.lineNumber())
                                          .arg(kMaxXmlElements));
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        // A document type declaration is refused outright, so entity definitions never reach the
        // DOM parser.
        case QXmlStreamReader::DTD:
            throw FileFormatError(
                QStringLiteral("%1, line %2: a document type declaration").arg(source).arg(reader.lineNumber()));
        default:
            break;
        }
    }
    // A syntax error is left to the full parse, which reports it the same way.
}

// Allowed are tab, LF and CR, 0x20–0xD7FF, 0xE000–0xFFFD and 0x10000–0x10FFFF. Other C0 controls,
// surrogate code units, U+FFFE and U+FFFF fall outside. For example, 0x1 fails and 0x1F600 passes.
bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

// The text is taken by value so that its declaration can be rewritten in place.
QDomDocument ParseXmlText(QString text, const QString& source)
{
    // The parser of a text input must not be told of a byte encoding.
    if (text.startsWith(QLatin1String("<?xml"))) {
        // Only a declaration at the very start is replaced, up to and including the first ?>. For
        // example, <?xml version="1.0" encoding="Unicode"?> becomes <?xml version="1.0"?>. Text
        // with anything before <?xml is left as it is.
        const qsizetype end = text.indexOf(QLatin1String("?>"));
        if (end > 0)
            text.replace(0, end + 2, QStringLiteral("<?xml version=\"1.0\"?>"));
    }
    // The shape check runs first, so an oversized document or one with a DTD throws before the
    // costly DOM is built.
    checkShape(text, source);
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    // setContent gives the first syntax error with its line and column, and these go into the
    // message after the source.
    if (!document.setContent(text, &error, &line, &column))
        throw FileFormatError(QStringLiteral("%1, line %2, column %3: %4").arg(source).arg(line).arg(column).arg(error));
    return document;
}

QDomDocument LoadXmlFile(const QString& path)
{
    QString reason;
    // The reason from ReadFileBytes already names the file, so it is thrown unchanged.
    const std::optional<QByteArray> bytes = ReadFileBytes(path, &reason);
    if (!bytes)
        throw FileFormatError(reason);
    // The encoding that DecodeText detected is dropped; only the text is parsed, with the path as
    // the source in messages.
    return ParseXmlText(DecodeText(*bytes).text, path);
}

QString FirstNonXmlCharacter(QStringView text)
{
    // Walks UTF-16 units and joins a valid high–low surrogate pair into one code point before
    // testing it. A lone surrogate stays a unit in D800–DFFF, which no allowed range covers, so it
    // is reported as itself.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text[++i]);
        if (!isXmlCharacter(code))
            return QStringLiteral("U+%1").arg(QString::number(uint(code), 16).toUpper().rightJustified(4, u'0'));
    }
    return {};
}

namespace {

// The path of a node for messages, such as DefaultScript/Trigger001/Text.
QString nodePath(QDomNode node)
{
    QStringList names;
    // Climbs through element parents, prepending each name, and stops at the document node. A
    // non-element start node yields an empty path, so callers pass the element that owns a text.
    for (; !node.isNull() && node.isElement(); node = node.parentNode())
        names.prepend(node.nodeName());
    if (!names.isEmpty())
        names.removeFirst();  // the document element, whose name is never checked
    return names.join(QLatin1Char('/'));
}

// Keeps a reference to the caller's writer, so it must not outlive it. failure_ holds the message
// for the first rejected text.
class NodeWriter {
public:
    explicit NodeWriter(QXmlStreamWriter& writer) : writer_(writer) {}

    // Writes a node and its children; the writer indents elements with
    // tabs, as the shipped files are laid out. False at the first text that
    // XML cannot carry (QXmlStreamWriter would drop it without a word).
    bool write(const QDomNode& node)
    {
        switch (node.nodeType()) {
        case QDomNode::ElementNode: {
            const QDomElement element = node.toElement();
            writer_.writeStartElement(element.tagName());
            const QDomNamedNodeMap attributes = element.attributes();
            for (int i = 0; i < attributes.count(); ++i) {
                const QDomAttr attribute = attributes.item(i).toAttr();
                // On failure the writer is left inside an open element; SerializeXml then discards
                // the whole text, so nothing partial is returned.
                if (!check(attribute.value(), node))
                    return false;
                writer_.writeAttribute(attribute.name(), attribute.value());
            }
            if (!node.hasChildNodes())
                writer_.writeCharacters(QString());  // <Name></Name>, as the shipped files have it
            // Recursion follows the document's nesting; a document loaded through ParseXmlText is
            // bounded by kMaxXmlDepth.
            for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
                if (!write(child))
                    return false;
            writer_.writeEndElement();
            return true;
        }
        case QDomNode::TextNode:
            // Text is checked against its parent element, so the message names the element the
            // text sits in.
            if (!check(node.nodeValue(), node.parentNode()))
                return false;
            writer_.writeCharacters(node.nodeValue());
            return true;
        case QDomNode::CDATASectionNode:
            if (!check(node.nodeValue(), node.parentNode()))
                return false;
            writer_.writeCDATA(node.nodeValue());
            return true;
        case QDomNode::CommentNode:
            if (!check(node.nodeValue(), node.parentNode()))
                return false;
            writer_.writeComment(node.nodeValue());
            return true;
        case QDomNode::ProcessingInstructionNode:
            if (node.nodeName() != QLatin1String("xml"))  // our own declaration is written apart
                writer_.writeProcessingInstruction(node.nodeName(), node.nodeValue());
            return true;
        // Other node kinds, such as a document type or entity reference, are skipped without
        // failing.
        default:
            return true;
        }
    }

    const QString& failure() const { return failure_; }

private:
    // Returns whether every character of the text is allowed; otherwise it stores the message
    // naming the owner's path and the first bad code point.
    bool check(const QString& text, const QDomNode& owner)
    {
        const QString bad = FirstNonXmlCharacter(text);
        if (bad.isEmpty())
            return true;
        failure_ = QStringLiteral("the text of element %1 holds the character %2, which XML cannot carry")
                       .arg(nodePath(owner), bad);
        return false;
    }

    QXmlStreamWriter& writer_;
    QString failure_;
};

}  // namespace

std::optional<QByteArray> SerializeXml(const QDomDocument& document, QString* reason)
{
    // The declaration is written by hand: Qt knows no encoding "Unicode".
    QString text = QStringLiteral("<?xml %1?>").arg(kDeclaration);
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    // A negative indent makes the writer indent with tabs, here one tab per level.
    writer.setAutoFormattingIndent(-1);
    NodeWriter nodes(writer);
    // Every top-level node is written, the root element and any comments or processing
    // instructions beside it.
    for (QDomNode child = document.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!nodes.write(child)) {
            if (reason)
                *reason = nodes.failure();
            return std::nullopt;
        }
    }
    text += QLatin1Char('\n');
    // The writer emits LF. LineEndsToCrLf turns every line end into CR LF, including the LF stored
    // in element texts, and the result is encoded as UTF-16 LE with its byte-order mark.
    return EncodeText(LineEndsToCrLf(text), TextEncoding::Utf16LE);
}

bool SaveXmlFile(const QDomDocument& document, const QString& path, QString* reason)
{
    QString failure;
    const std::optional<QByteArray> bytes = SerializeXml(document, &failure);
    // WriteFileAtomic is never reached here, so the serialisation failure is recorded for
    // LastWriteError at this point.
    if (!bytes) {
        SetLastWriteError(failure);
        if (reason)
            *reason = failure;
        return false;
    }
    return WriteFileAtomic(path, *bytes, reason);
}

QDomElement ChildElement(const QDomElement& parent, const QString& name)
{
    // A null parent gives a null element, so lookups can chain through missing elements without
    // checks.
    return parent.isNull() ? QDomElement() : parent.firstChildElement(name);
}

// Unlike ChildElement, this needs a parent that belongs to a document, because the new child is
// created by the parent's owner document.
QDomElement EnsureChildElement(QDomElement parent, const QString& name)
{
    QDomElement child = parent.firstChildElement(name);
    if (child.isNull())
        child = parent.appendChild(parent.ownerDocument().createElement(name)).toElement();
    return child;
}

QString ElementText(const QDomElement& element)
{
    // element.text() joins the text of all descendants; the stored LF line ends come back as CR
    // LF.
    return LineEndsToCrLf(element.text());
}

void SetElementText(QDomElement element, const QString& text)
{
    // Every child is removed, elements and comments too, not only text.
    while (!element.firstChild().isNull())
        element.removeChild(element.firstChild());
    // "a\r\nb" and "a\rb" are both stored as "a\nb".
    const QString normalised = LineEndsToLf(text);
    // An empty text leaves no child, which NodeWriter writes as an empty start and end tag pair.
    if (!normalised.isEmpty())
        element.appendChild(element.ownerDocument().createTextNode(normalised));
}
