#include "model/FixHistory.h"

#include <algorithm>
#include <cmath>

namespace fq {

bool Ballots::cast(double stamp, double value, double leeway)
{
    if (_cast > 0) {
        const Ballot& last = _ballots[_cast - 1];
        if (stamp <= last.stamp || std::abs(value - last.value) > leeway)
            _cast = 0;
    }
    _ballots[_cast++] = {stamp, value};
    if (_cast < Votes)
        return false;
    _cast = 0;
    return true;
}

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
    _clockBallots.clear();
}

void FixHistory::shift(double step)
{
    const auto shifted = [step](double& stamp) {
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

std::optional<double> FixHistory::vote(double stamp, double offset)
{
    if (!_clockBallots.cast(stamp, offset, Leeway))
        return std::nullopt;
    const double step = offset - this->offset().value_or(offset);
    _kept = 0;
    _next = 0;
    keep(offset);
    return step;
}

void FixHistory::Running::judge(double stamp, double moment)
{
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
