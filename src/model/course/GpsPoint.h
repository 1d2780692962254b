#pragma once

#include <QStringView>

#include <memory>
#include <optional>
#include <vector>

namespace fq {

/// A place on the earth, in degrees and feet. The longitude comes first, as route files write it.
class GpsPoint {
public:
    static constexpr double INVALID = 666;
    static constexpr double EarthRadiusKilometers = 6378.1;
    static constexpr double EarthRadiusMiles = 3963.1676;
    static constexpr double EarthRadiusFeet = 20925524.9;
    static constexpr double DegreesPerRadian = 57.2958;

    explicit GpsPoint(double longitude = 0, double latitude = 0, double elevation = 0)
        : latitude(latitude), longitude(longitude), elevation(elevation)
    {}
    virtual ~GpsPoint() = default;

    static double distanceBetween(const GpsPoint& a, const GpsPoint& b) { return a.distanceTo(b); }
    /// Reads "longitude,latitude" with an optional ",metres". A part that is not a number gives NaN.
    static std::optional<GpsPoint> fromKML(QStringView text);

    virtual void reset();
    /// Takes the fields that both classes have, and keeps the others.
    virtual void copy(const GpsPoint& other);
    virtual std::shared_ptr<GpsPoint> clone() const;

    /// Whatever the elevations.
    bool sameAs(const GpsPoint& other) const
    {
        return latitude == other.latitude && longitude == other.longitude;
    }
    bool latitudeLonValid() const;
    /// Miles along the sphere, with the climb included when both elevations are above 0.
    double distanceTo(const GpsPoint& other) const;

    double latitude;
    double longitude;
    double elevation;
};

/// A place with its distance from the start of a course, in miles.
class CoursePoint : public GpsPoint {
public:
    explicit CoursePoint(double longitude = 0, double latitude = 0, double elevation = 0, double distance = 0)
        : GpsPoint(longitude, latitude, elevation), distance(distance)
    {}

    void reset() override;
    void copy(const GpsPoint& other) override;
    std::shared_ptr<GpsPoint> clone() const override;

    double distance;
};

/// Points are shared: a leg, the whole route and a marker can all hold the same one.
using PointPtr = std::shared_ptr<CoursePoint>;
using Route = std::vector<PointPtr>;
using RoutePtr = std::shared_ptr<const Route>;

} // namespace fq
