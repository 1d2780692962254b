/*
 * Turns a course and a component size into pixel positions. The constructor settles the band and
 * its elevation range, and the conversions between distance, elevation and pixels build on these.
 * The silhouette samples the elevation once per pixel column, while the grid and the mile markers
 * first choose a step that the size has room for and then walk along it.
 */
#include "views/profile/geometry/ProfileGeometry.h"

#include "platform/Numbers.h"
#include "utilities/general/Conversions.h"
#include "utilities/general/StringUtils.h"

#include <array>
#include <cmath>

namespace fq::profile {
namespace {

constexpr double LowestElevation = -200;
constexpr double Headroom = 500;
constexpr double LeastRange = 2500;

constexpr double RoomForLabels = 80;
constexpr double RoomForLongLabels = 150;

constexpr double FinestGridStep = 250;
constexpr double CoarsestGridStep = 4000;
constexpr double CrowdedGridPixels = 17;
constexpr double LeastGridPixels = 4;
constexpr double GridFade = 0.4;

constexpr std::array ValidMileMarkerIntervals{0.5, 1.0, 5.0, 10.0, 25.0, 50.0, 100.0};
constexpr double PixelsPerMileMarker = 35;
constexpr double LastMileMarkerInset = 5;

/// Far outside any window, but a number that drawing can still work with.
constexpr int FarAway = 20'000;

double toPixel(double value)
{
    return std::clamp(Numbers::toInt(Numbers::roundHalfUp(value)), -FarAway, FarAway);
}

} // namespace

ProfileGeometry::ProfileGeometry(const Course& course, QSizeF size, double profilePercentHeight)
    : size(size), _course(course)
{
    const double height = size.height() * profilePercentHeight;
    // At the default 0.4, an item 200 high gets a band 80 high, from y = 110 to 190.
    profileRect = {PROFILE_H_INSET, size.height() - height - PROFILE_V_INSET,
                   size.width() - 2 * PROFILE_H_INSET, height};

    // Leaves at least 500 feet below the course, then rounds down to a multiple of 500, but not
    // below -200. A lowest point of 1200 gives 500.
    baseElevation =
        std::max(LowestElevation, std::floor((course.bounds->minElevation - Headroom) / 500) * 500);
    maxElevation = std::ceil((course.bounds->maxElevation + Headroom) / 1000) * 1000;
    // Keeps a flat course looking flat. With a lowest point of 1200 and a highest of 1400 the
    // range is 500 to 2000, which lacks 1000, so the top rises to 3000.
    if (const double missing = LeastRange - (maxElevation - baseElevation); missing > 0)
        maxElevation += std::ceil(missing / 500) * 500;
    elevationRange = maxElevation - baseElevation;

    const double room = size.height() - height;
    // An item 200 high with a band of 80 has 120 to spare: enough for labels, but only for short
    // ones.
    drawLabels = room > RoomForLabels;
    shortLabels = drawLabels && room < RoomForLongLabels;
}

bool ProfileGeometry::hasLength() const
{
    // The comparison also turns away NaN. Callers check this before they divide by the length.
    return _course.length > 0 && std::isfinite(_course.length);
}

double ProfileGeometry::distanceToX(double distance) const
{
    return toPixel(profileRect.left() + distance / _course.length * profileRect.width());
}

double ProfileGeometry::distanceToY(double distance) const
{
    // `_workPoint` is shared by all calls, even though they are const, so one geometry must not be
    // used from two threads at once.
    return elevationToY(_course.coursePointAtDistanceUsingPoint(distance, _workPoint).elevation);
}

double ProfileGeometry::elevationToY(double elevation) const
{
    return toPixel(profileRect.bottom()
                   - (elevation - baseElevation) * profileRect.height() / elevationRange);
}

double ProfileGeometry::xToDistance(double x) const
{
    return (x - profileRect.left()) / profileRect.width() * _course.length;
}

std::vector<LegShape> ProfileGeometry::silhouette() const
{
    std::vector<LegShape> shapes;
    if (!hasLength())
        return shapes;
    const double milesPerPixel = _course.length / profileRect.width();
    double left = profileRect.left();
    for (const SegmentPtr& leg : _course.segments) {
        // Whole widths let each leg start exactly where the one before ended. At 0.1 miles a
        // pixel, a leg of 2.4 miles takes 24 columns, and one that rounds to 0 is left out.
        const double width = Numbers::roundHalfUp(leg->length / milesPerPixel);
        if (width > 0 && left < size.width()) {
            shapes.push_back(shapeOf(*leg, left, width));
            left += width;
        }
    }
    return shapes;
}

LegShape ProfileGeometry::shapeOf(const CourseSegment& leg, double left, double width) const
{
    // A race file can give a length far below that of its legs.
    const int columns = Numbers::toInt(std::min(width, size.width() - left));
    LegShape shape{leg.type, {}};
    shape.outline.reserve(columns + 3);
    shape.outline.append({left, profileRect.bottom()});
    // Runs up to and including `columns`, so the outline reaches the leg's right edge. Dividing by
    // the full `width` keeps the slope of a leg that was cut off at the item's edge.
    for (int column = 0; column <= columns; ++column)
        shape.outline.append({left + column, distanceToY(leg.start->distance + column * leg.length / width)});
    shape.outline.append({left + columns, profileRect.bottom()});
    return shape;
}

double ProfileGeometry::gridStep() const
{
    const auto pixelsFor = [this](double step) {
        return elevationToY(baseElevation) - elevationToY(baseElevation + step);
    };
    // Only an absurd elevation packs the coarsest lines so tightly that the step has to go on growing.
    const double limit = pixelsFor(CoarsestGridStep) < LeastGridPixels ? elevationRange : CoarsestGridStep;
    double step = FinestGridStep;
    // On a band 80 high with a range of 2500, steps of 250 and 500 give 8 and 16 pixels, which is
    // too crowded, so the step becomes 1000 with 32.
    while (step < limit && pixelsFor(step) <= CrowdedGridPixels)
        step *= 2;
    return step;
}

std::vector<GridLine> ProfileGeometry::grid() const
{
    std::vector<GridLine> lines;
    const double step = gridStep();
    double strength = 1;
    // The loop adds a step before it draws, so a base of 500 with a step of 1000 has its first
    // line at 1000.
    double elevation = std::floor(baseElevation / step) * step;
    while (elevation < maxElevation + Headroom && std::ssize(lines) < size.height() / LeastGridPixels) {
        elevation += step;
        const double y = elevationToY(elevation);
        if (y < 0 || !std::isfinite(elevation))
            break;
        // The lines above the highest point get 0.4, 0.16 and so on.
        if (elevation > _course.bounds->maxElevation)
            strength *= GridFade;
        lines.push_back({elevation, y, strength});
    }
    return lines;
}

// On a band 460 wide, 26.2 miles leave room for 13 markers, or one every 2.02 miles, which becomes
// 5. The loop then gives 0, 5, 10, 15 and 20, and the two that remain both show the full length.
std::vector<DistanceLabel> ProfileGeometry::mileMarkers() const
{
    std::vector<DistanceLabel> labels;
    const double fitting = std::floor(profileRect.width() / PixelsPerMileMarker);
    if (!hasLength() || fitting < 1)
        return labels;

    const bool metric = StringUtils::metric;
    const double length = _course.length;
    double interval = metric ? Conversions::milesToKilometers(length) / fitting : length / fitting;
    // Takes the next valid interval upwards, as a smaller one would not fit. Beyond 100 the
    // computed interval stays as it is.
    if (const auto* valid = std::ranges::lower_bound(ValidMileMarkerIntervals, interval);
        valid != ValidMileMarkerIntervals.end())
        interval = *valid;
    const double milesPerMarker = metric ? Conversions::kilometersToMiles(interval) : interval;

    // On a wide band the inset in `pixelsPerMarker` would leave the count short of the course's end.
    const double pixelsPerMarker = std::max(distanceToX(milesPerMarker), PixelsPerMileMarker);
    const int count = Numbers::toInt(std::max(std::ceil(profileRect.width() / pixelsPerMarker) + 2,
                                              Numbers::roundHalfUp(length / milesPerMarker) + 1));
    for (int i = 0; i < count; ++i) {
        const double distance = i * milesPerMarker;
        // A marker less than half an interval from the end gives way to the label of the full
        // length.
        if (distance <= length - milesPerMarker / 2)
            labels.push_back({StringUtils::formatDistance(distance, false, false, interval < 1 ? 1 : 0),
                              distanceToX(distance)});
        else
            labels.push_back({StringUtils::formatDistance(length, false, false),
                              profileRect.right() - LastMileMarkerInset});
    }
    return labels;
}

} // namespace fq::profile
