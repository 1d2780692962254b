#pragma once

#include "model/course/GpsPoint.h"
#include "platform/Event.h"

namespace fq {

/// Anything that is shown at a place.
class ILocationObject {
public:
    /// Sent by those that announce a new location object.
    static constexpr EventType<> LocationChanged{"locationChanged"};

    virtual ~ILocationObject() = default;

    virtual PointPtr location() const = 0;
    virtual void setLocation(const PointPtr& location) = 0;
};

} // namespace fq
