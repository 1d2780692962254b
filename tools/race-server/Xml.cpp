/*
 * Streams XML elements into a byte array through chained calls, with the root open from
 * construction until finish().
 */
#include "race-server/Xml.h"

#include <QLocale>

namespace fq::demo {

QString decimal(double value)
{
    // The 'f' format writes 1.5e-7 as 0.00000015.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

Xml::Xml(const char* root, Attributes attributes)
{
    _writer.setAutoFormatting(true);
    _writer.setAutoFormattingIndent(1);
    _writer.writeStartDocument();
    open(root, attributes);
}

Xml& Xml::open(const char* name, Attributes attributes)
{
    _writer.writeStartElement(name);
    // Attributes have to follow the start tag at once, before any text or child element.
    for (const auto& [key, value] : attributes)
        _writer.writeAttribute(key, value);
    return *this;
}

Xml& Xml::text(const QString& text)
{
    _writer.writeCharacters(text);
    return *this;
}

Xml& Xml::close()
{
    _writer.writeEndElement();
    return *this;
}

QByteArray Xml::finish()
{
    _writer.writeEndDocument();
    return _bytes;
}

QByteArray keyValuesDocument(const KeyValues& entries)
{
    Xml xml("keyvalues");
    // An empty list still gives a valid document, holding just the root.
    for (const auto& [key, value] : entries)
        xml.open("keyvalue", {{"key", key}}).text(value).close();
    return xml.finish();
}

} // namespace fq::demo
