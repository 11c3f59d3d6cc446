/*
 * Turns a well-formed XML document into a tree of XmlNode values that own their children. ParseXml
 * drives a stream reader and keeps a stack of pointers to the elements still open; each finished
 * event is hung on the top of that stack. The attribute helpers then search the list linearly and
 * stop at the first match.
 */
#include "xmlnode.h"

#include <QXmlStreamReader>

namespace olvex::report {

bool XmlNode::has(const QString& attribute) const
{
    for (const auto& [key, value] : attributes)
        if (key == attribute)
            return true;
    return false;
}

QString XmlNode::attr(const QString& attribute, const QString& fallback) const
{
    // The fallback stands for a missing attribute: one that is present but empty gives the empty
    // string.
    for (const auto& [key, value] : attributes)
        if (key == attribute)
            return value;
    return fallback;
}

void XmlNode::setAttr(const QString& attribute, const QString& value)
{
    for (auto& [key, old] : attributes)
        if (key == attribute) {
            old = value;
            return;
        }
    // A new attribute goes to the end, while a replaced one keeps its place, so document order
    // survives.
    attributes.emplace_back(attribute, value);
}

QString XmlNode::where() const
{
    return QStringLiteral("%1:%2").arg(source).arg(line);
}

XmlNode ParseXml(const QByteArray& data, const QString& sourceName)
{
    QXmlStreamReader reader(data);
    XmlNode root;
    // The pointers stay valid because a children vector grows only while its owner is on top, when
    // no child of it is open.
    std::vector<XmlNode*> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            XmlNode node;
            node.name = reader.name().toString();
            node.source = sourceName;
            node.line = reader.lineNumber();
            for (const QXmlStreamAttribute& a : reader.attributes())
                node.attributes.emplace_back(a.qualifiedName().toString(), a.value().toString());
            if (open.empty()) {
                root = std::move(node);
                open.push_back(&root);
            } else {
                open.back()->children.push_back(std::move(node));
                open.push_back(&open.back()->children.back());
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!open.empty()) {
                XmlNode text;
                text.text = reader.text().toString();
                text.source = sourceName;
                text.line = reader.lineNumber();
                open.back()->children.push_back(std::move(text));
            }
            break;
        default:
            break;
        }
    }
    // atEnd() is also true after an error, so the loop's end alone does not mean success.
    if (reader.hasError())
        throw TemplateError(QStringLiteral("%1:%2: %3").arg(sourceName).arg(reader.lineNumber()).arg(reader.errorString()));
    if (root.name.isEmpty())
        throw TemplateError(QStringLiteral("%1: the file holds no element").arg(sourceName));
    return root;
}

}  // namespace olvex::report
