#pragma once

#include "race-server/Landscape.h"

#include <vector>

namespace fq::demo {

/// The ways through the landscape that races take.
enum class Road { Buoys, PlainsLoop, LakePath, FoothillsLoop, HighRoad, Canyons, ParkRoad, ValleyRoad };

/// `count` (two or more) spots along a road, about evenly spaced. Its shape does not depend on the count.
std::vector<landscape::Spot> trace(Road road, int count);

/// Every road on land, finely traced, for the map.
const std::vector<std::vector<landscape::Spot>>& roadMap();

} // namespace fq::demo
