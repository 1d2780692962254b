/*
 * Checks the texts that the formatters make of times, distances, speeds, names and standings, by
 * calling them directly with no app running. Most checks are pairs of an actual and an expected
 * text that go through one helper. Amounts go in as miles, feet, miles per hour or milliseconds,
 * and a flag asks for metric output. Impossible figures must give a dash, and missing objects a
 * fixed or empty text.
 */
#include "views/Formatters.h"

#include "model/Results.h"
#include "model/Team.h"
#include "platform/Numbers.h"
#include "support/Fixture.h"
#include "utilities/general/StringUtils.h"
#include "views/AthletesDataView.h"

namespace fq::test {
namespace {

using namespace Formatters;

void expectTexts(const std::vector<std::pair<QString, QString>>& cases)
{
    // EXPECT_EQ doesn't stop the loop, so one run reports every pair that differs.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(text, expected);
}

TEST(FormattersTest, WritesTimes)
{
    const auto clock = [](double ms) { return formatTimeEx(ms, ":", ":", ""); };
    // 3723000 ms is 3600 + 120 + 3 seconds, so 1:02:03. Hours are written without a leading zero
    // and left out when there are none, and so are the minutes. Half a second still counts as a
    // time and gives "00", while exactly zero gives "0".
    expectTexts({
        {clock(3723000), "1:02:03"},
        {clock(3600000), "1:00:00"},
        {clock(65000), "01:05"},
        {clock(45000), "45"},
        {clock(500), "00"},
        {clock(0), "0"},
        {formatTime(3723000), "1.02'03\""},
        {formatTimeNoSeconds(3600000), "1.00'"},
        {formatProjectedTimeGap(0), "GC"},
        {formatProjectedTimeGap(65000), "+01'05\""},
    });
    // Parsing goes the other way: the last part is the seconds, so a lone "45" means 45 seconds.
    EXPECT_EQ(formatTimeDurationFromString("1.02.03"), 3723000);
    EXPECT_EQ(formatTimeDurationFromString("45"), 45000);
}

TEST(FormattersTest, WritesDistancesSpeedsAndPaces)
{
    // Paces are 60 divided by the speed: 60 / 7 is 8.571 minutes, and 0.571 of a minute is 34
    // seconds, so 8:34. In metric, 12 mph gives 5 minutes a mile or 3.107 a kilometre, so 3:06.
    // Below 1 mph there is no pace but a dash. Distances are rounded, 0.25 to 0.3, whereas a grade
    // is cut, 0.079 to 7%.
    expectTexts({
        {formatDistance(12.34, false), "12.3 mi"},
        {formatDistance(0.25, false), "0.3 mi"},
        {formatDistance(1234.56, false, 1, true, true, false), "1,234.6miles"},
        {formatDistance(12, false, -1), "12 mi"},
        {formatDistance(5, true, 1, true, true), "8.0 km"},
        {formatElevation(5280, false, true), "5,280 ft"},
        {formatElevation(1234567, false), "1,234,567 feet"},
        {formatElevation(1000, true, true), "305 m"},
        {formatSpeed(18.26, false), "18.3 mph"},
        {formatSpeed(0, false), "0.0 mph"},
        {formatSpeed(0, true, true, -1), "0 km/h"},
        {formatSpeed(12, false, false, -1), "12.0"},
        {formatRunSpeed(7.5, false), "8:00 mpm"},
        {formatRunSpeed(7, false), "8:34 mpm"},
        {formatRunSpeed(0.99, false), "-"},
        {formatRunSpeed(12, true), "3:06 mpk"},
        {formatGrade(0.079), "7%"},
        {formatClimb("Col", "HC", 1000, 5, false), "Col \n1,000 feet, Category HC\n5.0 mi"},
        {formatClimb("", "", 0, 5, true), "\n8.0 km"},
        {formatSprint("Town", 5, false), "Town \n5.0 mi"},
        {formatSplit("Half", 5, false), "Half 5.0 mi"},
    });
}

TEST(FormattersTest, WritesADashForAnImpossibleFigure)
{
    // The longest time that is still written. One second more is taken as impossible.
    constexpr double TenDays = 10 * 24 * 3600000.0;
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    const auto clock = [](double ms) { return formatTimeEx(ms, ":", ":", ""); };
    EXPECT_EQ(clock(TenDays), "240:00:00");
    EXPECT_EQ(AthletesDataView::createTimeString(TenDays), "in about 240 hours");
    // 9.2e21 doesn't fit a 64-bit integer, so the range has to be checked before any conversion.
    // NaN fails every comparison, so asking only whether a time is too long would let it through.
    for (const double ms : {-1.0, -500.0, TenDays + 1000, 9.2e21, Numbers::NaN, Infinity}) {
        EXPECT_EQ(clock(ms), "-") << ms;
        EXPECT_EQ(formatTime(ms), "-") << ms;
        EXPECT_EQ(AthletesDataView::createTimeString(ms), "-") << ms;
    }
    // -0.04 rounds to zero at one decimal, so the sign has to be looked at before rounding.
    for (const double amount : {-0.04, -1234.5, Numbers::NaN, Infinity, -Infinity}) {
        expectTexts({{formatDistance(amount, false), "-"},
                     {formatDistance(amount, true, 1, false), "-"},
                     {formatSpeed(amount, false), "-"},
                     {formatRunSpeed(amount, false), "-"},
                     {StringUtils::formatDistance(amount, true, true), "-"}});
    }
}

TEST(FormattersTest, WritesNamesAndStandings)
{
    Athlete rider;
    rider.setName("VAN DER BERG Jan-Willem");
    rider.bib = "7";
    rider.teamCode = "ABC";
    rider.setPosition(2);
    rider.setTotalTime(3723000);
    Team team;
    team.name = "FAST WHEELS";
    team.code = "FWH";
    team.setTotalTime(3723000);
    // A team with a gap shows that gap as its time, not its total: 5000 ms gives "+05\"" below.
    // The rider has no gap set and shows the total.
    team.setTimeGap(5000);
    Result points;
    points.value = 25;

    // In a rider's name the words in capitals are the surname, which is how the parts are told
    // apart and swapped. A bib is filled up to three digits, "7" to "007", and a missing rider
    // gets "000". The team was given no position, so its text is empty.
    expectTexts({
        {formatReversedName("smith anna maria"), "Anna Maria Smith"},
        {formatReversedName(""), "John Smith"},
        {formatRiderNameWithPosition(&rider), "Jan-willem Van Der Berg (2)"},
        {formatRiderNameForStats(&rider), "Van Der Berg  (ABC)"},
        {formatRiderNameFromNameTeam("LEE Kim", "", true), "Kim Lee ()"},
        {formatRiderName(nullptr), ""},
        {formatRiderTime(&rider), "1.02'03\""},
        {formatRiderPosition(&rider), "#2"},
        {formatRiderBib(&rider), "007"},
        {formatRiderBib(nullptr), "000"},
        {formatTeamNameForStats(&team), "Fast Wheels (FWH)"},
        {formatTeamNameForStats(nullptr), "Unknown"},
        {formatTeamTime(&team), "+05\""},
        {formatTeamPosition(&team), ""},
        {formatResultPoints(&points), "25"},
        {formatResultTime(nullptr), ""},
    });
}

} // namespace
} // namespace fq::test
