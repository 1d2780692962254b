/*
 * Reads typed values out of parsed XML, and keeps a missing child or attribute apart from one that
 * is present but holds nothing useful. Strings pass through `toBoundedString`, numbers through
 * `Numbers::fromText`, and the fallback is for the missing ones, except that
 * `getChildFiniteNumber` extends it to unusable text.
 */
#include "utilities/xml/XmlUtil.h"

#include "platform/Numbers.h"
#include "utilities/general/ArrayUtils.h"

#include <cmath>

namespace fq::XmlUtil {

QString toBoundedString(QStringView text)
{
    return text.left(MaxStringLength).toString();
}

bool fitsXml(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate followed by a low one counts as one character and is stepped over
        // whole. A surrogate without its partner fails, as do U+FFFE, U+FFFF and control
        // characters other than tab, line feed and carriage return.
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
        else if ((c < u' ' && c != u'\t' && c != u'\n' && c != u'\r') || QChar::isSurrogate(c) || c >= 0xFFFE)
            return false;
    }
    return true;
}

std::optional<XmlElement> getChild(const XmlElement& element, QStringView name)
{
    return element.child(name);
}

QString getChildString(const XmlElement& element, QStringView name, const QString& fallback)
{
    const auto child = element.child(name);
    return child ? toBoundedString(child->text()) : fallback;
}

double getChildNumber(const XmlElement& element, QStringView name, double fallback)
{
    const auto child = element.child(name);
    return child ? Numbers::fromText(child->text()) : fallback;
}

double getChildFiniteNumber(const XmlElement& element, QStringView name, double fallback)
{
    const double value = getChildNumber(element, name, fallback);
    return std::isfinite(value) ? value : fallback;
}

bool getChildBoolean(const XmlElement& element, QStringView name, bool fallback)
{
    const auto child = element.child(name);
    // A child that is present with any other text, even "1" or none, gives false although the
    // fallback may be true.
    return child ? child->text().compare(u"true", Qt::CaseInsensitive) == 0 : fallback;
}

QString getAttributeString(const XmlElement& element, QStringView name, const QString& fallback)
{
    const auto value = element.attribute(name);
    return value ? toBoundedString(*value) : fallback;
}

double getAttributeNumber(const XmlElement& element, QStringView name, double fallback)
{
    const auto value = element.attribute(name);
    return value ? Numbers::fromText(*value) : fallback;
}

std::vector<XmlElement> getDescendants(const XmlElement& element, std::initializer_list<QStringView> path)
{
    std::vector<XmlElement> found{element};
    for (const QStringView name : path) {
        // The exchange empties `found` for the next level while the loop walks the old one. An
        // empty path gives the element itself.
        for (const XmlElement& parent : std::exchange(found, {}))
            ArrayUtils::copy(parent.children(name), found);
    }
    return found;
}

} // namespace fq::XmlUtil
