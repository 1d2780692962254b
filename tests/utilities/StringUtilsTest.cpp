/*
 * Checks the text helpers: measures and times for display, unit conversions, title case,
 * templates, info strings, word search and a reversible encoding. Most tests run a table of inputs
 * against exact texts, so a change in rounding, padding or separators shows up as a failed row.
 * The measures are formatted twice, before and after the switch to metric.
 */
#include "utilities/general/StringUtils.h"

#include "platform/Numbers.h"
#include "support/Fixture.h"
#include "utilities/general/Conversions.h"

namespace fq::test {
namespace {

using namespace StringUtils;
using testing::ElementsAre;
using StringUtilsTest = Fixture<>;

TEST_F(StringUtilsTest, FormatsMeasuresInEitherSystem)
{
    // A lambda, so that the same calls run again after the switch of units.
    const auto texts = [] {
        return QStringList{formatDistance(10, true, true),
                           formatDistance(10, true, false, 0),
                           formatDistance(2.5, false, true, -1),
                           formatDistance(1, false, false, 3),
                           formatElevation(1000, true, false),
                           formatElevation(1000, true, true),
                           formatElevation(-0.4, false, true),
                           formatSpeed(20, false),
                           formatSpeed(0, true),
                           formatSpeed(Numbers::NaN, false),
                           formatPoints(12.5)};
    };

    // A negative number of decimals gives a whole number, so 2.5 shows as 3. Rounding -0.4 must
    // give "0" without a minus sign, and a speed of zero or NaN shows as a dash.
    EXPECT_THAT(texts(), ElementsAre("10.0 miles", "10 mi", "3", "1.000", "1000 ft", "1000 feet", "0", "20.0",
                                     "- mph", "-", "13"));
    // Inputs stay in miles and feet: 10 miles are 16.09 km, shown as 16.1, and 1000 feet are 304.8
    // m, shown as 305.
    metric = true;
    EXPECT_THAT(texts(), ElementsAre("16.1 km", "16 km", "4", "1.609", "305 m", "305 meters", "0", "32.2",
                                     "- kph", "-", "13"));
}

TEST_F(StringUtilsTest, ConversionsAgreeWithTheUnitsDefinitions)
{
    using namespace Conversions;
    // Each row holds a conversion, its inverse and the factor of the first. A knot is 1852 m an
    // hour and a mile 1609.344 m, hence the last quotient.
    const std::tuple<double (*)(double), double (*)(double), double> cases[] = {
        {feetToMeters, metersToFeet, 0.3048},
        {milesToKilometers, kilometersToMiles, 1.609344},
        {mphToKph, kphToMph, 1.609344},
        {milesToFeet, feetToMiles, 5280},
        {hoursToMilliseconds, millisecondsToHours, 3600000},
        {minutesToMilliseconds, millisecondsToMinutes, 60000},
        {secondsToMilliseconds, millisecondsToSeconds, 1000},
        {knotsToMilesPerHour, milesPerHourToKnots, 1852 / 1609.344}};
    for (const auto& [there, back, factor] : cases) {
        EXPECT_NEAR(there(2), 2 * factor, 1e-8);
        EXPECT_DOUBLE_EQ(back(there(2)), 2);
    }
}

TEST_F(StringUtilsTest, ShowsOnlyThePartsOfATimeThatItNeeds)
{
    // 3725000 ms are 1 h, 2 min and 5 s. Hours run on past a day, seconds are cut and not rounded
    // (59999 gives 59), and 500 ms still differs from zero.
    const std::tuple<double, QString, QString> cases[] = {{3725000, "1:02'05\"", "1:02'"},
                                                          {90000000, "25:00'00\"", "25:00'"},
                                                          {65000, "01'05\"", "01'"},
                                                          {59999, "59\"", "0"},
                                                          {500, "00\"", "0"},
                                                          {0, "0", "0"}};
    for (const auto& [ms, full, withoutSeconds] : cases) {
        EXPECT_EQ(formatTimeFromMillis(ms), full);
        EXPECT_EQ(formatTimeNoSecondsFromMillis(ms), withoutSeconds);
    }
    // Custom separators replace the marks, but minutes and seconds keep their two digits.
    EXPECT_EQ(formatTimeFromMillis(3725000, "h", "m", ""), "1h02m05");
}

TEST_F(StringUtilsTest, PutsNamesInTitleCase)
{
    // Spaces or a hyphen before the first letter are dropped, yet a lone space or a hyphen
    // standing by itself stays. Upper case can be longer than its source (ß gives SS) or need a
    // surrogate pair, and a Greek sigma takes its final form at the end of a word, also before a
    // hyphen.
    const std::pair<QString, QString> cases[] = {{"", ""},
                                                 {"a", "A"},
                                                 {" ", " "},
                                                 {"JEAN-MARC DUPONT", "Jean-Marc Dupont"},
                                                 {"o'NEIL", "O'neil"},
                                                 {"  smith", "Smith"},
                                                 {"smith ", "Smith "},
                                                 {"a  b", "A  B"},
                                                 {"-a--b-", "A--B-"},
                                                 {"a - b", "A - B"},
                                                 {"a -b", "A B"},
                                                 {"éLODIE MÜLLER", "Élodie Müller"},
                                                 {"ß", "SS"},
                                                 {"𐐨𐐀", "𐐀𐐨"},
                                                 {"ΝΊΚΟΣ ΠΑΠΠΆΣ-ΩΣ", "Νίκος Παππάς-Ως"}};
    for (const auto& [text, mixed] : cases)
        EXPECT_EQ(toMixed(text), mixed);
}

TEST_F(StringUtilsTest, FillsTemplatesPairByPairAndLiterally)
{
    // The replacement goes in literally: \1 is no back reference, and the $A$ it brings along is
    // not replaced again.
    EXPECT_EQ(stringFromTemplateAndReplacements("$A$/$A$", {{"$A$", "\\1$A$"}}), "\\1$A$/\\1$A$");
    // Pairs apply in order to the result so far: "$A$ $B$" becomes "$B$ $B$", then "$A$ $A$". An
    // empty key is skipped.
    EXPECT_EQ(replaceKeys("$A$ $B$", {{"$A$", "$B$"}, {"$B$", "$A$"}, {"", "x"}}), "$A$ $A$");
    EXPECT_EQ(stringFromNumberWithLength(7, 4), "0007");
    // The length is a minimum, so longer numbers are not cut.
    EXPECT_EQ(stringFromNumberWithLength(12345, 4), "12345");
    EXPECT_EQ(appendWithDot(appendWithDot("", "a"), "b"), "a • b");
    EXPECT_TRUE(hasPrefix({}, ""));
    EXPECT_FALSE(hasPrefix("ab", "b"));
}

TEST_F(StringUtilsTest, ReadsOnlyPairsFromAnInfoString)
{
    using Map = QHash<QString, QString>;

    EXPECT_EQ(dictionaryFromInfoString("imageURL|a||clickURL|b||junk"),
              (Map{{"imageURL", "a"}, {"clickURL", "b"}}));
    // A repeated key keeps its last value, spaces are preserved, and an empty value still makes a
    // pair.
    EXPECT_EQ(dictionaryFromInfoString("a|1||a|2|| b | 3||c|"), (Map{{"a", "2"}, {" b ", " 3"}, {"c", ""}}));
    // Three parts are not a pair, so the entry is dropped whole.
    EXPECT_EQ(dictionaryFromInfoString("x|y|z"), Map());
}

TEST_F(StringUtilsTest, MatchesTheStartOfAnyWordInAnyCase)
{
    for (const char* prefix : {"Ber", "der", "VAN", "éM", "i", ""})
        EXPECT_TRUE(someWordStartsWith("Émile Ian van der Berg", prefix)) << prefix;
    // A match must begin at a word and stay inside it. A hyphen starts no new word here, unlike in
    // toMixed, so "marc" is not found.
    for (const char* prefix : {"erg", "van der", "Bergs", "marc"})
        EXPECT_FALSE(someWordStartsWith("Jean-Marc van der Berg", prefix)) << prefix;
    EXPECT_FALSE(someWordStartsWith({}, "a"));
    // Empty text has no words, so even the empty prefix fails.
    EXPECT_FALSE(someWordStartsWith("", ""));
}

TEST_F(StringUtilsTest, DecodingUndoesEncodingForEveryCharacter)
{
    QString all;
    // Zero is left out; codes 1 to 255 must all survive the round trip.
    for (char16_t c = 1; c < 256; ++c)
        all += QChar(c);

    EXPECT_EQ(decode(encode(all)), all);
    EXPECT_NE(encode("secret"), "secret");
    // Characters outside the encoding's reach pass through unchanged.
    EXPECT_EQ(encode("é !"), "é !");
}

} // namespace
} // namespace fq::test
