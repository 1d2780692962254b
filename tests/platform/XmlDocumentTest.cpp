/*
 * Feeds the parser short documents and checks both what it reads and what it refuses. The first
 * tests cover navigation and text. The others cover malformed input, byte encodings, and documents
 * whose cost would grow far beyond their size. Where a limit is tested, a document just inside it
 * is usually accepted as well, so that tightening the limit by mistake also shows.
 */
#include "platform/XmlDocument.h"

#include "support/Fixture.h"

#include <QStringEncoder>

namespace fq::test {
namespace {

TEST(XmlDocumentTest, GivesDirectChildrenAttributesAndAllTheTextInside)
{
    const XmlPtr xml =
        XmlDocument::parse("<?xml version='1.0'?><!-- c --><r xmlns='urn:x' id='a&amp;b' none=''>"
                           "<p>1<deep>&#233;</deep><!-- c --><![CDATA[<3]]></p><q/><p>4</p></r>\n");
    ASSERT_TRUE(xml);
    const XmlElement root = xml->root();

    EXPECT_EQ(root.name().toString(), "r");
    EXPECT_EQ(root.attribute(u"id")->toString(), "a&b");
    // An attribute with an empty value is present, unlike one that is missing.
    EXPECT_TRUE(root.attribute(u"none"));
    EXPECT_FALSE(root.child(u"p")->attribute(u"id"));
    // The text joins "1", the é of the nested element and the "<3" of the CDATA section, and
    // leaves out the comment.
    EXPECT_EQ(root.child(u"p")->text().toString(), "1é<3");
    // The element exists, but inside p, and child looks only one level down.
    EXPECT_FALSE(root.child(u"deep"));
    EXPECT_FALSE(root.child(u"q")->child(u"p"));
    EXPECT_EQ(root.children().size(), 3U);
    EXPECT_EQ(root.children(u"p").at(1).text().toString(), "4");
}

TEST(XmlDocumentTest, RefusesWhatIsMalformedTooDeepOrExpandsWithoutBound)
{
    const auto nested = [](int depth) -> QByteArray {
        return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
    };
    const QByteArray kilobyte(1000, 'x');
    // The last two are small but expand greatly. 100,000 references of 3 bytes each stand for
    // 1,000 characters, so 300 kB would become 100 MB. The default attribute does the same for
    // each 4-byte tag.
    const QByteArray refused[] = {"",
                                  " ",
                                  "text",
                                  "<?xml version='1.0'?>",
                                  "<a>",
                                  "<a></b>",
                                  "<a/>junk",
                                  "<a/><a/>",
                                  "<a/><",
                                  "<a/><!-- ",
                                  "<a>&</a>",
                                  "<a>&nbsp;</a>",
                                  nested(XmlDocument::MaxDepth + 1),
                                  "<!DOCTYPE a [<!ENTITY e '" + kilobyte + "'>]><a>"
                                      + QByteArray("&e;").repeated(100000) + "</a>",
                                  "<!DOCTYPE a [<!ATTLIST b c CDATA '" + kilobyte + "'>]><a>"
                                      + QByteArray("<b/>").repeated(100000) + "</a>"};
    for (const QByteArray& text : refused)
        EXPECT_FALSE(XmlDocument::parse(text)) << text.left(40).toStdString();

    EXPECT_TRUE(XmlDocument::parse(nested(XmlDocument::MaxDepth)));
    // References to built-in entities only shrink the text, from 2.4 MB to 600,000 characters, so
    // their number alone must not lead to refusal.
    EXPECT_TRUE(XmlDocument::parse("<a>" + QByteArray("&lt;").repeated(600000) + "</a>"));
}

TEST(XmlDocumentTest, ReadsAByteThatIsNotUtf8AsWindows1252UnlessAnotherEncodingIsNamed)
{
    const auto declaring = [](const QByteArray& encoding, const QByteArray& text) {
        return "<?xml version='1.0' encoding='" + encoding + "'?><a>" + text + "</a>";
    };
    // The choice is made sequence by sequence: in the first row the lone E9 is read as
    // Windows-1252 and the pair C3 A9 as UTF-8, and both give é. A cut-off sequence, a surrogate
    // (ED A0 80) and an overlong form (C0 AF) are not UTF-8, so each of their bytes becomes a
    // character. Some literals are split because a hex escape would otherwise swallow letters such
    // as the B and E of BERG.
    const std::pair<QByteArray, QString> read[] = {
        {"<a>caf\xE9 \xC3\xA9</a>", u"café é"_qs},
        {declaring("UTF-8", "\xD6"
                            "BERG \xE5sa\xC3"),
         u"ÖBERG åsaÃ"_qs},
        {"\xEF\xBB\xBF<a>\xE9\xF0\x9F\x9A\xB4\xF0\x9F\x9A</a>", u"é\U0001F6B4ðŸš"_qs},
        {"<a>\xED\xA0\x80\xC0\xAF</a>", u"í\u00A0€À¯"_qs},
        // What Windows writes in place of Latin-1's controls, and the five places that it leaves undefined.
        {"<a>Zo\xEB \x93q\x94 \x80\x8A\x9F \x81\x8D\x8F\x90\x9D</a>",
         u"Zoë “q” €ŠŸ \u0081\u008D\u008F\u0090\u009D"_qs},
        {declaring("utf-8", "Aim\xE9"
                            "e \xC3\xA9"),
         u"Aimée é"_qs},
        {declaring("utf8", "Aim\xE9"
                           "e \xC3\xA9"),
         u"Aimée é"_qs},
        {declaring("UTF8", "Aim\xE9"
                           "e"),
         u"Aimée"_qs},
        {declaring("US-ASCII", "Aim\xE9"
                               "e \xC3\xA9"),
         u"Aimée é"_qs},
        {declaring("ascii", "Aim\xE9"
                            "e \x96"),
         u"Aimée –"_qs},
        // A byte order mark changes none of that.
        {"\xEF\xBB\xBF" + declaring("US-ASCII", "caf\xE9 \xC3\xA9"), u"café é"_qs},
        {"\xEF\xBB\xBF" + declaring("ascii", "caf\xE9"), u"café"_qs},
        {"\xEF\xBB\xBF" + declaring("utf8", "caf\xE9"), u"café"_qs},
        {declaring("ISO-8859-1", "\xE9\xC3\xA9"), u"éÃ©"_qs},
        {declaring("ISO-8859-1", "\x93"), u"\u0093"_qs},
    };
    for (const auto& [bytes, text] : read) {
        const XmlPtr xml = XmlDocument::parse(bytes);
        ASSERT_TRUE(xml) << bytes.toStdString();
        EXPECT_EQ(xml->root().text().toString(), text) << bytes.toStdString();
    }
    // There is no declaration here, so only the byte order mark tells the encoding.
    const QByteArray utf16 =
        QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(u"<a>é</a>");
    EXPECT_EQ(XmlDocument::parse(utf16)->root().text().toString(), "é");
    // Accepting the odd byte must not excuse the mismatched tag.
    EXPECT_FALSE(XmlDocument::parse("<a>\xE9</b>"));
}

TEST(XmlDocumentTest, RefusesWhatWouldTakeQuadraticTime)
{
    const auto numbered = [](const QString& pattern, int count) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += pattern.arg(i);
        return text;
    };
    // One attribute more than a single tag may have. Both bytes of U+3C3C are 3C, the code of "<",
    // so in UTF-16 a search by bytes would see tags inside the values.
    const QString crowded = "<a" + numbered(" a%1='\u3C3C'", 1001) + "/>";
    EXPECT_FALSE(XmlDocument::parse(crowded.toUtf8()));
    EXPECT_FALSE(
        XmlDocument::parse(QStringEncoder(QStringEncoder::Utf16, QStringEncoder::Flag::WriteBom)(crowded)));
    // The declaration alone is refused, though no b occurs and the default is empty.
    EXPECT_FALSE(XmlDocument::parse("<!DOCTYPE a [<!ATTLIST b c CDATA ''>]><a/>"));
    // The same declaration in disguise: &#60; turns into "<" when the entity's value is read, and
    // %p; then puts the result into the DTD.
    EXPECT_FALSE(XmlDocument::parse("<!DOCTYPE a [<!ENTITY % p '&#60;!ATTLIST b c ID #IMPLIED>'>%p;]><a/>"));
    // An ordinary entity stays usable, and so does a percent sign in text.
    EXPECT_TRUE(XmlDocument::parse("<!DOCTYPE a [<!ENTITY nbsp '&#160;'>]><a>5&nbsp;%</a>"));

    // The attribute limit is for each tag, so 2,000 elements with two each pass. Names are looked
    // up without their prefix.
    const XmlPtr xml =
        XmlDocument::parse("<a>" + numbered("<n:b xmlns:n='u' n:id='%1'/>", 2000).toUtf8() + "</a>");
    ASSERT_TRUE(xml);
    EXPECT_EQ(xml->root().children(u"b").at(1999).attribute(u"id")->toString(), "1999");
}

TEST(XmlDocumentTest, BoundsTheAttributesOfTheWholeDocumentAsWellAsOfEachTag)
{
    struct Row {
        int elements;
        int attributes; ///< Of each.
        bool accepted;
    };
    // A total alone does not decide: 100,000 × 8 attributes pass while 9 × 1000 fail. Apart from
    // the limit of 1000 in one tag, the rows fit a bound on elements times attributes squared: 8 ×
    // 1000² is 8 million and 100,000 × 8² is 6.4 million, both accepted, while 9 × 1000² is 9
    // million and 200,000 × 8² is 12.8 million, both refused.
    const Row
        rows[] =
            {
                {1, 1000, true},     {1, 1001, false},   {8, 1000, true},   {9, 1000, false},
                {400, 100, true},    {1000, 100, false}, {900, 999, false}, {3500, 999, false},
                {100'000, 8, true}, // a race's teams, each rider with eight attributes
                {200'000, 8, false},
            };
    for (const auto& [elements, attributes, accepted] : rows) {
        QByteArray tag = "<b";
        for (int i = 0; i < attributes; ++i)
            tag += " a" + QByteArray::number(i) + "=''";
        tag += "/>";
        EXPECT_EQ(static_cast<bool>(XmlDocument::parse("<a>" + tag.repeated(elements) + "</a>")), accepted)
            << elements << " elements of " << attributes << " attributes";
    }
}

TEST(XmlDocumentTest, NeverReadsAnExternalEntity)
{
    const XmlPtr xml = XmlDocument::parse("<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><a>&e;</a>");

    // Refusing the document and leaving the entity out are both acceptable.
    EXPECT_TRUE(!xml || xml->root().text().isEmpty());
}

} // namespace
} // namespace fq::test
