#pragma once

#include "model/Competitor.h"
#include "model/FixHistory.h"
#include "model/ModelEvents.h"
#include "model/course/GpsState.h"
#include "model/course/ILocationObject.h"

namespace fq {

/// One participant. The live feed and the race clock update it in place.
///
/// Times are milliseconds (moments since 1970 UTC, with 0 for "not yet"), distances miles, speeds mph.
class Athlete : public Competitor, public ILocationObject, public std::enable_shared_from_this<Athlete> {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString fullName READ fullName CONSTANT)
    Q_PROPERTY(QString bib MEMBER bib CONSTANT)
    Q_PROPERTY(std::shared_ptr<fq::GpsState> gpsState READ gpsState WRITE setGpsState NOTIFY locationChanged)
    Q_PROPERTY(fq::PointPtr location READ location WRITE setLocation NOTIFY locationChanged)
    Q_PROPERTY(bool favorite READ favorite NOTIFY favoriteChanged)

public:
    enum State { State_START, State_SWIM, State_BIKE, State_RUN, State_FINISH };
    static inline const QString StateString_START = QStringLiteral("start");
    static inline const QString StateString_SWIM = QStringLiteral("swim");
    static inline const QString StateString_BIKE = QStringLiteral("bike");
    static inline const QString StateString_RUN = QStringLiteral("run");
    static inline const QString StateString_FINISH = QStringLiteral("finish");

    static constexpr int Position_START = 0;
    static constexpr int Position_DNF = 666;
    /// Sorting reads a bib at every comparison, so the feeds take no longer ones.
    static constexpr int MaxBibLength = 32;
    /// Times are kept as whole multiples of this, so that they change in step with the race clock.
    static constexpr double TimeStep = 5000;

    /// Sent by the map, never by the athlete.
    static constexpr EventType<AthleteEvent> Clicked{"athleteClicked"};
    static constexpr EventType<AthleteEvent> Updated{"athleteUpdated"};
    static constexpr EventType<AthleteEvent> TimeUpdated{"athleteTimeUpdated"};
    static constexpr EventType<AthleteEvent> FavoriteChanged{"favoriteChanged"};

    static QString stateToStateString(int state);
    static int stateStringToState(const QString& text);
    /// Cut down to a multiple of `TimeStep`.
    static double stepped(double time);

    void dispose();

    /// As fed, with the last name first and in capitals: "VAN DER BERG Jan".
    const QString& name() const { return _name; }
    void setName(const QString& rawName);
    const QString& firstName() const { return _firstName; }
    const QString& lastName() const { return _lastName; }
    /// Always has the space between its two parts, also when one is empty.
    const QString& fullName() const { return _fullName; }

    const QString& nationalityCode() const { return _nationalityCode; }
    /// Also fills `nationality` when that is still empty.
    void setNationalityCode(const QString& code);

    const std::shared_ptr<GpsState>& gpsState() const { return _gpsState; }
    void setGpsState(const std::shared_ptr<GpsState>& gps);
    PointPtr location() const override { return _gpsState; }
    /// Anything but a `GpsState` is ignored.
    void setLocation(const PointPtr& location) override;

    /// Stored on the device under the raw name, for all races.
    bool favorite() const;
    /// False when the flag could not be stored on the device. It then holds until the app closes.
    bool setFavorite(bool favorite);
    /// Whether an athlete of that raw name is a favourite, before there is one.
    static bool isFavorite(const QString& rawName);

    QString prettyState() const;
    /// Applies `stepped` to the total time and the three leg times.
    void stepTimes();
    /// Runs the total time and the time of the leg under way on to the tracker's clock at that uptime, from
    /// the moments its fixes have set for them, or else from their starts. Times of other states stand.
    void runTimes(double uptime, double now);
    /// When the last fix was made, by this device's wall clock as it reads now; 0 before any.
    double lastFixTime() const;
    /// How long the athlete took to reach the distance of its location: the total time at the fix that
    /// brought it there, not the time that has run on since.
    double timeToDistance() const;

    QString bib; ///< The race indexes its athletes by this, so it must not change once they have joined.
    QString teamCode;
    std::weak_ptr<Team> team;
    QString nationality;
    QString category;
    QString imei;
    int state = State_START;

    double startTimeUTC = 0, bikeStartTimeUTC = 0, runStartTimeUTC = 0, finishTimeUTC = 0;
    double swimTime = 0, swimDistance = 0, swimDistanceToGo = 0, swimSpeed = 0;
    double bikeTime = 0, bikeDistance = 0, bikeDistanceToGo = 0, bikeSpeed = 0;
    double runTime = 0, runDistance = 0, runDistanceToGo = 0, runSpeed = 0;
    double currentTime = 0, currentDistance = 0, currentDistanceToGo = 0, currentAverageSpeed = 0;
    /// The time of the fix that brought the athlete to the distance of its location; 0 before any.
    double distanceTimeUTC = 0;
    /// What its tracker has shown of itself, by which the next fix is judged and the race clock runs.
    FixHistory fixes;

signals:
    void locationChanged();
    void favoriteChanged();

private:
    QString _name;
    QString _firstName;
    QString _lastName;
    QString _fullName;
    QString _nationalityCode;
    std::shared_ptr<GpsState> _gpsState = std::make_shared<GpsState>();
};

} // namespace fq
