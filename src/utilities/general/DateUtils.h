#pragma once

#include <QDateTime>

/// Calendar days in a race's time zone. Zones are minutes east of UTC; offsets are minutes behind it.
namespace fq::DateUtils {

/// In place of a zone: use the device's own calendar.
inline constexpr double NoZone = 6666;

/// Milliseconds since 1970 UTC.
double now();
/// The instant as a date; invalid when it is not a number or absurdly far away.
QDateTime fromMillis(double ms);

/// -1, 0 or 1 as the day of `a` is before, equal to or after that of `b`.
int compareDays(const QDateTime& a, const QDateTime& b, double zone = NoZone);
bool isSameDay(const QDateTime& a, const QDateTime& b, double zone = NoZone);
bool isBeforeDay(const QDateTime& a, const QDateTime& b, double zone = NoZone);
bool isAfterDay(const QDateTime& a, const QDateTime& b, double zone = NoZone);
bool isToday(const QDateTime& date, double zone);

/// The date moved so that its local fields show the zone's wall clock.
QDateTime localToTimeZone(const QDateTime& date, double zone);
QDateTime localToGMT(const QDateTime& date);
QDateTime newDateForTimeZone(double zone);
QDateTime newDateGMT();

/// "GMT-5" for 300, "GMT+5.5" for -330.
QString timeZoneFromOffset(double offset);
QString timeZoneFromDate(const QDateTime& date);
bool isDaylightSavings();

} // namespace fq::DateUtils
