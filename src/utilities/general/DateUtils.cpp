/*
 * Decides which calendar day an instant falls on in a given zone, and makes dates that show
 * another zone's wall clock. The day tests all rest on compareDays, which brings both instants to
 * the same zone first. The moved dates no longer stand for the original instant, so they are for
 * display and not for further time arithmetic.
 */
#include "utilities/general/DateUtils.h"

#include "platform/Clock.h"
#include "platform/Numbers.h"

#include <cmath>

namespace fq::DateUtils {
namespace {

/// A hundred million days either side of 1970, which leaves room for any zone's shift.
constexpr double MaxMillis = 8.64e15;

QDateTime shifted(const QDateTime& date, double minutes)
{
    return date.addSecs(Numbers::toInt(minutes * 60));
}

QDate dayIn(const QDateTime& date, double zone)
{
    // Moving the UTC time by the zone makes its fields read as the zone's clock: 03:00 UTC on 2
    // May with -300 is 22:00 on 1 May.
    return zone == NoZone ? date.toLocalTime().date() : shifted(date.toUTC(), zone).date();
}

double localOffset(const QDateTime& date)
{
    // Qt counts seconds east of UTC, hence the changed sign: five hours behind gives 300.
    return -date.toLocalTime().offsetFromUtc() / 60.0;
}

} // namespace

double now()
{
    return Clock::instance().now();
}

QDateTime fromMillis(double ms)
{
    // NaN fails this comparison too, so it also ends as an invalid date.
    return std::abs(ms) <= MaxMillis ? QDateTime::fromMSecsSinceEpoch(Numbers::toInt64(ms), Qt::UTC)
                                     : QDateTime();
}

int compareDays(const QDateTime& a, const QDateTime& b, double zone)
{
    const QDate first = dayIn(a, zone);
    const QDate second = dayIn(b, zone);
    if (first == second)
        return 0;
    return first < second ? -1 : 1;
}

bool isSameDay(const QDateTime& a, const QDateTime& b, double zone)
{
    return compareDays(a, b, zone) == 0;
}

bool isBeforeDay(const QDateTime& a, const QDateTime& b, double zone)
{
    return compareDays(a, b, zone) < 0;
}

bool isAfterDay(const QDateTime& a, const QDateTime& b, double zone)
{
    return compareDays(a, b, zone) > 0;
}

bool isToday(const QDateTime& date, double zone)
{
    return isSameDay(fromMillis(now()), date, zone);
}

QDateTime localToTimeZone(const QDateTime& date, double zone)
{
    // Adding the device's own offset cancels what toLocalTime() applies. With 300 and a zone of
    // 60, 12:00 UTC moves to 18:00 UTC, which the device shows as 13:00.
    return shifted(date.toUTC(), localOffset(date) + zone).toLocalTime();
}

QDateTime localToGMT(const QDateTime& date)
{
    return localToTimeZone(date, 0);
}

QDateTime newDateForTimeZone(double zone)
{
    return localToTimeZone(fromMillis(now()), zone);
}

QDateTime newDateGMT()
{
    return newDateForTimeZone(0);
}

QString timeZoneFromOffset(double offset)
{
    return (offset > 0 ? "GMT-" : "GMT+") + Numbers::toText(std::abs(offset / 60));
}

QString timeZoneFromDate(const QDateTime& date)
{
    return timeZoneFromOffset(localOffset(date));
}

bool isDaylightSavings()
{
    const double current = localOffset(fromMillis(now()));
    return current == localOffset(QDate(2007, 8, 1).startOfDay())
           && current != localOffset(QDate(2007, 2, 1).startOfDay());
}

} // namespace fq::DateUtils
