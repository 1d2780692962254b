/*
 * Parses option lines as the program would get them and checks the settings that result, or the
 * message of the exception. Parsing yields a value of its own, and settings change only when it is
 * applied.
 */
#include "CommandLine.h"

#include "support/Fixture.h"

namespace fq::test {
namespace {

CommandLine parse(const QString& line)
{
    // A program name goes first, as in argv. Splitting at each space means that no value here can
    // contain one.
    return CommandLine::parse(("fernaquil " + line).split(' '));
}

using CommandLineTest = Fixture<>;

TEST_F(CommandLineTest, OverridesOnlyTheSettingsThatItNames)
{
    // Both tile sets start out equal, so the untouched one shows that only the named one changed.
    settings.streetTiles = settings.hybridTiles = {"https://old.test/{z}/{x}/{y}", "© Old", 16};
    const CommandLine line =
        parse("--server http://a.test:81/ --size=320x480 --street-tiles http://b.test/{z}/{x}/{y}");
    line.applyTo(settings);

    EXPECT_EQ(line.size, QSize(320, 480));
    EXPECT_EQ(settings.server, "http://a.test:81");
    EXPECT_EQ(settings.streetTiles.urlTemplate, "http://b.test/{z}/{x}/{y}");
    // The old credit would be wrong for the new server, so one is made from its host.
    EXPECT_EQ(settings.streetTiles.attribution, "Tiles: b.test");
    EXPECT_EQ(settings.hybridTiles.attribution, "© Old");
}

TEST_F(CommandLineTest, RefusesABadOptionInOneLineThatNamesIt)
{
    for (const QString line :
         {"--colour", "stray", "--server", "--server ftp://a.test", "--config nowhere", "--size 400",
          "--size 0x5", "--street-tiles http://a.test/{z}", "--nmea /no/such/file"}) {
        const std::string option = line.section(' ', 0, 0).remove("--").toStdString();
        EXPECT_THAT([&] { parse(line); },
                    testing::ThrowsMessage<std::invalid_argument>(
                        testing::AllOf(testing::HasSubstr(option), testing::Not(testing::HasSubstr("\n")))));
    }
}

} // namespace
} // namespace fq::test
