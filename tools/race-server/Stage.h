#pragma once

#include "race-server/Course.h"

#include <QString>

#include <vector>

namespace fq::demo {

/// A named place on a course. Only climbs have a category.
struct Marker {
    QString name;
    QString category;
    Place place;
};

/// One day's racing.
struct Stage {
    int id;
    int number;
    QString name;
    QString type;
    QString description;
    QString sponsor;
    Course course;
    double startTime = 0;
    std::vector<Marker> sprints{};
    std::vector<Marker> climbs{};
    std::vector<Marker> feedZones{};

    /// Puts sprints at fixed shares of the way, and a climb on each of the biggest hills.
    void addPrimes();
    void addFeedZone(const QString& zoneName, double shareOfCourse);
};

} // namespace fq::demo
