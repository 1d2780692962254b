#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QXmlStreamReader;

namespace fq {

class XmlDocument;

/// A view of one element. It, and the texts it gives, are valid for as long as its document lives.
class XmlElement {
public:
    QStringView name() const;
    /// All the text inside, that of nested elements and CDATA sections included.
    QStringView text() const;
    /// The text less the white space at its ends, but for what stands inside CDATA sections and for carriage
    /// returns, which only a character reference can give.
    QStringView trimmedText() const;
    std::optional<QStringView> attribute(QStringView name) const;

    /// The first direct child of that name.
    std::optional<XmlElement> child(QStringView name) const;
    /// The direct children in document order: those of that name, or all.
    std::vector<XmlElement> children(std::optional<QStringView> name = std::nullopt) const;

private:
    friend class XmlDocument;
    XmlElement(const XmlDocument& document, int index) : _document(&document), _index(index) {}

    const XmlDocument* _document;
    int _index;
};

/// A well-formed XML document as a read-only tree.
///
/// The elements lie in one array in document order and all texts in a few shared buffers, so reading
/// allocates nothing per element and no operation recurses.
class XmlDocument {
public:
    static constexpr int MaxDepth = 256;

    /// None when the bytes are not well-formed, nest too deeply, expand far beyond their own size, have a tag
    /// with absurdly many attributes or so many tags of many that their reading would hold the app up, or a
    /// DOCTYPE that declares any. Names come without their namespace
    /// prefix. Unless the document names another encoding than UTF-8 (in any spelling) or ASCII, a byte that
    /// is not valid UTF-8 is read as Windows-1252, which is Latin-1 but for 0x80 to 0x9F.
    static std::shared_ptr<const XmlDocument> parse(const QByteArray& bytes);

    XmlElement root() const { return {*this, 0}; }

private:
    friend class XmlElement;

    struct Span {
        int begin = 0;
        int end = 0;
    };
    struct Node {
        Span name;
        Span text;
        Span attributes;
        int next = 0; ///< The first node that is not inside this one.
    };
    struct Attribute {
        Span name;
        Span value;
    };

    bool read(QXmlStreamReader& reader, qsizetype maxSize);
    void addElement(const QXmlStreamReader& reader);
    static Span append(std::u16string& buffer, QStringView text);
    static QStringView view(const std::u16string& buffer, Span span);

    std::vector<Node> _nodes;
    std::vector<Attribute> _attributes;
    std::vector<Span> _cdata;
    std::u16string _text;
    std::u16string _markup; ///< Names and attribute values.
};

using XmlPtr = std::shared_ptr<const XmlDocument>;

} // namespace fq
