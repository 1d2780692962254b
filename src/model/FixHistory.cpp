#include "model/FixHistory.h"

#include <algorithm>
#include <cmath>

namespace fq {

std::optional<double> FixHistory::offset() const
{
    if (_kept == 0)
        return std::nullopt;
    return *std::max_element(_offsets.begin(), _offsets.begin() + _kept);
}

void FixHistory::keep(double offset)
{
    _offsets[_next] = offset;
    _next = (_next + 1) % Window;
    _kept = std::min(_kept + 1, Window);
    _cast = 0;
}

void FixHistory::shift(double step)
{
    if (distanceStamp != 0)
        distanceStamp += step;
    if (behindCount > 0) {
        behindSince += step;
        behindLast += step;
    }
}

std::optional<double> FixHistory::vote(double stamp, double offset)
{
    // A ballot that disagrees with the one before starts the count afresh; a repeated stamp is no new voice.
    if (_cast > 0) {
        const Ballot& last = _ballots[_cast - 1];
        if (stamp <= last.stamp || std::abs(offset - last.offset) > Leeway)
            _cast = 0;
    }
    _ballots[_cast++] = {stamp, offset};
    if (_cast < Votes)
        return std::nullopt;

    const double step = offset - this->offset().value_or(offset);
    _kept = 0;
    _next = 0;
    keep(offset);
    return step;
}

} // namespace fq
