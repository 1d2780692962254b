#pragma once

#include "model/BibIndex.h"
#include "model/Stagey.h"
#include "model/Team.h"

namespace fq {

/// One race. Loaded, it has its stages, teams and athletes, tracks the favourites on today's stage and runs
/// the race clock; as an entry of the races list it has only its id, name, start and type.
class Tour : public QObject, public EventDispatcher {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(double startTime MEMBER startTime CONSTANT)
    Q_PROPERTY(bool isLive MEMBER isLive NOTIFY statusChanged)
    Q_PROPERTY(bool hasStarted MEMBER hasStarted NOTIFY statusChanged)
    Q_PROPERTY(bool isOver MEMBER isOver NOTIFY statusChanged)
    Q_PROPERTY(fq::AthletePtr gcLeader MEMBER gcLeader NOTIFY gcLeaderChanged)
    Q_PROPERTY(fq::TeamPtr teamLeader MEMBER teamLeader NOTIFY teamLeaderChanged)
    Q_PROPERTY(fq::StagePtr todaysStage READ todaysStage WRITE setTodaysStage NOTIFY todaysStageChanged)
    Q_PROPERTY(bool athletesFailing READ athletesFailing NOTIFY athletesFailingChanged)

public:
    /// The athletes tracked at once, the first in the athletes feed's order: more than anyone picks by hand.
    /// One favourite's name given to a thousand riders would otherwise have all of them fetched every tick.
    static constexpr qsizetype MaxTracked = 50;

    static inline const QString Type_StageRace = QStringLiteral("stagerace");
    static inline const QString Type_Fondo = QStringLiteral("fondo");
    static inline const QString Type_Triathlon = QStringLiteral("triathlon");
    static inline const QString Type_Bike = QStringLiteral("bike");
    static inline const QString Type_Swim = QStringLiteral("swim");
    static inline const QString Type_Run = QStringLiteral("run");

    static constexpr EventType<StageyEvent> TodaysStageChanged{"TodaysStageChanged"};
    static constexpr EventType<ResultsEvent> StandingsRequested{"StandingsRequested"};
    static constexpr EventType<ResultsEvent> StandingsLoaded{"StandingsLoaded"};
    static constexpr EventType<ResultsEvent> StandingsUnloaded{"StandingsUnloaded"};
    static constexpr EventType<> TweetsRequested{"TweetsRequested"};
    static constexpr EventType<> TweetsLoaded{"TweetsLoaded"};
    static constexpr EventType<> TweetsUnloaded{"TweetsUnloaded"};
    static constexpr EventType<> AthletesLoaded{"AthletesLoaded"};
    static constexpr EventType<> AthletesTimeUpdated{"AthletesTimeUpdated"};

    Tour();

    /// The definition has been read: sorts, and starts the race clock.
    void tourLoaded();
    void updateTodaysStage();
    StagePtr todaysStage() const { return _todaysStage; }
    void setTodaysStage(const StagePtr& stage);

    /// The first stage, whatever the date.
    StagePtr getStageByDate(const QDateTime& day) const;
    StagePtr getStageByIndex(double index) const;
    StagePtr getStageByID(double id) const;
    StagePtr getStageByNumber(const QString& number) const;
    TeamPtr getTeamByCode(const QString& code) const;
    AthletePtr getAthleteByName(const QString& rawName) const;
    /// Bibs are compared as numbers, so "007" finds "7".
    AthletePtr getAthleteByBib(QStringView bib) const { return _bibs.find(bib); }

    /// Takes in athletes of the live feed, and from then on tracks those who are favourites.
    void athletesLoaded(const std::vector<AthletePtr>& newcomers);
    /// Whether the last read of the athletes feed failed. The feed goes on trying.
    bool athletesFailing() const { return _athletesFailing; }
    void setAthletesFailing(bool failing);

    Results& standings() { return *_standings.read(); }
    void standingsLoaded(const Results& results);
    void unloadStandings() { _standings.unload(); }

    ListPtr<Tweet> tweets() { return _tweets.read(); }
    ListPtr<Tweet> acquireTweets() { return _tweets.acquire(); }
    void releaseTweets() { _tweets.release(); }
    /// The last one given ends on top.
    void tweetsLoaded(const ObservableList<Tweet>::Items& items);
    void unloadTweets() { _tweets.unload(); }

    void sortAthletes();
    void sortTeams();
    void preloadData() {}
    void unloadData();
    void pause();
    void resume();
    void dispose();

    qint64 tour_id = 0;
    QString name;
    double startTime = 0;
    QDateTime date;
    double timezone = 0; ///< Minutes east of UTC.
    QString type = Type_StageRace;
    bool isLive = false;
    bool hasStarted = false;
    bool isOver = false;
    AthletePtr gcLeader;
    TeamPtr teamLeader;
    QString leaderJerseyTitle;
    QString sprintJerseyTitle;
    QString komJerseyTitle;
    QString youngJerseyTitle;
    QString aggressiveJerseyTitle;
    QString bestJerseyTitle;
    QString courageousJerseyTitle;
    bool shouldPreloadData = true;
    const ListPtr<Stagey> stages = makeList<Stagey>();
    const ListPtr<Team> teams = makeList<Team>();
    const ListPtr<Athlete> athletes = makeList<Athlete>();

signals:
    void statusChanged();
    void gcLeaderChanged();
    void teamLeaderChanged();
    void todaysStageChanged();
    void athletesFailingChanged();

private:
    void favoriteChanged(const Athlete& athlete);
    void trackIfFavorite(const AthletePtr& athlete);
    /// Fills the places left among those tracked with favourites, in the athletes feed's order.
    void trackTheNextFavorites();
    void tick();

    StagePtr _todaysStage;
    bool _athletesFailing = false;
    OnDemand<Results> _standings;
    OnDemand<ObservableList<Tweet>> _tweets;
    mutable BibIndex _bibs{athletes};
    std::vector<std::pair<AthletePtr, Subscription>> _followable;
    Timer _clock;
};

} // namespace fq
