/*
 * Places sprints, climbs and feed zones along a stage's course. The number and the course must be
 * set first, and a second call would add everything again.
 */
#include "race-server/Stage.h"

#include <algorithm>
#include <array>

namespace fq::demo {
namespace {

constexpr std::array SummitNames{"Marmot Pass",   "Tinpan Ridge",    "Widow's Elbow", "Larkspur Saddle",
                                 "Old Mule Hill", "Thunderhead Gap", "Juniper Wall"};
constexpr std::array SprintNames{"Grain Store", "Miners' Hall", "Trout Bridge", "Depot Street",
                                 "Old Schoolhouse"};

struct Category {
    double gain; ///< metres, at least
    const char* name;
};
// The largest gain comes first because the search takes the first that fits: 320 m passes over HC
// and 1 and becomes a 2. Below 70 m nothing fits.
constexpr std::array<Category, 5> Categories{{{900, "HC"}, {550, "1"}, {300, "2"}, {150, "3"}, {70, "4"}}};

/// A smaller dip is a breather within one climb.
constexpr double DescentAfterSummit = 50;

} // namespace

void Stage::addPrimes()
{
    // Stage 1, starting without sprints, takes names 2 and 3, and stage 2 takes 4 and 0.
    for (const double share : {0.12, 0.9})
        sprints.push_back({SprintNames.at((2LL * number + sprints.size()) % SprintNames.size()),
                           {},
                           course.atDistance(share * course.length())});

    // With heights of 100, 400, 370, 450 and 390, the dip to 370 is ignored, and 390 ends a climb
    // of 350 m with its top at 450.
    Place foot = course.start();
    Place top = foot;
    for (const Place& place : course.legs().front().points) {
        if (place.elevation < top.elevation - DescentAfterSummit) {
            const auto* category = std::ranges::find_if(
                Categories, [&](const Category& c) { return top.elevation - foot.elevation >= c.gain; });
            if (category != Categories.end())
                climbs.push_back({SummitNames.at((3LL * number + climbs.size()) % SummitNames.size()),
                                  category->name, top});
            // Starts afresh even when the hill was too small to count, so its gain is not added to
            // the next.
            foot = top = place;
        } else if (place.elevation < foot.elevation) {
            foot = top = place;
        } else if (place.elevation > top.elevation) {
            top = place;
        }
    }
}

void Stage::addFeedZone(const QString& zoneName, double shareOfCourse)
{
    feedZones.push_back({zoneName, {}, course.atDistance(shareOfCourse * course.length())});
}

} // namespace fq::demo
