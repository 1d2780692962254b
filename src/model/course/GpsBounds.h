#pragma once

#include "model/course/GpsPoint.h"

namespace fq {

class AbstractList;

/// The box around a set of points. While it is empty, each minimum lies above its maximum.
class GpsBounds {
public:
    void reset() { *this = {}; }
    void addGpsPoint(const GpsPoint& point);
    void addGpsPoints(const Route& points);
    void addObjectsWithLocation(const AbstractList& objects);

    double minLatitude = 90;
    double maxLatitude = -90;
    double minLongitude = 180;
    double maxLongitude = -180;
    double minElevation = 50000;
    double maxElevation = -50000;
};

} // namespace fq
