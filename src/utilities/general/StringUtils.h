#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

/// Texts that the whole app shares: distances and times, title case, templates and word search.
namespace fq::StringUtils {

/// Placeholders with their values, applied in order.
using Replacements = std::vector<std::pair<QString, QString>>;

/// Show distances in kilometres and elevations in metres.
inline bool metric = false;

/// Longer than this, a duration is a feed's error: no race lasts ten days.
inline constexpr double MaxDuration = 10 * 24 * 3600 * 1000.0;
/// Whether a duration is one to show: finite, not negative and no longer than `MaxDuration`.
bool isPossibleDuration(double ms);
/// Whether a distance or a speed is one to show: finite and not negative.
bool isPossibleAmount(double value);
/// Impossible figures are written "-".
inline constexpr QStringView Impossible = u"-";

/// "-" for an impossible distance.
QString formatDistance(double miles, bool withUnit, bool longUnit, int decimals = 1);
QString formatElevation(double feet, bool withUnit, bool longUnit);
QString formatSpeed(double mph, bool withUnit);
QString formatPoints(double points);

/// Hours and minutes appear only when needed, and seconds only with a mark; nothing at all gives "0".
QString formatTimeFromMillis(double ms, const QString& hourMark = ":", const QString& minuteMark = "'",
                             const std::optional<QString>& secondMark = "\"");
QString formatTimeNoSecondsFromMillis(double ms);
/// As `formatTimeFromMillis`, but empty where there is nothing to show.
QString joinTimeParts(double ms, const QString& hourMark, const QString& minuteMark,
                      const std::optional<QString>& secondMark);

/// Title case, word by word and after hyphens: "JEAN-MARC DUPONT" gives "Jean-Marc Dupont".
QString toMixed(QStringView text);
/// The first character in upper case and the rest in lower case.
QString capitalized(QStringView word);
/// Also true for a word without letters.
bool isUpperCase(QStringView word);

bool hasPrefix(const QString& text, const QString& prefix);
QString appendIfNeeded(const QString& text, const QString& addition, const QString& separator);
QString appendWithDot(const QString& text, const QString& addition);

QString stringFromTemplateAndReplacements(QString text, const Replacements& pairs);
QString replaceKeys(const QString& text, const Replacements& pairs);
QString stringFromNumberWithLength(double number, int length);

/// Reads "name|value||name|value". Items that are not exactly a name and a value are ignored.
QHash<QString, QString> dictionaryFromInfoString(const QString& text);

/// Whether a word of the text begins with the prefix, in any case.
bool someWordStartsWith(const QString& text, const QString& prefix);

/// A reversible scramble that keeps a text from being read at a glance. It protects nothing.
QString encode(const QString& text);
QString decode(const QString& text);

/// Fetches within one window of this many seconds share a cache-busting value, so caches still help.
inline double randomTimestampAccuracy = 5;

QString getTimestampWithAccuracy(double seconds);
/// Adds the cache-busting parameter to an "http://" URL and leaves any other as it is.
QString addRandomToUrlString(const QString& url);
/// The URL as it was before `addRandomToUrlString`: the one address of all its fetches.
QString removeRandomFromUrlString(const QString& url);

} // namespace fq::StringUtils
