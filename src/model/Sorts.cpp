/*
 * Orders athletes and teams for lists; the public comparisons check for missing items and end in
 * `byValue()`.
 */
#include "model/Sorts.h"

#include "model/Team.h"
#include "platform/Numbers.h"

namespace fq::Sorts {
namespace {

template <class T>
int byValue(const T& a, const T& b)
{
    if (a == b)
        return 0;
    return a < b ? -1 : 1;
}

// Position 0 means unranked: 3 against 0 gives -1, 0 against 5 gives 1. Two zeros are equal
// positions, so the tie-break decides between them.
template <class T>
int byPosition(const T* a, const T* b, int (*tieBreak)(const T*, const T*))
{
    if (!a || !b)
        return 0;
    if (a->position() == b->position())
        return tieBreak(a, b);
    if (a->position() == 0 || b->position() == 0)
        return a->position() == 0 ? 1 : -1;
    return byValue(a->position(), b->position());
}

} // namespace

// Compares by character code, not by language: "Z" comes before "a".
int byString(const QString& a, const QString& b)
{
    return byValue(a, b);
}

int byNumber(double a, double b)
{
    return byValue(a, b);
}

int athleteByPosition(const Athlete* a, const Athlete* b)
{
    return byPosition(a, b, athleteByBib);
}

int athleteByName(const Athlete* a, const Athlete* b)
{
    return a && b ? byString(a->name(), b->name()) : 0;
}

int athleteByBib(const Athlete* a, const Athlete* b)
{
    return a && b ? byNumber(Numbers::fromText(a->bib), Numbers::fromText(b->bib)) : 0;
}

// The locked pointers live until the comparison returns. An athlete without a team gives 0.
int athleteByTeamName(const Athlete* a, const Athlete* b)
{
    return a && b ? teamByName(a->team.lock().get(), b->team.lock().get()) : 0;
}

int teamByPosition(const Team* a, const Team* b)
{
    return byPosition(a, b, teamByName);
}

int teamByName(const Team* a, const Team* b)
{
    return a && b ? byString(a->name, b->name) : 0;
}

} // namespace fq::Sorts
