#pragma once
#include <QByteArray>
#include <QString>
#include <stdexcept>
#include <utility>
#include <vector>

namespace olvex::report {

// A template that cannot be used: the message names the file, the line and what is wrong.
class TemplateError : public std::runtime_error {
public:
    explicit TemplateError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// An element of a template file with its attributes in document order, or a piece of
// character data (name empty).
struct XmlNode {
    QString name;
    QString text;
    std::vector<std::pair<QString, QString>> attributes;
    std::vector<XmlNode> children;
    QString source;
    qint64 line = 0;

    bool isText() const { return name.isEmpty(); }
    bool has(const QString& attribute) const;
    QString attr(const QString& attribute, const QString& fallback = {}) const;
    void setAttr(const QString& attribute, const QString& value);
    // "file:line" for messages.
    QString where() const;
};

// Reads a whole document; throws TemplateError when it is not well-formed XML.
XmlNode ParseXml(const QByteArray& data, const QString& sourceName);

}  // namespace olvex::report
