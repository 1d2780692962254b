/*
 * Pins how text and numbers turn into each other, and how doubles are rounded and cut to integers.
 * Most checks run through tables of exact inputs and results. One loop compares random decimals
 * with Qt's own parser, so that it covers lengths no table would list. The tests share nothing but
 * the Infinity constant.
 */
#include "platform/Numbers.h"

#include "support/Fixture.h"

#include <random>

namespace fq::test {
namespace {

using namespace Numbers;

constexpr double Infinity = std::numeric_limits<double>::infinity();

TEST(NumbersTest, ReadsDecimalTextAndNothingElse)
{
    // Blank text reads as 0, whereas malformed text further down reads as NaN, so a caller can
    // tell the two apart. Overflow is no error: 1e999 becomes Infinity.
    const std::pair<QString, double> cases[] = {{"", 0},
                                                {" \n", 0},
                                                {" 42\t", 42},
                                                {"-0.5", -0.5},
                                                {"+7", 7},
                                                {"007", 7},
                                                {".5", 0.5},
                                                {" .5", 0.5},
                                                {"5.", 5},
                                                {" 5. ", 5},
                                                {"1.5E3", 1500},
                                                {"1e999", Infinity},
                                                {"-Infinity", -Infinity},
                                                {"12345678901234567890", 12345678901234567890.0}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(fromText(text), value) << text.toStdString();
    // NaN is unequal to itself, so EXPECT_EQ could not pass here.
    for (const QString text :
         {"abc", "-", ".", "1.2.3", "1,000", "1 2", "12px", "--1", "1e", "inf", "nan", "NaN"})
        EXPECT_THAT(fromText(text), testing::IsNan()) << text.toStdString();
}

TEST(NumbersTest, ReadsDecimalsOfAnyLengthCorrectlyRounded)
{
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937_64 random(1);
    for (int i = 0; i < 20000; ++i) {
        // Shifting by 0 to 59 bits leaves numbers from a single digit up to twenty.
        QString text = QString::number(random() >> (random() % 60));
        // The index stays below the size, so the point may come first but not last: "123" gives
        // ".123", "1.23" or "12.3".
        text.insert(static_cast<qsizetype>(random() % text.size()), u'.');
        ASSERT_EQ(fromText(text), text.toDouble()) << text.toStdString();
    }
}

TEST(NumbersTest, WritesPlainDecimals)
{
    const std::pair<double, QString> cases[] = {{12, "12"},
                                                {-0.0, "0"},
                                                {0.1, "0.1"},
                                                {-5.5, "-5.5"},
                                                {1355000000000, "1355000000000"},
                                                {0.00001, "0.00001"},
                                                {NaN, "NaN"},
                                                {-Infinity, "-Infinity"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(toText(value), text);

    EXPECT_EQ(toFixed(10, 1), "10.0");
    // 0.25 is exact in binary and so a true tie. Rounding it to even would give 0.2.
    EXPECT_EQ(toFixed(0.25, 1), "0.3");
    EXPECT_EQ(toFixed(-9.996, 2), "-10.00");
    EXPECT_EQ(toFixed(-0.04, 1), "0.0");
    EXPECT_EQ(toFixed(NaN, 1), "NaN");
}

TEST(NumbersTest, RoundsHalvesUpAndCutsWithinRange)
{
    EXPECT_EQ(roundHalfUp(2.5), 3);
    // Halves go towards positive infinity, not away from zero.
    EXPECT_EQ(roundHalfUp(-2.5), -2);
    // The largest double below one half. Adding 0.5 to it already rounds to 1, so a plain floor(x
    // + 0.5) would answer 1.
    EXPECT_EQ(roundHalfUp(0.49999999999999994), 0);
    EXPECT_EQ(roundHalfUp(Infinity), Infinity);

    EXPECT_EQ(toInt(-2.9), -2);
    EXPECT_EQ(toInt(NaN), 0);
    EXPECT_EQ(toInt(3e9), std::numeric_limits<int>::max());
    EXPECT_EQ(toInt(-Infinity), std::numeric_limits<int>::min());
    // 2^63 is one more than the largest qint64, and a bare cast of it is undefined.
    EXPECT_EQ(toInt64(0x1p63), std::numeric_limits<qint64>::max());
}

} // namespace
} // namespace fq::test
