#pragma once

#include "model/Athlete.h"
#include "model/Content.h"
#include "model/OnDemand.h"
#include "model/Results.h"
#include "model/course/Course.h"
#include "platform/Timer.h"

#include <QSet>

namespace fq {

/// One day of a stage race, or the whole of a one-day race: its course, the athletes tracked on it, its
/// content and a few live statistics. Always owned through a `StagePtr`.
class Stagey : public QObject, public EventDispatcher, public std::enable_shared_from_this<Stagey> {
    Q_OBJECT
    Q_PROPERTY(double startTime READ startTime WRITE setStartTime NOTIFY startTimeChanged)
    Q_PROPERTY(double finishTime READ finishTime WRITE setFinishTime NOTIFY finishTimeChanged)
    Q_PROPERTY(double distanceCovered MEMBER distanceCovered NOTIFY statsChanged)
    Q_PROPERTY(double distanceToGo MEMBER distanceToGo NOTIFY statsChanged)
    Q_PROPERTY(double timeEllapsed MEMBER timeEllapsed NOTIFY statsChanged)
    Q_PROPERTY(double averageSpeed MEMBER averageSpeed NOTIFY statsChanged)
    Q_PROPERTY(fq::MarkerPtr nextMarker MEMBER nextMarker NOTIFY statsChanged)
    Q_PROPERTY(double nextMarkerDistance MEMBER nextMarkerDistance NOTIFY statsChanged)

public:
    static inline const QString Type_Stage = QStringLiteral("stage");
    static inline const QString Type_TimeTrial = QStringLiteral("time-trial");
    static inline const QString Type_TeamTimeTrial = QStringLiteral("team-time-trial");
    static inline const QString Type_Fondo = QStringLiteral("fondo");
    static inline const QString Type_Triathlon = QStringLiteral("triathlon");
    static inline const QString Type_Bike = QStringLiteral("bike");
    static inline const QString Type_Swim = QStringLiteral("swim");
    static inline const QString Type_Run = QStringLiteral("run");

    using Type = EventType<StageyEvent>;
    static constexpr Type PlaysRequested{"Stage_PlaysRequested"};
    static constexpr Type PlaysLoaded{"Stage_PlaysLoaaded"};
    static constexpr Type PlaysUnloaded{"Stage_PlaysUnloaded"};
    static constexpr Type PhotosRequested{"Stage_PhotosRequested"};
    static constexpr Type PhotosLoaded{"Stage_PhotosLoaaded"};
    static constexpr Type PhotosUnloaded{"Stage_PhotosUnloaded"};
    static constexpr Type VideosRequested{"Stage_VideosRequested"};
    static constexpr Type VideosLoaded{"Stage_VideosLoaaded"};
    static constexpr Type VideosUnloaded{"Stage_VideosUnloaded"};
    static constexpr Type ResultsRequested{"Stage_ResultsRequested"};
    static constexpr Type ResultsLoaded{"Stage_ResultsLoaded"};
    static constexpr Type ResultsUnloaded{"Stage_ResultsUnloaded"};
    static constexpr Type StatsUpdated{"Stage_StatsUpdated"};
    static constexpr Type AthleteAdded{"Stage_AthleteAdded"};
    static constexpr Type AthleteRemoved{"Stage_AthleteRemoved"};
    static constexpr Type AthleteGpsLoaded{"Stage_AthleteGpsLoaded"};

    explicit Stagey(const TourPtr& tour);

    double startTime() const { return _startTime; }
    /// Also sets `date`.
    void setStartTime(double time);
    double finishTime() const { return _finishTime; }
    /// Ignores a time that is not after the start.
    void setFinishTime(double time);
    const QString& description() const { return _description; }
    /// "Nice to Monaco" also sets `startCity` and `finishCity`.
    void setDescription(const QString& text);
    /// Whether this is today's stage, whose statistics are refreshed every minute.
    bool isLive() const { return _isLive; }
    void setIsLive(bool live);

    ListPtr<Play> plays() { return _plays.read(); }
    ListPtr<Play> acquirePlays() { return _plays.acquire(); }
    void releasePlays() { _plays.release(); }
    void unloadPlays() { _plays.unload(); }
    /// Newest on top while the stage is live. Past `MaxPlays`, or `MaxPlayText` characters of title and
    /// comment together, the oldest go, and are not taken in again.
    void playsLoaded(const ObservableList<Play>::Items& items);
    /// Whether a play of that id was let go to keep within the bounds.
    bool droppedPlay(qint64 id) const { return _droppedPlays.contains(id); }
    static constexpr qsizetype MaxPlays = 500;
    static constexpr qsizetype MaxPlayText = 1'000'000;

    ListPtr<Photo> photos() { return _photos.read(); }
    ListPtr<Photo> acquirePhotos() { return _photos.acquire(); }
    void releasePhotos() { _photos.release(); }
    void unloadPhotos() { _photos.unload(); }
    void photosLoaded(const ObservableList<Photo>::Items& items);

    ListPtr<Video> videos() { return _videos.read(); }
    ListPtr<Video> acquireVideos() { return _videos.acquire(); }
    void releaseVideos() { _videos.release(); }
    void unloadVideos() { _videos.unload(); }
    void videosLoaded(const ObservableList<Video>::Items& items);

    Results& results() { return *_results.read(); }
    void unloadResults() { _results.unload(); }
    void resultsLoaded(const Results& loaded);
    bool hasResults() const { return !_results.held().gcLeaders.empty(); }

    void addAthlete(const AthletePtr& athlete);
    void removeAthlete(AthletePtr athlete);
    void removeAllAthletes();
    bool hasAthlete(const AthletePtr& athlete) const { return athletes->contains(athlete); }
    void athleteGpsLoaded(const ObservableList<Athlete>& updated);

    void updateStats();
    void preloadData() { course.route(); }
    /// Does nothing while the stage is live.
    void unloadData();
    void courseLoaded() {}
    void pause() { _statsTimer.stop(); }
    void resume();
    void dispose();

    std::weak_ptr<Tour> tour;
    int index = 0;
    qint64 stage_id = 0;
    qint64 tour_id = 0;
    QString number;
    QString name;
    QString longDescription;
    QString startCity;
    QString finishCity;
    QString type;
    QDateTime date;
    double timezone = 0; ///< Minutes east of UTC.
    /// Its start was moved to the present for a rehearsal, so it tells nothing of when its athletes set off.
    bool startForced = false;
    double videoStartTime = 0;
    double videoStopTime = 0;
    QString sponsorName;
    Course course{this};
    /// The athletes tracked live: the user's favourites, while this is today's stage.
    const ListPtr<Athlete> athletes = makeList<Athlete>();
    /// The number of the next numbered piece of commentary to ask for; 0 until the main document is read.
    int nextPlayIndex = 0;

    double distanceCovered = 0;
    double distanceToGo = 0;
    double timeEllapsed = 0;
    double averageSpeed = 0;
    MarkerPtr nextMarker;
    double nextMarkerDistance = 0;

signals:
    void startTimeChanged();
    void finishTimeChanged();
    void statsChanged();

private:
    template <class Content>
    OnDemand<Content> onDemand(std::shared_ptr<Content> content, void (Content::*empty)(), Type requested,
                               Type unloaded);
    void send(Type eventType, const AthletePtr& athlete = nullptr);

    double _startTime = 0;
    double _finishTime = 0;
    QString _description;
    bool _isLive = false;
    OnDemand<ObservableList<Play>> _plays;
    QSet<qint64> _droppedPlays; ///< Bounded too: past its size it starts afresh.
    OnDemand<ObservableList<Photo>> _photos;
    OnDemand<ObservableList<Video>> _videos;
    OnDemand<Results> _results;
    Timer _statsTimer;
    Subscription _routeLoaded;
};

} // namespace fq
