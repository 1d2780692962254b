/*
 * Builds the texts the app shows and takes simple text formats apart. The distance, elevation and
 * speed formatters take miles, feet and mph and convert only when the shared metric flag is set,
 * so changing it affects later calls and not texts already made. Title case splits at spaces, then
 * at hyphens, and hands each piece to capitalized. The cache-busting functions at the end depend
 * on each other: the remover recognises exactly the parameter that the adder appends.
 */
#include "utilities/general/StringUtils.h"

#include "platform/Clock.h"
#include "platform/Numbers.h"
#include "utilities/general/Conversions.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace fq::StringUtils {
namespace {

constexpr QStringView PlainAlphabet = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:/.-_?";
// The tables hold the same characters in a different order. An edit must keep that, or decode no
// longer undoes encode, and texts encoded with the earlier order no longer decode.
constexpr QStringView CodedAlphabet = u"Q7m_Zc2?Hx9KtB-e4WoLr:Ja0VhN5uF.kSy1DpXg8Tw/Ei3MzAq6RbUnGsYdOjCvPfIl";
static_assert(PlainAlphabet.size() == 68 && CodedAlphabet.size() == 68);

QString substitute(QString text, QStringView from, QStringView to)
{
    // Each position is mapped once, so a replacement is not itself replaced. Characters outside
    // the table stay as they are.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (const auto place = from.indexOf(text.at(i)); place >= 0)
            text[i] = to[place];
    }
    return text;
}

QString whole(double value)
{
    return Numbers::toText(Numbers::roundHalfUp(value));
}

bool isAscii(QStringView text)
{
    return std::ranges::all_of(text, [](QChar c) { return c.unicode() < 0x80; });
}

/// Converts each part between separators. Empty parts at the front go, with their separators.
template <class Convert>
QString convertParts(QStringView text, QChar separator, Convert convert)
{
    if (!text.contains(separator))
        return convert(text);
    QString result;
    for (const QStringView part : text.tokenize(separator)) {
        // The separator depends on earlier output, so only leading empty parts vanish: "-a--b-"
        // split at hyphens and capitalized gives "A--B-".
        if (!result.isEmpty())
            result += separator;
        result += convert(part);
    }
    return result;
}

} // namespace

bool isPossibleDuration(double ms)
{
    // NaN fails the first comparison and infinity the second.
    return ms >= 0 && ms <= MaxDuration;
}

bool isPossibleAmount(double value)
{
    return value >= 0 && std::isfinite(value);
}

QString formatDistance(double miles, bool withUnit, bool longUnit, int decimals)
{
    if (!isPossibleAmount(miles))
        return Impossible.toString();
    const double value = metric ? Conversions::milesToKilometers(miles) : miles;
    QString text = decimals > 0 ? Numbers::toFixed(value, decimals) : whole(value);
    // The long form matters only for miles; kilometres have one unit text.
    if (withUnit)
        text += metric ? " km" : (longUnit ? " miles" : " mi");
    return text;
}

QString formatElevation(double feet, bool withUnit, bool longUnit)
{
    // Negative values are kept, for places below sea level: -100 feet is -30.48 metres and shows
    // as -30.
    QString text = whole(metric ? Conversions::feetToMeters(feet) : feet);
    if (withUnit && metric)
        text += longUnit ? " meters" : " m";
    else if (withUnit)
        text += longUnit ? " feet" : " ft";
    return text;
}

QString formatSpeed(double mph, bool withUnit)
{
    const double value = metric ? Conversions::mphToKph(mph) : mph;
    // Zero, negative values and NaN all become a dash, which still gets the unit when one is asked
    // for.
    QString text = value > 0 ? Numbers::toFixed(value, 1) : "-";
    if (withUnit)
        text += metric ? " kph" : " mph";
    return text;
}

QString formatPoints(double points)
{
    return whole(points);
}

QString formatTimeFromMillis(double ms, const QString& hourMark, const QString& minuteMark,
                             const std::optional<QString>& secondMark)
{
    const QString text = joinTimeParts(ms, hourMark, minuteMark, secondMark);
    // Zero needs its own test because with a second mark the joined text would be "00" and the
    // mark. The empty case is a time under a minute without a second mark.
    return ms == 0 || text.isEmpty() ? "0" : text;
}

QString formatTimeNoSecondsFromMillis(double ms)
{
    return formatTimeFromMillis(ms, ":", "'", std::nullopt);
}

QString joinTimeParts(double ms, const QString& hourMark, const QString& minuteMark,
                      const std::optional<QString>& secondMark)
{
    // A start time ahead of the device's clock makes a duration negative; it has not begun.
    const qint64 total = std::max<qint64>(Numbers::toInt64(ms), 0) / 1000;
    // The remainder drops whole hours from minutes and whole minutes from seconds. With the
    // default marks 3725000 ms is 3725 s, giving 1 hour, 62 % 60 = 2 minutes and 5 seconds:
    // 1:02'05".
    const auto twoDigits = [](qint64 value) { return QString::number(value % 60).rightJustified(2, u'0'); };
    QString text;
    if (total >= 3600)
        text += QString::number(total / 3600) + hourMark;
    if (total >= 60)
        text += twoDigits(total / 60) + minuteMark;
    if (secondMark)
        text += twoDigits(total) + *secondMark;
    return text;
}

QString toMixed(QStringView text)
{
    // A lone space would be split into two empty parts and disappear.
    if (text.size() == 1)
        return capitalized(text);
    return convertParts(text, u' ', [](QStringView word) {
        // The same holds for a hyphen standing alone, so "A - B" keeps it.
        return word.size() == 1 ? capitalized(word) : convertParts(word, u'-', capitalized);
    });
}

QString capitalized(QStringView word)
{
    if (word.isEmpty())
        return {};
    // Most names are ASCII, and there are ten thousand in a big race: convert those in place.
    if (isAscii(word)) {
        QString result = word.toString().toLower();
        result.front() = word.front().toUpper();
        return result;
    }
    // A character outside the basic plane takes two code units, and cutting between them would
    // break it.
    const qsizetype initial = word.size() > 1 && word.front().isHighSurrogate() ? 2 : 1;
    QString rest = word.sliced(initial).toString().toLower();
    // Greek has another small sigma for the end of a word, which Qt's case mapping does not know.
    if (!rest.isEmpty() && word.back() == u'Σ')
        rest.back() = u'ς';
    // Joined, not replaced in place, because upper case can be longer: "ß" becomes "SS".
    return word.first(initial).toString().toUpper() + rest;
}

bool isUpperCase(QStringView word)
{
    if (isAscii(word))
        return std::ranges::none_of(word, [](QChar c) { return c.isLower(); });
    return word.toString().isUpper();
}

bool hasPrefix(const QString& text, const QString& prefix)
{
    return prefix.isEmpty() || text.startsWith(prefix);
}

QString appendIfNeeded(const QString& text, const QString& addition, const QString& separator)
{
    // An empty addition still brings its separator.
    return text.isEmpty() ? addition : text + separator + addition;
}

QString appendWithDot(const QString& text, const QString& addition)
{
    return appendIfNeeded(text, addition, " • ");
}

QString stringFromTemplateAndReplacements(QString text, const Replacements& pairs)
{
    // Each pair works on the result of the ones before, so a value that contains a later
    // placeholder is filled in as well.
    for (const auto& [placeholder, value] : pairs) {
        // Replacing an empty text would insert the value around every character.
        if (!placeholder.isEmpty())
            text.replace(placeholder, value);
    }
    return text;
}

QString replaceKeys(const QString& text, const Replacements& pairs)
{
    return stringFromTemplateAndReplacements(text, pairs);
}

QString stringFromNumberWithLength(double number, int length)
{
    // Pads but does not cut: 7 with length 3 gives "007", and a longer number stays whole.
    return Numbers::toText(number).rightJustified(length, u'0');
}

QHash<QString, QString> dictionaryFromInfoString(const QString& text)
{
    QHash<QString, QString> values;
    for (const QString& item : text.split("||")) {
        // A repeated name keeps its last value: "a|1||b||a|2" gives only a = 2.
        if (const QStringList parts = item.split(u'|'); parts.size() == 2)
            values.insert(parts[0], parts[1]);
    }
    return values;
}

bool someWordStartsWith(const QString& text, const QString& prefix)
{
    if (text.isEmpty())
        return false;
    // The locale's rules are slow, and among ASCII letters they differ only for the capital I.
    const auto lower = [](const QString& value) {
        return isAscii(value) && !value.contains(u'I') ? value.toLower() : QLocale().toLower(value);
    };
    const QString words = lower(text);
    const QString start = lower(prefix);
    // Words are cut at spaces, so a prefix that contains a space matches nothing.
    for (const QStringView word : QStringView(words).tokenize(u' ')) {
        if (start.isEmpty() || word.startsWith(start))
            return true;
    }
    return false;
}

QString encode(const QString& text)
{
    return substitute(text, PlainAlphabet, CodedAlphabet);
}

QString decode(const QString& text)
{
    return substitute(text, CodedAlphabet, PlainAlphabet);
}

QString getTimestampWithAccuracy(double seconds)
{
    const double now = Clock::instance().now();
    const double window = Conversions::secondsToMilliseconds(seconds);
    // Rounds down to the start of the window: with 5 seconds, 12345678 loses its remainder of 678
    // and gives 12345000. Without a positive window the plain time is used, which also avoids a
    // remainder by zero.
    return Numbers::toText(std::floor(seconds > 0 ? now - std::fmod(now, window) : now));
}

QString addRandomToUrlString(const QString& url)
{
    if (!url.startsWith(u"http://"))
        return url;
    return url + (url.contains(u'?') ? "&random=" : "?random=")
           + getTimestampWithAccuracy(randomTimestampAccuracy);
}

QString removeRandomFromUrlString(const QString& url)
{
    // Anchored at the end and limited to digits, so a parameter of that name elsewhere in the
    // query survives.
    static const QRegularExpression random(R"([?&]random=[0-9]*$)");
    return url.startsWith(u"http://") ? QString(url).remove(random) : url;
}

} // namespace fq::StringUtils
