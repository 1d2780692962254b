#include "utilities/xml/KeyValueLoader.h"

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

    dictionary.suspendNotifications();
    for (const QString& key : entries.allKeys())
        dictionary.setValueForKey(entries.valueForKeyWithDefault(key, {}), key);
    dictionary.deleteKeysIf([&](const QString& key) { return !entries.valueForKey(key); });
    dictionary.resumeNotifications();
}

QString KeyValueLoader::writeDictionaryToXML(const KeyValueDictionary& dictionary)
{
    QString text = "<keyvalues>\n";
    for (const QString& key : dictionary.allKeys()) {
        text += QStringLiteral("<keyvalue key=\"%1\"><![CDATA[%2]]></keyvalue>\n")
                    .arg(StringUtils::replaceKeys(key, {{"&", "&amp;"}, {"<", "&lt;"}, {"\"", "&quot;"}}),
                         dictionary.valueForKeyWithDefault(key, {}).replace("]]>", "]]]]><![CDATA[>"));
    }
    return text + "</keyvalues>\n";
}

void KeyValueLoader::loadFromXMLWithData(const XmlElement& xml, const Token& data)
{
    const auto dictionary = data.as<KeyValueDictionary>();
    if (!dictionary)
        return;
    const auto alive = lifetime();
    loadDictionaryFromXML(*dictionary, xml);
    if (!alive.expired())
        dispatchEvent(KeyValueLoaderEvent(Loaded, dictionary));
}

void KeyValueLoader::loadErrorXMLWithData(const Token& data)
{
    if (const auto dictionary = data.as<KeyValueDictionary>())
        dispatchEvent(KeyValueLoaderEvent(Error, dictionary));
}

} // namespace fq
