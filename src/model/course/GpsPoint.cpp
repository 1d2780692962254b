/*
 * Reads, copies and measures places on the earth. The virtual reset(), copy() and clone() let code
 * that holds a GpsPoint reference treat a CoursePoint's distance correctly.
 */
#include "model/course/GpsPoint.h"

#include "platform/Numbers.h"
#include "utilities/general/Conversions.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fq {

std::optional<GpsPoint> GpsPoint::fromKML(QStringView text)
{
    std::array<double, 3> parts{};
    std::size_t count = 0;
    // `count` is the index of the part being read, and the break skips its increment. "10,50,100"
    // ends with 2 and an elevation of about 328 feet; "10,50" ends with 1 and leaves the elevation
    // at 0. A fourth part gives none.
    for (auto begin = text.begin();; ++count) {
        if (count == parts.size())
            return std::nullopt;
        const auto end = std::find(begin, text.end(), u',');
        parts[count] = Numbers::fromText({begin, end});
        if (end == text.end())
            break;
        begin = end + 1;
    }
    if (count == 0)
        return std::nullopt;
    return GpsPoint(parts[0], parts[1], Conversions::metersToFeet(parts[2]));
}

void GpsPoint::reset()
{
    latitude = longitude = elevation = 0;
}

void GpsPoint::copy(const GpsPoint& other)
{
    latitude = other.latitude;
    longitude = other.longitude;
    elevation = other.elevation;
}

std::shared_ptr<GpsPoint> GpsPoint::clone() const
{
    return std::make_shared<GpsPoint>(*this);
}

bool GpsPoint::latitudeLonValid() const
{
    // Both coordinates at 0 count as unset, but a single 0 is valid, as on the equator.
    return (latitude != 0 || longitude != 0) && latitude != INVALID && longitude != INVALID;
}

double GpsPoint::distanceTo(const GpsPoint& other) const
{
    if (sameAs(other))
        return 0;
    const double lat1 = latitude / DegreesPerRadian;
    const double lat2 = other.latitude / DegreesPerRadian;
    const double across = other.longitude / DegreesPerRadian - longitude / DegreesPerRadian;
    const double cosine =
        std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(across);
    // Rounding can push the cosine of a tiny angle past 1.
    double feet = EarthRadiusFeet * std::acos(std::clamp(cosine, -1.0, 1.0));
    // An elevation of 0 or less leaves the climb out. Otherwise 400 feet along the ground and 300
    // of climb give 500.
    if (elevation > 0 && other.elevation > 0) {
        const double climb = other.elevation - elevation;
        feet = std::sqrt(feet * feet + climb * climb);
    }
    return Conversions::feetToMiles(feet);
}

void CoursePoint::reset()
{
    GpsPoint::reset();
    distance = 0;
}

void CoursePoint::copy(const GpsPoint& other)
{
    GpsPoint::copy(other);
    // A plain GpsPoint has no distance to give, so this point keeps its own.
    if (const auto* point = dynamic_cast<const CoursePoint*>(&other))
        distance = point->distance;
}

std::shared_ptr<GpsPoint> CoursePoint::clone() const
{
    return std::make_shared<CoursePoint>(*this);
}

} // namespace fq
