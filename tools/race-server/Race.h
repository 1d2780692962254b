#pragma once

#include "race-server/People.h"
#include "race-server/Stage.h"

#include <QString>

#include <vector>

namespace fq::demo {

/// The size of each race.
struct RaceOptions {
    int athletes = 300;
    int routePoints = 2000; ///< of each stage
    /// Metres from side to side that each route point strays, as in a raw recording; 0 for a drawn route.
    int routeJitter = 0;
    /// Seconds between a tracker's fixes, so that a device's document stays the same between them; 0 for a
    /// fresh fix at every request.
    int fixSeconds = 0;
};

/// An athlete with a tracker, whose whole day is settled beforehand.
struct Entrant {
    QString name; ///< "LASTNAME First"
    QString imei;
    QString category;
    /// When each leg begins, then the finish; ms since 1970.
    std::vector<double> splits;

    double startTime() const { return splits.front(); }
    double finishTime() const { return splits.back(); }
};

/// What a tracker reports at one moment. Times are ms, and 0 for what has not happened yet.
struct Progress {
    QString state;       ///< "start", "swim", "bike", "run" or "finish"
    double distance = 0; ///< miles
    double latitude = 0;
    double longitude = 0;
    double speed = 0; ///< mph
    double totalTime = 0;
    double swimTime = 0;
    double bikeTime = 0;
    double runTime = 0;
    double startTimeUTC = 0;
    double bikeStartTimeUTC = 0;
    double runStartTimeUTC = 0;
    double finishTimeUTC = 0;
};

/// One invented race, whose first stage is under way at `startedAt`. At that moment entrant 0 has ten minutes
/// to wait, 1 to 3 are out on the course (in a triathlon, one on each leg) and 4 has finished.
class Race {
public:
    enum Id { Triathlon = 1, Run = 2, StageRace = 3 };

    Race(Id raceId, RaceOptions options, double startedAt);

    const Stage& today() const { return stages.front(); }
    const Entrant* findEntrant(const QString& imei) const;
    Progress progress(const Entrant& entrant, double now) const;

    Id id;
    QString name;
    QString type;
    QString edition; ///< differs whenever the race's fixed documents do
    int timezone;    ///< minutes east of UTC
    std::vector<Stage> stages;
    std::vector<Team> teams;
    std::vector<Entrant> entrants;

private:
    void layOut(int points, int jitter);
    Entrant enter(int index, double startedAt) const;
};

} // namespace fq::demo
