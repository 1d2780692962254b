/*
 * Turns keyvalues XML into a dictionary and back. A load from a URL carries the dictionary through
 * the base loader as the request's token: on success the XML override fills it and then sends
 * Loaded, on failure the error override sends Error and does not touch it. The two static methods
 * need no request.
 */
#include "utilities/xml/KeyValueLoader.h"

#include "platform/Logging.h"
#include "utilities/general/StringUtils.h"
#include "utilities/xml/XmlUtil.h"

namespace fq {

void KeyValueLoader::loadDictionaryFromURL(const std::shared_ptr<KeyValueDictionary>& dictionary,
                                           const QString& url)
{
    loadStringWithData(url, dictionary);
}

void KeyValueLoader::loadDictionaryFromXML(KeyValueDictionary& dictionary, const XmlElement& xml)
{
    // Gathered first, so that a key given twice does not look like a change on every poll.
    KeyValueDictionary entries;
    for (const XmlElement& entry : xml.children(u"keyvalue"))
        entries.setValueForKey(XmlUtil::toBoundedString(entry.trimmedText()),
                               XmlUtil::getAttributeString(entry, u"key"));

    // With a=1 and b=2 held and b=3 and c=4 in the document, the loop sets b and c, and the
    // deletion then drops a. Notifications wait until both steps are done, so that no listener
    // acts on the half-merged state.
    dictionary.suspendNotifications();
    for (const QString& key : entries.allKeys())
        dictionary.setValueForKey(entries.valueForKeyWithDefault(key, {}), key);
    dictionary.deleteKeysIf([&](const QString& key) { return !entries.valueForKey(key); });
    dictionary.resumeNotifications();
}

std::optional<QString> KeyValueLoader::writeDictionaryToXML(const KeyValueDictionary& dictionary)
{
    const auto readsBack = [](const QString& text) {
        return text.size() <= XmlUtil::MaxStringLength && XmlUtil::fitsXml(text);
    };
    QString text = "<keyvalues>\n";
    for (const QString& key : dictionary.allKeys()) {
        const QString value = dictionary.valueForKeyWithDefault(key, {});
        // One bad entry gives up the whole text, so VersionsManager::save leaves its file alone
        // rather than writing a partial record.
        if (!readsBack(key) || !readsBack(value)) {
            qCWarning(logStorage) << "Could not write a key or value that would not read back";
            return std::nullopt;
        }
        // White space in an attribute reads back as a space unless it is a reference; a carriage return
        // reads back as a line feed anywhere but in a reference, which a CDATA section cannot hold.
        text += QStringLiteral("<keyvalue key=\"%1\"><![CDATA[%2]]></keyvalue>\n")
                    .arg(StringUtils::replaceKeys(key, {{"&", "&amp;"},
                                                        {"<", "&lt;"},
                                                        {"\"", "&quot;"},
                                                        {"\t", "&#9;"},
                                                        {"\n", "&#10;"},
                                                        {"\r", "&#13;"}}),
                         StringUtils::replaceKeys(value,
                                                  {{"]]>", "]]]]><![CDATA[>"}, {"\r", "]]>&#13;<![CDATA["}}));
    }
    return text + "</keyvalues>\n";
}

void KeyValueLoader::loadFromXMLWithData(const XmlElement& xml, const Token& data)
{
    const auto dictionary = data.as<KeyValueDictionary>();
    if (!dictionary)
        return;
    // Filling the dictionary can run change listeners, and one of them may destroy this loader.
    // Without the check, the dispatch would then run on a dead object.
    const auto alive = lifetime();
    loadDictionaryFromXML(*dictionary, xml);
    if (!alive.expired())
        dispatchEvent(KeyValueLoaderEvent(Loaded, dictionary));
}

void KeyValueLoader::loadErrorXMLWithData(const Token& data)
{
    // The event carries the dictionary itself, so a listener that loads several through one loader
    // can tell by the pointer which one failed.
    if (const auto dictionary = data.as<KeyValueDictionary>())
        dispatchEvent(KeyValueLoaderEvent(Error, dictionary));
}

} // namespace fq
