/*
 * Keeps the race's present state: which stage is today's, which athletes are followed and where
 * the clock stands. Athletes, standings and tweets come in through the loaded methods, which
 * update what is held and then dispatch an event. An athlete's favourite flag, on arrival or on
 * change, decides whether today's stage tracks it, within MaxTracked. A repeating clock steps the
 * athletes' times and announces each tick. Listeners may alter or unload the race, so the
 * favourite and clock loops work on copies or by index.
 */
#include "model/Tour.h"

#include "model/Sorts.h"
#include "platform/Clock.h"
#include "platform/Numbers.h"
#include "platform/Property.h"
#include "utilities/general/DateUtils.h"
#include "utilities/general/ListUtils.h"

namespace fq {
namespace {

constexpr double StageDay = 24 * 60 * 60 * 1000;

/// A stage's clock runs through its own calendar day and the 24 hours from its start, so that a race that
/// goes on past midnight keeps it.
bool isRunning(const Stagey& stage, double now)
{
    const double start = stage.startTime();
    return DateUtils::isToday(stage.date, stage.timezone) || (start <= now && now < start + StageDay);
}

} // namespace

Tour::Tour()
    : _standings(
        std::make_shared<Results>(),
        [this] { dispatchEvent(ResultsEvent(StandingsRequested, _standings.held())); },
        [this](Results& held) {
            held.clearData();
            dispatchEvent(ResultsEvent(StandingsUnloaded, held));
        }),
      _tweets(
          makeList<Tweet>(), [this] { dispatchEvent(TweetsRequested); },
          [this](ObservableList<Tweet>& held) {
              held.clear();
              dispatchEvent(TweetsUnloaded);
          })
{}

void Tour::tourLoaded()
{
    sortTeams();
    _clock.startRepeating(Athlete::TimeStep, [this] { tick(); });
}

void Tour::updateTodaysStage()
{
    // The stages must be in date order: the first tells whether the race has begun, the last
    // whether it is over. With none, there is no date to compare.
    if (stages->isEmpty())
        return;
    const QDateTime now = DateUtils::fromMillis(DateUtils::now());
    const StagePtr stage = getStageByDate(now);
    assign(this, hasStarted, !DateUtils::isBeforeDay(now, stages->at(0)->date, timezone),
           &Tour::statusChanged);
    assign(this, isOver, DateUtils::isAfterDay(now, stages->items().back()->date, timezone),
           &Tour::statusChanged);
    assign(this, isLive, stage != nullptr, &Tour::statusChanged);
    setTodaysStage(stage);
}

void Tour::setTodaysStage(const StagePtr& stage)
{
    // updateTodaysStage() may pass the same stage again and again; without this test its route and
    // plays would be released and acquired anew each time.
    if (stage == _todaysStage)
        return;
    if (_todaysStage) {
        _todaysStage->setIsLive(false);
        _todaysStage->course.releaseRoute();
        _todaysStage->releasePlays();
    }
    _todaysStage = stage;
    if (stage) {
        stage->setIsLive(true);
        if (shouldPreloadData)
            stage->preloadData();
        stage->course.acquireRoute();
        stage->acquirePlays();
        dispatchEvent(StageyEvent(TodaysStageChanged, stage));
    }
    // Emitted for null too, whereas TodaysStageChanged goes out only with a stage to carry.
    emit todaysStageChanged();
}

StagePtr Tour::getStageByDate(const QDateTime& /*day*/) const
{
    return getStageByIndex(0);
}

StagePtr Tour::getStageByIndex(double index) const
{
    // Tested as a double before the conversion, so a negative, too large or NaN index gives null.
    return index >= 0 && index < stages->size() ? stages->at(Numbers::toInt(index)) : nullptr;
}

StagePtr Tour::getStageByID(double id) const
{
    return stages->findIf([&](const Stagey& stage) { return static_cast<double>(stage.stage_id) == id; });
}

StagePtr Tour::getStageByNumber(const QString& number) const
{
    return stages->findIf([&](const Stagey& stage) { return stage.number == number; });
}

TeamPtr Tour::getTeamByCode(const QString& code) const
{
    return teams->findIf([&](const Team& team) { return team.code == code; });
}

AthletePtr Tour::getAthleteByName(const QString& rawName) const
{
    return athletes->findIf([&](const Athlete& athlete) { return athlete.name() == rawName; });
}

void Tour::setAthletesFailing(bool failing)
{
    assign(this, _athletesFailing, failing, &Tour::athletesFailingChanged);
}

void Tour::athletesLoaded(const std::vector<AthletePtr>& newcomers)
{
    for (const AthletePtr& athlete : newcomers) {
        // The subscription lives beside its athlete, and the order here is the feed's, which
        // decides who is tracked first. Newcomers must be new to the race: one given twice would
        // be followed twice.
        _followable.emplace_back(
            athlete, athlete->addEventListener(Athlete::FavoriteChanged, [this](const AthleteEvent& event) {
                favoriteChanged(*event.athlete);
            }));
        trackIfFavorite(athlete);
    }
    // Sorted apart and put in at once, so that screens see a single change.
    ObservableList<Athlete> merged(athletes->items());
    merged.appendAll(newcomers);
    ListUtils::sortByField(merged, "fullName");
    athletes->reset(merged.items());
    dispatchEvent(AthletesLoaded);
}

void Tour::standingsLoaded(const Results& results)
{
    Results& held = _standings.held();
    held.useDataFrom(results);
    sortAthletes();
    // An empty table leaves the leader known so far in place.
    if (!held.gcLeaders.empty())
        assign(this, gcLeader, held.gcLeaders.front()->athlete, &Tour::gcLeaderChanged);
    if (!held.teamLeaders.empty())
        assign(this, teamLeader, held.teamLeaders.front()->team, &Tour::teamLeaderChanged);
    dispatchEvent(ResultsEvent(StandingsLoaded, held));
}

void Tour::tweetsLoaded(const ObservableList<Tweet>::Items& items)
{
    _tweets.held().insertAll(0, {items.rbegin(), items.rend()});
    dispatchEvent(TweetsLoaded);
}

void Tour::sortAthletes()
{
    ListUtils::sort(*athletes, Sorts::athleteByPosition);
}

void Tour::sortTeams()
{
    ListUtils::sortByField(*athletes, "fullName");
    ListUtils::sortByField(*teams, "name");
    for (const TeamPtr& team : *teams)
        ListUtils::sortByField(*team->athletes, "bib");
}

void Tour::unloadData()
{
    unloadStandings();
    for (const StagePtr& stage : *stages)
        stage->unloadData();
}

void Tour::pause()
{
    // Only the stage's statistics timer stops; the race clock ticks on.
    if (_todaysStage)
        _todaysStage->pause();
}

void Tour::resume()
{
    if (_todaysStage)
        _todaysStage->resume();
}

void Tour::dispose()
{
    // Comes first, while the stage is still whole, so that it can give back its route and plays.
    // With no stage of today's and the subscriptions gone, nothing that follows can start tracking
    // an athlete again.
    setTodaysStage(nullptr);
    _followable.clear();
    disposeAll(*stages);
    disposeAll(*teams);
    disposeAll(*athletes);
    _standings.held().dispose();
    assign(this, gcLeader, nullptr, &Tour::gcLeaderChanged);
    assign(this, teamLeader, nullptr, &Tour::teamLeaderChanged);
    name.clear();
    _clock.stop();
}

void Tour::favoriteChanged(const Athlete& athlete)
{
    // The flag is stored by name, so it has just changed for any namesake too.
    std::vector<AthletePtr> namesakes;
    // Gathered first, because tracking sends events whose listeners may add to _followable and
    // upset this loop.
    for (const auto& [other, subscription] : _followable) {
        if (other->name() == athlete.name())
            namesakes.push_back(other);
    }
    for (const AthletePtr& namesake : namesakes)
        trackIfFavorite(namesake);
}

void Tour::trackIfFavorite(const AthletePtr& athlete)
{
    if (!_todaysStage)
        return;
    if (athlete->favorite()) {
        if (_todaysStage->athletes->size() < MaxTracked)
            _todaysStage->addAthlete(athlete);
    } else if (_todaysStage->hasAthlete(athlete)) {
        // With 50 tracked, a 51st favourite waits; when one of the 50 is dropped, the first one
        // waiting in the feed's order takes its place.
        _todaysStage->removeAthlete(athlete);
        trackTheNextFavorites();
    }
}

void Tour::trackTheNextFavorites()
{
    // By index: a listener of the stage may hand the race more athletes.
    for (std::size_t i = 0; i < _followable.size() && _todaysStage; ++i) {
        if (_todaysStage->athletes->size() >= MaxTracked)
            return;
        // A copy, not a reference: addAthlete() may lead a listener to make _followable grow and
        // move its entries.
        const AthletePtr athlete = _followable[i].first;
        if (athlete->favorite() && !_todaysStage->hasAthlete(athlete))
            _todaysStage->addAthlete(athlete);
    }
}

void Tour::tick()
{
    if (!_todaysStage)
        return;
    const QPointer<Tour> self(this);
    const double now = DateUtils::now();
    const auto uptime = static_cast<double>(Clock::instance().uptime());
    // Settled before the loop, since a listener called there may leave no stage of today's.
    const bool running = isRunning(*_todaysStage, now);
    // A copy of the list keeps the athletes alive and the loop valid whatever a listener does. The
    // body uses no member of the race, which may be gone after a dispatch.
    for (const AthletePtr& athlete : std::vector(athletes->items())) {
        if (running)
            athlete->runTimes(uptime, now);
        athlete->stepTimes();
        athlete->dispatchEvent(AthleteEvent(athlete, Athlete::TimeUpdated));
    }
    // A listener may have unloaded the race.
    if (self)
        dispatchEvent(AthletesTimeUpdated);
}

} // namespace fq
