#pragma once

#include <QPointF>

#include <vector>

/// The made-up country that the courses and the map tiles share. It is laid over Boulder Reservoir in
/// Colorado, so that a course also looks right on a real map.
namespace fq::demo::landscape {

/// Miles east (x) and north (y) of the swim beach, which is on the lake's south shore.
using Spot = QPointF;

double longitude(Spot spot);
double latitude(Spot spot);
Spot spotAt(double longitude, double latitude);

/// Metres above the sea: level round the lake, rolling plains to the east, mountains to the west.
double elevation(Spot spot);

double milesFromLakeCentre(Spot spot);
std::vector<Spot> shoreline();

} // namespace fq::demo::landscape
