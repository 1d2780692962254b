#pragma once

#include "model/course/ILocationObject.h"
#include "platform/EventDispatcher.h"

namespace fq {

/// The spectator's own position on the map.
class User : public EventDispatcher, public ILocationObject {
public:
    PointPtr location() const override { return _location; }

    /// Announces every call, also with the same point.
    void setLocation(const PointPtr& location) override
    {
        _location = location;
        dispatchEvent(LocationChanged);
    }

private:
    PointPtr _location = std::make_shared<CoursePoint>();
};

} // namespace fq
