/*
 * Judges a tracker's clock by the offsets of its recent fixes, which are kept in a ring buffer. A
 * differing offset or start moment is believed only after enough successive ballots agree. An
 * accepted clock change empties the ring and returns the step, by which shift can move the stored
 * stamps.
 */
#include "model/FixHistory.h"

#include <algorithm>
#include <cmath>

namespace fq {

bool Ballots::cast(double stamp, double value, double leeway)
{
    if (_cast > 0) {
        const Ballot& last = _ballots[_cast - 1];
        // Each ballot is compared with the one before it, not with the first. One that is not
        // newer or differs too much starts a new round, with itself as the first vote.
        if (stamp <= last.stamp || std::abs(value - last.value) > leeway)
            _cast = 0;
    }
    _ballots[_cast++] = {stamp, value};
    if (_cast < Votes)
        return false;
    _cast = 0;
    return true;
}

template <class Each>
void FixHistory::eachRecent(Each each) const
{
    if (_count == 0)
        return;
    // _next is the slot to be written next, so the newest fix lies one before it. Adding Window
    // keeps the index from going negative when _next is 0.
    const double latest = _kept[(_next + Window - 1) % Window].arrival;
    for (int age = 0; age < _count; ++age) {
        const Kept& kept = _kept[(_next + Window - 1 - age) % Window];
        // The newest few count whatever their age, so a long silence does not leave the offset
        // without a basis.
        if (age < Votes || kept.arrival >= latest - WindowSpan)
            each(kept);
    }
}

std::optional<double> FixHistory::offset() const
{
    std::optional<double> largest;
    eachRecent([&](const Kept& kept) { largest = std::max(largest.value_or(kept.offset), kept.offset); });
    return largest;
}

void FixHistory::keep(double stamp, double offset, double arrival)
{
    _kept[_next] = {stamp, offset, arrival};
    _next = (_next + 1) % Window;
    _count = std::min(_count + 1, Window);
    _clockBallots.clear();
}

void FixHistory::shift(double step)
{
    const auto shifted = [step](double& stamp) {
        // A stamp of 0 means none and must stay 0.
        if (stamp != 0)
            stamp += step;
    };
    shifted(distanceStamp);
    if (movedFrom)
        shifted(movedFrom->stamp);
    if (behindCount > 0) {
        shifted(behindSince);
        shifted(behindLast);
    }
}

std::optional<double> FixHistory::vote(double stamp, double offset, double arrival,
                                       std::optional<double> distance)
{
    if (!_clockBallots.cast(stamp, offset, Leeway)) {
        if (_clockBallots.count() == 1) {
            _firstStamp = stamp;
            _firstVoter = distance ? std::optional(Place{*distance, stamp}) : std::nullopt;
        }
        return std::nullopt;
    }
    std::optional<double> before;
    eachRecent([&](const Kept& kept) {
        if (kept.stamp < _firstStamp)
            before = std::max(before.value_or(kept.offset), kept.offset);
    });
    // Worked out before the ring is emptied. If the largest older offset was 2,000 and the new one
    // is 62,000, the step is 60,000; with no fixes kept it is 0.
    const double step = offset - before.value_or(this->offset().value_or(offset));
    _count = 0;
    _next = 0;
    keep(stamp, offset, arrival);
    return step;
}

bool FixHistory::mayLog(double uptime)
{
    if (_logged && uptime - *_logged < WindowSpan)
        return false;
    _logged = uptime;
    return true;
}

void FixHistory::Running::judge(double stamp, double moment)
{
    // The first moment, or one within the leeway, is taken at once; one further off has to win a
    // vote.
    if (!since || std::abs(moment - *since) <= Leeway || ballots.cast(stamp, moment, Leeway)) {
        since = moment;
        ballots.clear();
    }
}

void FixHistory::Running::forget()
{
    since.reset();
    ballots.clear();
}

} // namespace fq
