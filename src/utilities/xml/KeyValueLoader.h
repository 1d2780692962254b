#pragma once

#include "utilities/xml/KeyValueDictionary.h"
#include "utilities/xml/XMLLoader.h"

namespace fq {

/// Tells which dictionary a document was, or could not be, read into.
class KeyValueLoaderEvent : public Event {
public:
    KeyValueLoaderEvent(EventType<KeyValueLoaderEvent> type, std::shared_ptr<KeyValueDictionary> dictionary)
        : Event(type.name), keyValues(std::move(dictionary))
    {}

    const std::shared_ptr<KeyValueDictionary> keyValues;
};

/// Reads keyvalues documents into the dictionary that a request has as its token, and writes them.
class KeyValueLoader : public XMLLoader {
public:
    static constexpr EventType<KeyValueLoaderEvent> Loaded{"KeyValueLoader_Loaded"};
    static constexpr EventType<KeyValueLoaderEvent> Error{"KeyValueLoader_Error"};

    /// One attempt. A failure leaves the dictionary as it was.
    void loadDictionaryFromURL(const std::shared_ptr<KeyValueDictionary>& dictionary, const QString& url);

    /// Leaves exactly the document's entries in the dictionary, with at most one change event.
    static void loadDictionaryFromXML(KeyValueDictionary& dictionary, const XmlElement& xml);
    /// Text that reads back to the same dictionary. None, and a line in the log, when a key or value holds a
    /// character that XML 1.0 cannot carry or is longer than reading keeps.
    static std::optional<QString> writeDictionaryToXML(const KeyValueDictionary& dictionary);

protected:
    DocumentKind documentKind() const override { return {u"keyvalues", u"a key/value document"}; }
    void loadFromXMLWithData(const XmlElement& xml, const Token& data) override;
    void loadErrorXMLWithData(const Token& data) override;
};

} // namespace fq
