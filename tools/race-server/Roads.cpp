/*
 * Turns a few corners per road into many spots along it. `trace` measures the straight lines
 * between the corners, steps along them evenly and then shifts each spot by noise that depends on
 * its position alone. `roadMap` does this once for the roads on land and keeps the result for
 * later calls.
 */
#include "race-server/Roads.h"

#include "race-server/Chance.h"

#include <QLineF>

#include <map>

namespace fq::demo {
namespace {

using landscape::Spot;

// Roads meet by repeating the same corners: Canyons begins where HighRoad ends, and PlainsLoop and
// FoothillsLoop share their first three. Move such a corner in every road that has it, or they
// come apart.
const std::map<Road, std::vector<Spot>>& junctions()
{
    // clang-format off
    static const std::map<Road, std::vector<Spot>> table{
        {Road::Buoys, {{0, 0}, {-0.03, 0.12}, {-0.17, 0.38}, {0.14, 0.44}, {0.05, 0.12}, {0, 0}}},
        {Road::PlainsLoop, {{0, 0}, {0, -0.3}, {-0.9, -0.3}, {-2.2, -0.9}, {-3, 1.5}, {-2.8, 5}, {-5, 6.6},
                            {-2.2, 9}, {-0.5, 9.3}, {-0.5, 13}, {2.5, 15.2}, {7.4, 14}, {7.6, 9.6}, {3, 8},
                            {3.2, 4.5}, {5.2, 3.4}, {2.4, 1.2}, {1.2, -0.4}, {0, -0.3}, {0, 0}}},
        {Road::LakePath, {{0, 0}, {-0.5, -0.12}, {-0.95, 0.2}, {-1, 1.1}, {-1.7, 1.9}, {-1.2, 2.9}, {0.2, 2.7},
                          {0.3, 1.6}, {1, 1.1}, {0.95, 0.2}, {0.5, -0.12}, {0, 0}}},
        {Road::FoothillsLoop, {{0, 0}, {0, -0.3}, {-0.9, -0.3}, {-1.9, 0.4}, {-2.4, 2.2}, {-1.6, 3.6},
                               {0.4, 3.7}, {1.5, 2.6}, {1, 1.1}, {0.95, 0.2}, {0.5, -0.12}, {0, 0}}},
        {Road::HighRoad, {{6.7, 6.5}, {3, 8}, {-0.5, 9.3}, {-2.2, 10.4}, {-7, 9}, {-12.5, 6.5}, {-7.5, 3},
                          {-14.8, 0}, {-11.5, -3.5}, {-14.9, -7.7}, {-9, -7.2}, {-6.5, -4.2}, {-2.7, -3.8}}},
        {Road::Canyons, {{-2.7, -3.8}, {-0.5, -9}, {-1, -14}, {-8, -12}, {-13, -15}, {-14, -20}, {-7, -19},
                         {-4, -23}, {0.4, -21.9}}},
        {Road::ParkRoad, {{-2.2, 10.4}, {-6, 14}, {-12, 12}, {-16, 15}, {-10, 18}, {-15.5, 21}}},
        {Road::ValleyRoad, {{-15.5, 21}, {-11, 26}, {-6, 23.5}, {-9, 31}, {-2, 33}, {3, 28}, {8.1, 22.4}}},
    };
    // clang-format on
    return table;
}

/// Bends the ground itself rather than each road, so that roads which share a stretch still do afterwards.
Spot bent(Spot spot)
{
    // `miles` sets both the size of the bends and how far they push. Each call uses its seed and
    // the next one, for x and y, so the seeds below go up in twos.
    const auto push = [spot](double miles, int seed) {
        const Spot at = spot / miles;
        return 0.27 * miles * Spot(noise(at.x(), at.y(), seed), noise(at.x(), at.y(), seed + 1));
    };
    // Wide bends near the shore would put a road in the water.
    const double inland = landscape::milesFromLakeCentre(spot);
    return spot + ramp(inland, 1, 4.5) * push(1.9, 10) + ramp(inland, 0.6, 1.6) * push(0.6, 12)
           + ramp(inland, 0.42, 0.9) * 0.6 * push(0.2, 14);
}

} // namespace

std::vector<Spot> trace(Road road, int count)
{
    const auto& corners = junctions().at(road);
    // The distance from the start to each corner. FoothillsLoop begins with 0, 0.3 and 1.2.
    std::vector<double> miles{0};
    for (std::size_t i = 1; i < corners.size(); ++i)
        miles.push_back(miles.back() + QLineF(corners[i - 1], corners[i]).length());

    std::vector<Spot> spots;
    spots.reserve(count);
    std::size_t next = 1;
    for (int i = 0; i < count; ++i) {
        const double at = miles.back() * i / (count - 1);
        // `at` only grows, so one pass over the corners is enough. The first condition keeps
        // `next` on the last corner even if rounding puts `at` slightly past the end.
        while (next + 1 < miles.size() && miles[next] < at)
            ++next;
        // At 0.75 miles on FoothillsLoop this is (0.75 - 0.3) / 0.9, halfway between the second
        // and third corners. The first two corners of a road must differ, or the first spot would
        // be 0 / 0.
        const Spot spot = QLineF(corners[next - 1], corners[next])
                              .pointAt((at - miles[next - 1]) / (miles[next] - miles[next - 1]));
        spots.push_back(road == Road::Buoys ? spot : bent(spot));
    }
    return spots;
}

const std::vector<std::vector<Spot>>& roadMap()
{
    static const auto roads = [] {
        std::vector<std::vector<Spot>> traced;
        for (const auto& [road, corners] : junctions())
            if (road != Road::Buoys)
                traced.push_back(trace(road, 3000));
        return traced;
    }();
    return roads;
}

} // namespace fq::demo
