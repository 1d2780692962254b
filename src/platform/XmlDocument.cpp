#include "platform/XmlDocument.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>

namespace fq {
namespace {

/// How many characters entities may add to a document.
constexpr qsizetype MaxExpansion = 1 << 20;
constexpr int MaxAttributes = 1000;
/// Qt compares each attribute with those before it in its tag: this many comparisons over the whole document
/// took 10 ms on a desktop. A race's teams of 100,000 riders with eight attributes each need 2.8 million.
constexpr qint64 MaxAttributePairs = 4'000'000;

/// Judged by the equals signs between one "<" and the next: in one tag, and the pairs of them in all tags.
bool hasCrowdedTags(const QByteArray& bytes)
{
    qint64 pairs = 0;
    int signs = 0;
    qsizetype nextTag = 0;
    for (qsizetype sign = bytes.indexOf('='); sign >= 0; sign = bytes.indexOf('=', sign + 1)) {
        if (nextTag >= 0 && sign > nextTag) {
            nextTag = bytes.indexOf('<', sign);
            signs = 0;
        }
        pairs += signs;
        if (++signs > MaxAttributes || pairs > MaxAttributePairs)
            return true;
    }
    return false;
}

/// A parameter entity counts, as it can hide such a declaration.
bool declaresAttributes(const QByteArray& bytes)
{
    static const QRegularExpression declaration(R"(<!ATTLIST|<!ENTITY\s+%)");
    return bytes.contains("<!DOCTYPE") && QString::fromLatin1(bytes).contains(declaration);
}

/// Qt compares attributes, and their declarations, in pairs: a megabyte of them holds it up for many seconds
/// inside a single call. So they are looked for beforehand.
bool takesQuadraticTime(QByteArray bytes)
{
    const auto encoding = QStringConverter::encodingForData(bytes, u'<');
    if (encoding && encoding != QStringConverter::Utf8)
        bytes = QString(QStringDecoder(*encoding).decode(bytes)).toUtf8();
    return hasCrowdedTags(bytes) || declaresAttributes(bytes);
}

/// The length of the valid UTF-8 sequence that starts at `at`, or 0 when none does. Overlong forms,
/// surrogates and code points beyond U+10FFFF are not valid.
int utf8Length(const QByteArray& bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return i < bytes.size() ? static_cast<uchar>(bytes[i]) : 0; };
    const uchar lead = byte(at);
    if (lead < 0x80)
        return 1;
    const auto trail = [&](qsizetype i, uchar low = 0x80, uchar high = 0xBF) {
        return byte(i) >= low && byte(i) <= high;
    };
    if (lead >= 0xC2 && lead <= 0xDF)
        return trail(at + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const uchar low = lead == 0xE0 ? 0xA0 : 0x80;
        const uchar high = lead == 0xED ? 0x9F : 0xBF;
        return trail(at + 1, low, high) && trail(at + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const uchar low = lead == 0xF0 ? 0x90 : 0x80;
        const uchar high = lead == 0xF4 ? 0x8F : 0xBF;
        return trail(at + 1, low, high) && trail(at + 2) && trail(at + 3) ? 4 : 0;
    }
    return 0;
}

/// The encoding that the XML declaration names, where it does.
struct DeclaredEncoding {
    qsizetype at = 0; ///< Of its name, in bytes.
    QString name;
};

std::optional<DeclaredEncoding> declaredEncoding(const QByteArray& bytes)
{
    // A UTF-8 byte order mark may come first. Latin-1 keeps every byte at its place.
    static const QRegularExpression declaration(
        R"(^(?:\x{EF}\x{BB}\x{BF})?\s*<\?xml\s[^>]*?encoding\s*=\s*["']([^"']*)["'])");
    const auto found = declaration.match(QString::fromLatin1(bytes.left(200)));
    if (!found.hasMatch())
        return std::nullopt;
    return DeclaredEncoding{.at = found.capturedStart(1), .name = found.captured(1)};
}

/// UTF-8 however it is spelt, and ASCII, of which UTF-8 is the one extension that servers write.
bool meansUtf8(const QString& name)
{
    QString bare = name.toLower();
    bare.remove(u'-').remove(u'_');
    return bare == u"utf8" || bare == u"usascii" || bare == u"ascii";
}

/// What a byte means that is not part of valid UTF-8: text written on Windows, whose code page is Latin-1 but
/// for these 32 bytes, which Latin-1 leaves to control characters that no text holds. The five that the code
/// page leaves undefined stay those controls.
char16_t windows1252(uchar byte)
{
    static constexpr char16_t High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                          0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    return byte >= 0x80 && byte < 0xA0 ? High[byte - 0x80] : char16_t{byte};
}

void appendUtf8(QByteArray& bytes, char16_t c)
{
    if (c < 0x800) {
        bytes.append(static_cast<char>(0xC0 | c >> 6));
    } else {
        bytes.append(static_cast<char>(0xE0 | c >> 12));
        bytes.append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    }
    bytes.append(static_cast<char>(0x80 | (c & 0x3F)));
}

/// Servers still write names in Latin-1 or Windows-1252 into documents that they give out as UTF-8. So every
/// byte that is not part of a valid UTF-8 sequence is read as its Windows-1252 character, which loses nothing
/// that was valid. A document that declares UTF-8 under another spelling, or ASCII, is read as UTF-8 too.
QByteArray withStrayBytesMended(const QByteArray& given)
{
    const auto marked = QStringConverter::encodingForData(given, u'<');
    if (marked && *marked != QStringConverter::Utf8)
        return given;
    const auto declared = declaredEncoding(given);
    if (declared && !meansUtf8(declared->name))
        return given;
    // Qt would take an ASCII document's other bytes for errors, so the declaration is made to say UTF-8.
    QByteArray bytes = given;
    if (declared && declared->name.compare(u"utf-8", Qt::CaseInsensitive) != 0)
        bytes.replace(declared->at, declared->name.size(), "UTF-8");
    qsizetype at = 0;
    for (int length = 0; at < bytes.size() && (length = utf8Length(bytes, at)) > 0;)
        at += length;
    if (at == bytes.size())
        return bytes;
    QByteArray mended = bytes.left(at);
    mended.reserve(bytes.size() + bytes.size() / 8);
    while (at < bytes.size()) {
        if (const int length = utf8Length(bytes, at); length > 0) {
            mended.append(bytes.constData() + at, length);
            at += length;
        } else {
            appendUtf8(mended, windows1252(static_cast<uchar>(bytes[at++])));
        }
    }
    return mended;
}

} // namespace

QStringView XmlElement::name() const
{
    return XmlDocument::view(_document->_markup, _document->_nodes[_index].name);
}

QStringView XmlElement::text() const
{
    return XmlDocument::view(_document->_text, _document->_nodes[_index].text);
}

QStringView XmlElement::trimmedText() const
{
    using Span = XmlDocument::Span;
    // The parser turns every carriage return that was typed into a line feed, so one that is left was
    // written as a reference, on purpose.
    const auto trimmable = [&](int index) {
        const char16_t c = _document->_text[index];
        return c != u'\r' && QChar::isSpace(c);
    };
    Span span = _document->_nodes[_index].text;
    const auto first = std::ranges::lower_bound(_document->_cdata, span.begin, {}, &Span::begin);
    const auto last = std::ranges::lower_bound(_document->_cdata, span.end, {}, &Span::begin);
    const int keptFrom = first == last ? span.end : first->begin;
    const int keptTo = first == last ? span.begin : std::prev(last)->end;
    while (span.begin < keptFrom && trimmable(span.begin))
        ++span.begin;
    while (span.end > std::max(keptTo, span.begin) && trimmable(span.end - 1))
        --span.end;
    return XmlDocument::view(_document->_text, span);
}

std::optional<QStringView> XmlElement::attribute(QStringView name) const
{
    const auto range = _document->_nodes[_index].attributes;
    for (int i = range.begin; i < range.end; ++i) {
        const auto& attribute = _document->_attributes[i];
        if (XmlDocument::view(_document->_markup, attribute.name) == name)
            return XmlDocument::view(_document->_markup, attribute.value);
    }
    return std::nullopt;
}

std::optional<XmlElement> XmlElement::child(QStringView name) const
{
    const auto& nodes = _document->_nodes;
    for (int i = _index + 1; i < nodes[_index].next; i = nodes[i].next) {
        if (const XmlElement element(*_document, i); element.name() == name)
            return element;
    }
    return std::nullopt;
}

std::vector<XmlElement> XmlElement::children(std::optional<QStringView> name) const
{
    const auto& nodes = _document->_nodes;
    std::vector<XmlElement> found;
    for (int i = _index + 1; i < nodes[_index].next; i = nodes[i].next) {
        if (const XmlElement element(*_document, i); !name || element.name() == *name)
            found.push_back(element);
    }
    return found;
}

XmlPtr XmlDocument::parse(const QByteArray& given)
{
    const QByteArray bytes = withStrayBytesMended(given);
    if (takesQuadraticTime(bytes))
        return nullptr;
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false); // It would compare every tag with every namespace in force.
    // Qt bounds what one reference expands to; sharing the allowance out bounds all of them together.
    reader.setEntityExpansionLimit(
        static_cast<int>(std::clamp<qsizetype>(MaxExpansion / (bytes.count('&') + 1), 1, 4096)));
    auto document = std::make_shared<XmlDocument>();
    return document->read(reader, bytes.size() + MaxExpansion) ? document : nullptr;
}

bool XmlDocument::read(QXmlStreamReader& reader, qsizetype maxSize)
{
    std::vector<std::size_t> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            open.push_back(_nodes.size());
            addElement(reader);
            break;
        case QXmlStreamReader::EndElement:
            _nodes[open.back()].text.end = static_cast<int>(_text.size());
            _nodes[open.back()].next = static_cast<int>(_nodes.size());
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (const Span span = append(_text, reader.text()); reader.isCDATA() && span.end > span.begin)
                _cdata.push_back(span);
            break;
        default:
            break;
        }
        if (open.size() > MaxDepth || std::ssize(_text) + std::ssize(_markup) > maxSize)
            return false;
    }
    return !reader.hasError() && open.empty() && !_nodes.empty();
}

void XmlDocument::addElement(const QXmlStreamReader& reader)
{
    Node& node = _nodes.emplace_back();
    node.name = append(_markup, reader.name());
    node.text.begin = static_cast<int>(_text.size());
    node.attributes.begin = static_cast<int>(_attributes.size());
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const auto& attribute : attributes)
        _attributes.push_back({append(_markup, attribute.name()), append(_markup, attribute.value())});
    node.attributes.end = static_cast<int>(_attributes.size());
}

XmlDocument::Span XmlDocument::append(std::u16string& buffer, QStringView text)
{
    const int begin = static_cast<int>(buffer.size());
    buffer.append(text.utf16(), text.size());
    return {begin, static_cast<int>(buffer.size())};
}

QStringView XmlDocument::view(const std::u16string& buffer, Span span)
{
    return {buffer.data() + span.begin, span.end - span.begin};
}

} // namespace fq
