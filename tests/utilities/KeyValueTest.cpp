/*
 * Checks a dictionary of strings, its XML form in both directions, and the loader that fills it
 * from a URL. Most tests compare entries(), the whole content in key order, and events.take(),
 * which gives what was announced since it was last called. The setters take the value first and
 * the key second.
 */
#include "utilities/xml/KeyValueLoader.h"

#include "support/Fixture.h"
#include "utilities/xml/XmlUtil.h"

namespace fq::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The name under which the event log lists the event, as opposed to the constant used to subscribe
// to it.
constexpr auto Changed = "KeyValueDictionary_Changed";

class KeyValueTest : public Fixture<> {
protected:
    KeyValueTest() { events.watch(*values, KeyValueDictionary::Changed); }

    // ASSERT_TRUE leaves only this helper: on malformed text the dictionary stays as it was and
    // the calling test goes on.
    void read(const QString& text)
    {
        const XmlPtr xml = XmlDocument::parse(text.toUtf8());
        ASSERT_TRUE(xml);
        KeyValueLoader::loadDictionaryFromXML(*values, xml->root());
    }

    QStringList entries() const
    {
        QStringList all;
        for (const QString& key : values->allKeys())
            all.append(key + u'=' + values->valueForKey(key).value());
        return all;
    }

    const std::shared_ptr<KeyValueDictionary> values = std::make_shared<KeyValueDictionary>();
    EventLog events;
};

TEST_F(KeyValueTest, ConvertsValuesAndFallsBackOnlyForAnAbsentKey)
{
    values->setValueForKey("", "empty");
    values->setValueForKey("TRUE", "flag");
    values->setValueForKey("yes", "word");
    // Too large for 32 bits, so a narrower type on the way would change the digits.
    values->setLongForKey(1355000000000, "long");
    values->setBooleanForKey(false, "off");

    EXPECT_THAT(entries(), ElementsAre("empty=", "flag=TRUE", "word=yes", "long=1355000000000", "off=false"));
    EXPECT_EQ(values->valueForKeyWithDefault("empty", "default"), "");
    EXPECT_EQ(values->valueForKeyWithDefault("absent", "default"), "default");
    // An empty value is present, so it converts to 0 and the default of 5 is not used.
    EXPECT_EQ(values->numberForKeyWithDefault("empty", 5), 0);
    EXPECT_EQ(values->numberForKeyWithDefault("absent", 5), 5);
    // A present value that is no number gives NaN, and "yes" is false below even though the
    // default is true; "TRUE" counts as true in capitals.
    EXPECT_THAT(values->numberForKeyWithDefault("word", 5), testing::IsNan());
    EXPECT_TRUE(values->booleanForKeyWithDefault("flag", false));
    EXPECT_FALSE(values->booleanForKeyWithDefault("word", true));
    EXPECT_TRUE(values->booleanForKeyWithDefault("absent", true));
}

TEST_F(KeyValueTest, AnnouncesOnlyRealChangesAndKeepsKeysInTheOrderAdded)
{
    // Neither clearing an empty dictionary, nor setting "a" to the value it has, nor deleting an
    // absent key is announced, which leaves the three additions.
    values->deleteAllKeys();
    for (const char* key : {"a", "b", "c", "a"})
        values->setValueForKey("1", key);
    values->deleteKey("absent");
    EXPECT_EQ(events.take().size(), 3U);

    // Removes "a", so setting it again adds it at the end, while "b" changes in its place: b, c,
    // a. That makes three events: a removal, an addition and a change.
    values->deleteKey(values->allKeys().first());
    values->setValueForKey("2", "a");
    values->setValueForKey("2", "b");
    EXPECT_THAT(entries(), ElementsAre("b=2", "c=1", "a=2"));
    EXPECT_EQ(events.take().size(), 3U);

    // Clearing gives one event, however many keys go.
    values->deleteAllKeys();
    EXPECT_THAT(entries(), IsEmpty());
    EXPECT_THAT(events.take(), ElementsAre(Changed));
}

TEST_F(KeyValueTest, SuspensionsNestAndAStrayResumeDoesNotCount)
{
    // If this resume counted, the two suspensions below would amount to one, and the first resume
    // after them would already let the event out.
    values->resumeNotifications();
    values->suspendNotifications();
    values->suspendNotifications();
    for (const char* key : {"a", "b", "c"})
        values->setValueForKey("1", key);
    values->resumeNotifications();
    EXPECT_THAT(events.take(), IsEmpty());

    // Only the resume that matches the outer suspension announces, and the three changes come as
    // one event.
    values->resumeNotifications();
    EXPECT_THAT(events.take(), ElementsAre(Changed));
    values->resumeNotifications();
    EXPECT_THAT(events.take(), IsEmpty());
}

TEST_F(KeyValueTest, ReadingLeavesExactlyTheDocumentsEntriesWithOneEvent)
{
    for (const char* key : {"a", "b", "c"})
        values->setValueForKey("old", key);
    events.take();
    // Covers a repeated key, of which the last value wins; plain text, which is trimmed; CDATA,
    // whose own spaces stay while those around it go; a nested keyvalue, which is passed over; and
    // one without a key, which is stored under the empty key.
    const QString document = "<any><keyvalue key='d'>first</keyvalue><keyvalue key='c'>\n plain \n</keyvalue>"
                             "<other key='x'><keyvalue key='y'/></other><keyvalue/>"
                             "<keyvalue key='d'>\n <![CDATA[ kept ]]>\n</keyvalue></any>";

    read(document);
    // "c" was there before and keeps its place ahead of the new "d"; "a" and "b" are not in the
    // document and go.
    EXPECT_THAT(entries(), ElementsAre("c=plain", "d= kept ", "="));
    EXPECT_THAT(events.take(), ElementsAre(Changed));
    // The same content again is no change, although "d" is given as "first" on the way.
    read(document);
    EXPECT_THAT(events.take(), IsEmpty());
    read("<keyvalues/>");
    EXPECT_THAT(entries(), IsEmpty());
}

TEST_F(KeyValueTest, WritesTheExactTextWhichReadsBackTheSame)
{
    EXPECT_EQ(KeyValueLoader::writeDictionaryToXML(*values), "<keyvalues>\n</keyvalues>\n");
    // The %1 and %2 would be lost or replaced if the writer filled in a template with QString::arg
    // one text after another.
    values->setValueForKey("<%1 & %2>", "z%2>'");
    values->setValueForKey("a]]>b", "&<\"");
    // "]]>" would end a CDATA section, so the value is split in the middle of it: one section ends
    // after "a]]" and the next begins with ">b". In the key, an attribute in double quotes, &, <
    // and the double quote are escaped, while > and the apostrophe stay.
    EXPECT_EQ(KeyValueLoader::writeDictionaryToXML(*values).value(),
              "<keyvalues>\n<keyvalue key=\"z%2>'\"><![CDATA[<%1 & %2>]]></keyvalue>\n"
              "<keyvalue key=\"&amp;&lt;&quot;\"><![CDATA[a]]]]><![CDATA[>b]]></keyvalue>\n</keyvalues>\n");

    // Each text serves as key and value at once. "&amp;" has to come back as those five
    // characters, not as a single ampersand.
    for (const QString text : {"", " ", " Zoë 🚴 ", "]]>]]>", "]]]>", "]", "&amp;"})
        values->setValueForKey(text, text);
    values->setValueForKey("\ttwo\nlines\n", "lines");
    const QStringList before = entries();
    const QString written = KeyValueLoader::writeDictionaryToXML(*values).value();
    values->deleteAllKeys();
    read(written);
    EXPECT_EQ(entries(), before);
}

TEST_F(KeyValueTest, WhatCanBeWrittenReadsBackTheSameAndTheRestIsRefusedWhole)
{
    const QString longest(XmlUtil::MaxStringLength, u'x');
    // An XML parser turns a bare carriage return into a line feed, and tabs and line breaks in an
    // attribute into spaces, so these survive only if they are written as character references.
    // The longest text has exactly the length allowed.
    const std::pair<QString, QString> readBack[] = {
        {"tab\tkey", "v"},
        {"line\nkey", "v"},
        {"cr\rkey\r\n", "v"},
        {"k", "a\rb"},
        {"k", "\r"},
        {"k", "\r\n"},
        {"k", " \r\t\n\r "},
        {"k", "]]\r>]]>\r"},
        {"k", "\n\n x\n\n"},
        {"\x7f\u0080\u009f", "\ufffd"},
        {"🚴", QString::fromUcs4(U"\U0001FFFE")},
        {longest, longest},
        {"", ""},
    };
    for (const auto& [key, value] : readBack) {
        // Cut short and percent-encoded, as some of the texts are very long or hold control
        // characters.
        SCOPED_TRACE(QString(key + u'=' + value).left(40).toUtf8().toPercentEncoding().toStdString());
        values->deleteAllKeys();
        values->setValueForKey("kept", "before");
        values->setValueForKey(value, key);
        const QStringList written = entries();
        const auto text = KeyValueLoader::writeDictionaryToXML(*values);
        ASSERT_TRUE(text);
        values->deleteAllKeys();
        read(*text);
        EXPECT_EQ(entries(), written);
    }

    // XML 1.0 allows none of these characters: control characters, U+FFFE, U+FFFF and surrogates
    // without their partner. The last text is one character over the limit.
    const QString unwritable[] = {
        QString(1, u'\x01'),       QString(1, QChar::Null),         "a\u001fb",    "\ufffe", "\uffff",
        QString(1, QChar(0xD800)), QString(1, QChar(0xDC00)) + "a", longest + u'x'};
    for (const QString& text : unwritable) {
        SCOPED_TRACE(text.left(40).toUtf8().toPercentEncoding().toStdString());
        // Tried as the key, then as the value.
        for (const auto& [key, value] : {std::pair{text, QString("v")}, {QString("k"), text}}) {
            values->deleteAllKeys();
            values->setValueForKey("kept", "before");
            values->setValueForKey(value, key);
            // Nothing is written at all, although the entry "kept" could have been.
            EXPECT_EQ(KeyValueLoader::writeDictionaryToXML(*values), std::nullopt);
        }
    }
}

TEST_F(KeyValueTest, TheLoaderReportsOnDictionariesOnlyAndAFailureChangesNothing)
{
    const QString url = Server + "/params.xml";
    KeyValueLoader loader;
    events.watch(loader, KeyValueLoader::Loaded, KeyValueLoader::Error, XMLLoader::Loaded, XMLLoader::Error);
    const Subscription listening =
        loader.addEventListener(KeyValueLoader::Loaded, [&](const KeyValueLoaderEvent& event) {
            EXPECT_EQ(event.keyValues, values);
        });
    // Loads the same URL twice through one loader: once into the dictionary, once as a plain
    // string with data of another type. Only the first may raise the dictionary loader's own
    // events; the XMLLoader ones come for both.
    const auto load = [&](const QByteArray& text) {
        http.serve(url, text);
        loader.loadDictionaryFromURL(values, url);
        loader.loadStringWithData(url, std::make_shared<int>());
        advance(60000);
        return events.take();
    };

    EXPECT_THAT(load("<keyvalues><keyvalue key='a'>1</keyvalue></keyvalues>"),
                ElementsAre(Changed, "KeyValueLoader_Loaded", "XMLLoader_Loaded", "XMLLoader_Loaded"));
    // The root is never closed, so parsing fails: there is no change event, and "a" keeps the 1
    // from the load before.
    EXPECT_THAT(load("<keyvalues><keyvalue key='a'>2</keyvalue>"),
                ElementsAre("KeyValueLoader_Error", "XMLLoader_Error", "XMLLoader_Error"));
    EXPECT_THAT(entries(), ElementsAre("a=1"));
}

TEST_F(KeyValueTest, AChangeListenerMayDestroyTheLoader)
{
    auto loader = std::make_unique<KeyValueLoader>();
    events.watch(*loader, KeyValueLoader::Loaded, XMLLoader::Loaded);
    // The change is announced while the loader is still at work, before its own Loaded events.
    // With the loader gone these must not follow, so the log holds the change alone; the
    // dictionary lives on in the fixture.
    const Subscription listening =
        values->addEventListener(KeyValueDictionary::Changed, [&] { loader.reset(); });
    http.serve(Server, "<keyvalues><keyvalue key='a'>1</keyvalue></keyvalues>");

    loader->loadDictionaryFromURL(values, Server);
    settle();

    EXPECT_THAT(events.take(), ElementsAre(Changed));
}

} // namespace
} // namespace fq::test
