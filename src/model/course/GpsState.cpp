/*
 * Extends the base point's reset, copy and clone to speed, time and bearing.
 */
#include "model/course/GpsState.h"

namespace fq {

void GpsState::reset()
{
    CoursePoint::reset();
    setSpeed(0);
    setTimeUTC(0);
    setBearing(0);
}

void GpsState::copy(const GpsPoint& other)
{
    CoursePoint::copy(other);
    // A point that is no GpsState leaves the three figures as they were.
    if (const auto* state = dynamic_cast<const GpsState*>(&other)) {
        setSpeed(state->speed());
        setTimeUTC(state->timeUTC());
        setBearing(state->bearing());
    }
}

std::shared_ptr<GpsPoint> GpsState::clone() const
{
    auto state = std::make_shared<GpsState>();
    state->copy(*this);
    return state;
}

} // namespace fq
