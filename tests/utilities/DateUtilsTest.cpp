/*
 * Checks the date helpers against a device whose zone is moved through the TZ variable and a clock
 * that is set by hand. The zones given to the comparing and moving helpers count minutes east of
 * UTC, while timeZoneFromOffset takes minutes west.
 */
#include "utilities/general/DateUtils.h"

#include "platform/Numbers.h"
#include "support/Fixture.h"

#include <ctime>

namespace fq::test {
namespace {

using namespace DateUtils;

// The added Z makes the text UTC, whatever zone the device is in.
QDateTime utc(const QString& text)
{
    return QDateTime::fromString(text + u'Z', Qt::ISODate);
}

class DateUtilsTest : public Fixture<> {
protected:
    // TZ belongs to the whole process, so a zone left behind would reach the tests that run after
    // this one.
    ~DateUtilsTest() override { moveDeviceTo(_zone); }

    static void moveDeviceTo(const QByteArray& zone)
    {
        // A null array means that TZ was not set, which differs from set but empty. tzset makes
        // the C library read the change.
        zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone);
        tzset();
    }

    void setNow(const QString& text) { clock.setNow(static_cast<double>(utc(text).toMSecsSinceEpoch())); }

private:
    const QByteArray _zone = qgetenv("TZ");
};

TEST_F(DateUtilsTest, ComparesDaysInTheRacesZoneWhereverTheDeviceIs)
{
    const QDateTime before = utc("2012-12-31T21:59:30");
    const QDateTime after = utc("2012-12-31T22:00:30");
    setNow("2012-08-19T20:00:00");
    // The expected value is for the device's own calendar. In Athens, two hours ahead, the
    // instants are 23:59:30 and 00:00:30, hence -1; in Tokyo both fall on January 1, in New York
    // both on December 31.
    for (const auto& [device, onItsCalendar] :
         {std::pair{"Asia/Tokyo", 0}, {"America/New_York", 0}, {"Europe/Athens", -1}}) {
        SCOPED_TRACE(device);
        moveDeviceTo(device);

        EXPECT_EQ(compareDays(before, after, 120), -1);
        EXPECT_TRUE(isBeforeDay(before, after, 120));
        EXPECT_TRUE(isAfterDay(after, before, 120));
        EXPECT_TRUE(isSameDay(before, after, -120));
        EXPECT_EQ(compareDays(before, after), onItsCalendar);
        // Seven hours behind UTC, 01:30 on the 20th is 18:30 on the 19th, the same day as now; at
        // UTC it is already tomorrow.
        EXPECT_TRUE(isToday(utc("2012-08-20T01:30:00"), -420));
        EXPECT_FALSE(isToday(utc("2012-08-20T01:30:00"), 0));
    }
}

TEST_F(DateUtilsTest, MovesADateSoThatItsLocalFieldsShowAnotherZone)
{
    moveDeviceTo("America/New_York");
    setNow("2012-08-19T20:00:00");

    // 20:00 plus 330 minutes is 01:30 the next day, shown although the device is in New York.
    EXPECT_EQ(newDateForTimeZone(330).toString("dd HH:mm"), "20 01:30");
    EXPECT_EQ(newDateGMT().toString("dd HH:mm"), "19 20:00");
    EXPECT_EQ(localToGMT(utc("2012-01-19T02:00:00")).toString("dd HH:mm"), "19 02:00");
}

TEST_F(DateUtilsTest, NamesZonesAndKnowsSummerTime)
{
    // The sign turns over: 300 minutes west is GMT-5, and -330 gives the fraction 5.5.
    for (const auto& [offset, name] :
         {std::pair{300, "GMT-5"}, {-60, "GMT+1"}, {0, "GMT+0"}, {-330, "GMT+5.5"}})
        EXPECT_EQ(timeZoneFromOffset(offset), name);

    const std::tuple<QByteArray, QString, QString, bool> cases[] = {
        {"America/New_York", "2012-07-01T12:00:00", "GMT-4", true},
        {"America/New_York", "2012-01-01T12:00:00", "GMT-5", false},
        {"Asia/Tokyo", "2012-07-01T12:00:00", "GMT+9", false}};
    for (const auto& [device, time, name, summer] : cases) {
        moveDeviceTo(device);
        setNow(time);
        EXPECT_EQ(timeZoneFromDate(utc(time)), name);
        EXPECT_EQ(isDaylightSavings(), summer);
    }
}

TEST_F(DateUtilsTest, AnInstantThatIsNoDateIsNeverToday)
{
    for (const double ms : {Numbers::NaN, 1e300, -1e300, 8.64e15}) {
        for (const double zone : {0.0, NoZone, Numbers::NaN, 1e300})
            EXPECT_FALSE(isToday(fromMillis(ms), zone)) << ms << ' ' << zone;
    }
}

} // namespace
} // namespace fq::test
