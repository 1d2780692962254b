#pragma once

#include "model/course/GpsPoint.h"
#include "platform/Event.h"

namespace fq {

class IMap;

/// Something happened at a position on a map. It always bubbles.
class MapEvent : public Event {
public:
    MapEvent(EventType<MapEvent> type, IMap& map, const GpsPoint& point)
        : Event(type.name, true), map(map), point(point)
    {}

    IMap& map;
    const GpsPoint point;
};

} // namespace fq
