/*
 * Turns raw model numbers into display texts. Time, distance and speed are first checked and give
 * a placeholder when impossible; then values are converted to metric if asked, and one shared
 * helper does the rounding and the thousands commas before a unit is added. Climb, sprint and
 * split texts are put together from the distance and elevation functions. Nothing keeps state, so
 * calls may come in any order.
 */
#include "views/Formatters.h"

#include "platform/Numbers.h"
#include "utilities/general/Conversions.h"
#include "utilities/general/StringUtils.h"

#include <QStringList>

#include <cmath>

namespace fq::Formatters {
namespace {

/// Rounded halves up, with commas between the thousands. Empty for what is not a finite number.
QString numberText(double value, int decimals)
{
    const double scale = std::pow(10, decimals);
    const double rounded = Numbers::roundHalfUp(value * scale) / scale;
    if (!std::isfinite(rounded))
        return {};
    QString text = QString::number(std::abs(rounded), 'f', decimals);
    // Walks left from the decimal point: 1234567.8 with one decimal has 9 characters, so commas go
    // in at 4 and then 1, giving 1,234,567.8. Stopping at 0 keeps a comma off the front of 123.
    for (qsizetype place = text.size() - (decimals > 0 ? decimals + 1 : 0) - 3; place > 0; place -= 3)
        text.insert(place, u',');
    // The sign comes from the rounded value, so -0.04 with one decimal reads 0.0. It is added last
    // because it would upset the comma positions.
    return rounded < 0 ? u'-' + text : text;
}

int decimalsFor(double value, int decimals)
{
    if (decimals >= 0)
        return decimals;
    return value == 0 ? 0 : 1;
}

// An empty name still gives its line break, so the details start on the second line either way.
QString nameLine(const QString& name)
{
    return name.isEmpty() ? "\n" : name + " \n";
}

} // namespace

QString formatTimeEx(double ms, const QString& hoursSeparator, const QString& minutesSeparator,
                     const std::optional<QString>& secondsSuffix)
{
    if (!StringUtils::isPossibleDuration(ms))
        return StringUtils::Impossible.toString();
    return ms == 0 ? "0" : StringUtils::joinTimeParts(ms, hoursSeparator, minutesSeparator, secondsSuffix);
}

QString formatDistance(double miles, bool metric, int decimals, bool withUnit, bool longUnit, bool blank)
{
    if (!StringUtils::isPossibleAmount(miles))
        return StringUtils::Impossible.toString();
    const double value = metric ? Conversions::milesToKilometers(miles) : miles;
    QString text = numberText(value, decimalsFor(value, decimals));
    // Only automatic decimals lose a trailing .0: 12 reads "12" with -1 but "12.0" with 1.
    if (decimals <= 0 && text.endsWith(u".0"))
        text.chop(2);
    if (withUnit && blank)
        text += u' ';
    if (withUnit)
        text += metric ? "km" : (longUnit ? "miles" : "mi");
    return text;
}

QString formatElevation(double feet, bool metric, bool shortUnit)
{
    if (metric)
        return numberText(Conversions::feetToMeters(feet), 0) + (shortUnit ? " m" : " meters");
    return numberText(feet, 0) + (shortUnit ? " ft" : " feet");
}

QString formatSpeed(double mph, bool metric, bool withUnit, int decimals)
{
    if (!StringUtils::isPossibleAmount(mph))
        return StringUtils::Impossible.toString();
    const double value = metric ? Conversions::mphToKph(mph) : mph;
    QString text = numberText(value, decimalsFor(value, decimals));
    if (withUnit)
        text += metric ? " km/h" : " mph";
    return text;
}

QString formatRunSpeed(double mph, bool metric, bool withUnit)
{
    // Written as a negation so that NaN is turned away too. The limit is in mph even for metric
    // output.
    if (!(mph >= 1) || !StringUtils::isPossibleAmount(mph))
        return StringUtils::Impossible.toString();
    // Seconds per mile or kilometre: 8 mph is 3600 / 8 = 450, shown as 7:30.
    const int seconds = Numbers::toInt(3600 / (metric ? Conversions::mphToKph(mph) : mph));
    QString text = QString::number(seconds / 60) + u':' + addZerosToNumber(seconds % 60, 2);
    if (withUnit)
        text += metric ? " mpk" : " mpm";
    return text;
}

QString formatTime(double ms)
{
    return formatTimeEx(ms, ".", "'", "\"");
}

QString formatTimeNoSeconds(double ms)
{
    return formatTimeEx(ms, ".", "'", std::nullopt);
}

QString formatPoints(double points)
{
    return Numbers::toText(points);
}

QString formatGrade(double fraction)
{
    // Rounds down, not to the nearest: 0.079 gives 7%, and -0.079 gives -8%.
    return Numbers::toText(std::floor(100 * fraction)) + u'%';
}

double formatTimeDurationFromString(const QString& text)
{
    double seconds = 0;
    // Each further part moves the sum up by a factor of 60: "1.02.03" goes 1, 62, 3723 seconds.
    for (const QString& part : text.split(u'.'))
        seconds = seconds * 60 + Numbers::fromText(part);
    return Conversions::secondsToMilliseconds(seconds);
}

QString formatClimb(const QString& name, const QString& category, double feet, double miles, bool metric)
{
    QString text = nameLine(name);
    if (feet > 0)
        text += formatElevation(feet, metric) + ", ";
    if (!category.isEmpty())
        text += "Category " + category + u'\n';
    return text + formatDistance(miles, metric);
}

QString formatSprint(const QString& name, double miles, bool metric)
{
    return nameLine(name) + formatDistance(miles, metric);
}

QString formatSplit(const QString& name, double miles, bool metric)
{
    return name + u' ' + formatDistance(miles, metric);
}

QString addZerosToNumber(double number, int length)
{
    return StringUtils::stringFromNumberWithLength(number, length);
}

// Pads on the left, so "7" at length 3 becomes "007". Longer text is kept whole.
QString addZerosToString(const QString& text, int length)
{
    return text.rightJustified(length, u'0');
}

} // namespace fq::Formatters
