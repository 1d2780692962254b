#pragma once

#include "model/ModelEvents.h"

#include <QString>

#include <optional>

namespace fq {
class Result;
}

/// Model values as the texts that screens show. They take milliseconds, miles, feet and miles per hour.
namespace fq::Formatters {

/// Hours and minutes appear only when needed, and seconds only with a suffix. 0 gives "0".
QString formatTimeEx(double ms, const QString& hoursSeparator, const QString& minutesSeparator,
                     const std::optional<QString>& secondsSuffix);
/// Negative `decimals` mean one decimal, unless it would be 0.
QString formatDistance(double miles, bool metric, int decimals = 1, bool withUnit = true,
                       bool longUnit = false, bool blank = true);
QString formatElevation(double feet, bool metric, bool shortUnit = false);
QString formatSpeed(double mph, bool metric, bool withUnit = true, int decimals = 1);
/// Minutes per mile or per kilometre; "-" below 1 mph.
QString formatRunSpeed(double mph, bool metric, bool withUnit = true);

QString formatTime(double ms);
QString formatTimeNoSeconds(double ms);
QString formatPoints(double points);
QString formatGrade(double fraction);
/// "1.02.03", "2.03" or "3" as milliseconds.
double formatTimeDurationFromString(const QString& text);
QString formatClimb(const QString& name, const QString& category, double feet, double miles, bool metric);
QString formatSprint(const QString& name, double miles, bool metric);
QString formatSplit(const QString& name, double miles, bool metric);
QString addZerosToNumber(double number, int length);
QString addZerosToString(const QString& text, int length);

// Names, results and standings (FormattersForResults.cpp).

/// A raw name taken apart.
struct Name {
    QString first;
    QString last;
};

/// The leading words in capitals are the last name or, when there are none, the first word is.
Name splitName(const QString& rawName);
QString formatFirstName(const QString& rawName);
QString formatLastName(const QString& rawName);
QString formatReversedName(const QString& rawName);
/// Title case by blanks only, unlike that of `StringUtils`.
QString toMixed(const QString& text);

QString formatRiderName(const Athlete* athlete);
QString formatRiderNameWithPosition(const Athlete* athlete);
QString formatRiderNameForStats(const Athlete* athlete, bool fullName = false, bool withTeam = true);
QString formatTeamNameForStats(const Team* team, bool mixed = true, bool withCode = true);
QString formatRiderNameFromNameTeam(const QString& rawName, const std::optional<QString>& team,
                                    bool fullName = false);
QString formatResultPoints(const Result* result);
QString formatResultTime(const Result* result);
QString formatRiderTime(const Athlete* athlete);
QString formatProjectedTimeGap(double gap);
QString formatTeamTime(const Team* team);
QString formatTeamPosition(const Team* team);
QString formatRiderPosition(const Athlete* athlete);
QString formatRiderBib(const Athlete* athlete);

} // namespace fq::Formatters
