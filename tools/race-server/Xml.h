#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

#include <initializer_list>
#include <utility>
#include <vector>

namespace fq::demo {

/// The shortest text without an exponent that reads back as the same number.
QString decimal(double value);

/// Writes one XML document.
class Xml {
public:
    using Attributes = std::initializer_list<std::pair<const char*, QString>>;

    explicit Xml(const char* root, Attributes attributes = {});

    Xml& open(const char* name, Attributes attributes = {});
    Xml& text(const QString& text);
    Xml& close();
    Xml& field(const char* name, const QString& value) { return open(name).text(value).close(); }
    Xml& field(const char* name, double value) { return field(name, decimal(value)); }

    /// Closes whatever is still open.
    QByteArray finish();

private:
    QByteArray _bytes;
    QXmlStreamWriter _writer{&_bytes};
};

using KeyValues = std::vector<std::pair<QString, QString>>;
QByteArray keyValuesDocument(const KeyValues& entries);

} // namespace fq::demo
