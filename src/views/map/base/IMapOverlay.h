#pragma once

#include <QPointF>

namespace fq {

class GpsPoint;
class IMap;

/// Something that draws on a map, in the map's pixels, and is told of each change of its view.
class IMapOverlay {
public:
    virtual ~IMapOverlay() = default;

    virtual IMap* map() const = 0;
    virtual void setMap(IMap* map) = 0;
    virtual void locationChanged(const GpsPoint& location) = 0;
    virtual void zoomChanged(double zoom) = 0;

    /// Gives whether the tap was on something of the overlay's. The map takes every touch itself and hands on
    /// only the taps, so that a drag may begin on a marker or a line.
    virtual bool takeTap(QPointF /*pixel*/) { return false; }
};

} // namespace fq
