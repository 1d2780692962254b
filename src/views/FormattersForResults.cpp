/*
 * Turns names, race results and standings into texts. Raw names, which may start with a last name
 * in capitals, are split in one place, and the first-name, last-name and full-name forms build on
 * that split. Riders and teams share the same helpers for time and position, as both are
 * competitors. Null pointers are accepted throughout and mostly give an empty text.
 */
#include "model/Results.h"
#include "model/Team.h"
#include "utilities/general/StringUtils.h"
#include "views/Formatters.h"

#include <QStringList>

namespace fq::Formatters {
namespace {

/// The leader has a time; everyone else has a gap.
QString timeOrGap(double time, double gap)
{
    // A time of 0 counts as no time and hides the gap as well. Anyone level with the leader has
    // gap 0 and so shows the full time.
    if (time == 0)
        return {};
    return gap == 0 ? formatTime(time) : u'+' + formatTime(gap);
}

QString standingsTime(const Competitor* competitor)
{
    return competitor ? timeOrGap(competitor->totalTime(), competitor->timeGap()) : QString();
}

QString standingsPosition(const Competitor* competitor)
{
    // Position 0 means unranked and shows nothing.
    return competitor && competitor->position() != 0 ? u'#' + QString::number(competitor->position())
                                                     : QString();
}

QString inBrackets(const QString& text)
{
    return " (" + text + u')';
}

Name splitOrStandIn(const QString& rawName)
{
    return rawName.isEmpty() ? Name{"John", "Smith"} : splitName(rawName);
}

} // namespace

Name splitName(const QString& rawName)
{
    const QStringList words = rawName.split(u' ');
    const auto capitals = std::ranges::find_if_not(words, StringUtils::isUpperCase) - words.begin();
    // At least one word goes to the last name. "VAN SMITH John" has two leading capitals, giving
    // last "Van Smith" and first "John"; "Smith John" has none, so "Smith" is taken. Splitting
    // yields at least one word even for empty text, so the count never passes the end.
    const qsizetype count = std::max<qsizetype>(capitals, 1);
    return {toMixed(words.sliced(count).join(u' ')), toMixed(words.first(count).join(u' '))};
}

QString formatFirstName(const QString& rawName)
{
    return splitOrStandIn(rawName).first;
}

QString formatLastName(const QString& rawName)
{
    return splitOrStandIn(rawName).last;
}

QString formatReversedName(const QString& rawName)
{
    const Name name = splitOrStandIn(rawName);
    return name.first + u' ' + name.last;
}

QString toMixed(const QString& text)
{
    QStringList words = text.split(u' ');
    std::ranges::transform(words, words.begin(), StringUtils::capitalized);
    return words.join(u' ');
}

QString formatRiderName(const Athlete* athlete)
{
    return athlete ? formatReversedName(athlete->name()) : QString();
}

QString formatRiderNameWithPosition(const Athlete* athlete)
{
    // False for a null athlete too, which is what keeps the position from being read below.
    const bool ranked = athlete && athlete->position() > 0;
    return formatRiderName(athlete) + (ranked ? inBrackets(QString::number(athlete->position())) : QString());
}

QString formatRiderNameForStats(const Athlete* athlete, bool fullName, bool withTeam)
{
    if (!athlete)
        return {};
    const QString name = formatRiderNameFromNameTeam(athlete->name(), std::nullopt, fullName);
    return withTeam && !athlete->teamCode.isEmpty() ? name + u' ' + inBrackets(athlete->teamCode) : name;
}

QString formatTeamNameForStats(const Team* team, bool mixed, bool withCode)
{
    // Unlike a missing rider, a missing team gives a visible word.
    if (!team)
        return "Unknown";
    return (mixed ? toMixed(team->name) : team->name) + (withCode ? inBrackets(team->code) : QString());
}

QString formatRiderNameFromNameTeam(const QString& rawName, const std::optional<QString>& team, bool fullName)
{
    // Tests whether a team was given, not whether it has text; only nullopt leaves the brackets
    // out.
    return (fullName ? formatReversedName(rawName) : formatLastName(rawName))
           + (team ? inBrackets(*team) : QString());
}

QString formatResultPoints(const Result* result)
{
    return result && result->value != 0 ? formatPoints(result->value) : QString();
}

QString formatResultTime(const Result* result)
{
    // The same field that formatResultPoints reads as points is read as a time here, so the caller
    // must know which kind of result it holds.
    return result ? timeOrGap(result->value, result->gap) : QString();
}

QString formatRiderTime(const Athlete* athlete)
{
    return standingsTime(athlete);
}

QString formatProjectedTimeGap(double gap)
{
    return gap == 0 ? "GC" : u'+' + formatTime(gap);
}

QString formatTeamTime(const Team* team)
{
    return standingsTime(team);
}

QString formatTeamPosition(const Team* team)
{
    return standingsPosition(team);
}

QString formatRiderPosition(const Athlete* athlete)
{
    return standingsPosition(athlete);
}

QString formatRiderBib(const Athlete* athlete)
{
    // A null athlete counts as an empty bib and gives "000"; bib "7" gives "007".
    return addZerosToString(athlete ? athlete->bib : QString(), 3);
}

} // namespace fq::Formatters
