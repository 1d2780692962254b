#pragma once

#include "model/ModelEvents.h"

#include <QString>

/// Comparisons that give -1, 0 or 1, negative when the first comes first. A missing item gives 0.
namespace fq::Sorts {

int byString(const QString& a, const QString& b);
int byNumber(double a, double b);

/// The unranked come last; equal positions go by bib.
int athleteByPosition(const Athlete* a, const Athlete* b);
int athleteByName(const Athlete* a, const Athlete* b);
int athleteByBib(const Athlete* a, const Athlete* b);
int athleteByTeamName(const Athlete* a, const Athlete* b);

/// The unranked come last; equal positions go by name.
int teamByPosition(const Team* a, const Team* b);
int teamByName(const Team* a, const Team* b);

} // namespace fq::Sorts
