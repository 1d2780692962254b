/*
 * Keeps a stage's content, athletes and statistics, and tells listeners of changes through typed
 * events. Plays, photos, videos and results sit in on-demand holders whose callbacks send a
 * Requested or Unloaded event; the matching loaded method fills the holder and sends Loaded. A new
 * finish time, results, the route and the timer of a live stage all lead to updateStats(). Events
 * carry shared_from_this(), so a shared pointer must own the stage before anything is sent.
 */
#include "model/Stagey.h"

#include "utilities/general/ArrayUtils.h"
#include "utilities/general/Conversions.h"
#include "utilities/general/DateUtils.h"

namespace fq {
namespace {

constexpr double StatsInterval = 60000;

} // namespace

template <class Content>
OnDemand<Content> Stagey::onDemand(std::shared_ptr<Content> content, void (Content::*empty)(), Type requested,
                                   Type unloaded)
{
    return {std::move(content), [this, requested] { send(requested); },
            [this, empty, unloaded](Content& held) {
                (held.*empty)();
                send(unloaded);
            }};
}

Stagey::Stagey(const TourPtr& tour)
    : tour(tour),
      _plays(onDemand(makeList<Play>(), &ObservableList<Play>::clear, PlaysRequested, PlaysUnloaded)),
      _photos(onDemand(makeList<Photo>(), &ObservableList<Photo>::clear, PhotosRequested, PhotosUnloaded)),
      _videos(onDemand(makeList<Video>(), &ObservableList<Video>::clear, VideosRequested, VideosUnloaded)),
      _results(
          onDemand(std::make_shared<Results>(this), &Results::clearData, ResultsRequested, ResultsUnloaded)),
      _routeLoaded(course.addEventListener(Course::RouteLoaded, [this] { updateStats(); }))
{}

void Stagey::setStartTime(double time)
{
    date = DateUtils::fromMillis(time);
    assign(this, _startTime, time, &Stagey::startTimeChanged);
}

void Stagey::setFinishTime(double time)
{
    if (time > _startTime && assign(this, _finishTime, time, &Stagey::finishTimeChanged))
        updateStats();
}

void Stagey::setDescription(const QString& text)
{
    _description = text;
    // Exactly two parts count: "Nice to Sospel to Monaco" splits into three and leaves both cities
    // as they were.
    if (const QStringList cities = text.split(" to "); cities.size() == 2) {
        startCity = cities[0];
        finishCity = cities[1];
    }
}

void Stagey::setIsLive(bool live)
{
    // Stopping first matters both ways: resume() starts no timer for a stage that is not live, and
    // for a live one the minute begins afresh.
    pause();
    _isLive = live;
    resume();
}

void Stagey::playsLoaded(const ObservableList<Play>::Items& items)
{
    ObservableList<Play>& plays = _plays.held();
    if (_isLive)
        plays.insertAll(0, {items.rbegin(), items.rend()});
    else
        plays.appendAll(items);

    // No screen shows commentary, so a server that never stops sending it must not fill the memory.
    std::vector<std::shared_ptr<Play>> newestFirst(plays.begin(), plays.end());
    // The bounds are applied from the newest down. A live list is already in that order; any other
    // has its newest last, so it is turned round here and back again before the reset.
    if (!_isLive)
        std::ranges::reverse(newestFirst);
    qsizetype kept = 0;
    for (qsizetype text = 0; kept < std::ssize(newestFirst) && kept < MaxPlays; ++kept) {
        text += newestFirst[kept]->title.size() + newestFirst[kept]->comment.size();
        // The play that crosses the limit goes too: with newest plays of 600,000 and 500,000
        // characters, the sum reaches 1,100,000 at the second, so one is kept.
        if (text > MaxPlayText)
            break;
    }
    if (kept < std::ssize(newestFirst)) {
        // Cleared before this round's ids go in, so the plays dropped just now are remembered even
        // once 10,000 ids are passed.
        if (_droppedPlays.size() > 20 * MaxPlays)
            _droppedPlays.clear();
        for (auto play = newestFirst.begin() + kept; play != newestFirst.end(); ++play)
            _droppedPlays.insert((*play)->play_id);
        newestFirst.resize(kept);
        if (!_isLive)
            std::ranges::reverse(newestFirst);
        plays.reset(std::move(newestFirst));
    }
    send(PlaysLoaded);
}

void Stagey::photosLoaded(const ObservableList<Photo>::Items& items)
{
    _photos.held().appendAll(items);
    send(PhotosLoaded);
}

void Stagey::videosLoaded(const ObservableList<Video>::Items& items)
{
    _videos.held().appendAll(items);
    send(VideosLoaded);
}

void Stagey::resultsLoaded(const Results& loaded)
{
    _results.held().useDataFrom(loaded);
    updateStats();
    send(ResultsLoaded);
}

void Stagey::addAthlete(const AthletePtr& athlete)
{
    if (ArrayUtils::addItem(*athletes, athlete))
        send(AthleteAdded, athlete);
}

// Taken by value, so that the athlete outlives its removal from the list and can still travel with
// the event.
void Stagey::removeAthlete(AthletePtr athlete)
{
    if (athletes->remove(athlete))
        send(AthleteRemoved, athlete);
}

void Stagey::removeAllAthletes()
{
    while (!athletes->isEmpty())
        removeAthlete(athletes->at(0));
}

void Stagey::athleteGpsLoaded(const ObservableList<Athlete>& /*updated*/)
{
    send(AthleteGpsLoaded);
}

void Stagey::updateStats()
{
    // Before the start the time is held at 0, and the speed is then 0 instead of a division by
    // zero. A distance of 90 in 7,200,000 ms, two hours, gives 45.
    timeEllapsed =
        _finishTime > _startTime ? _finishTime - _startTime : std::max(0.0, DateUtils::now() - _startTime);
    averageSpeed = timeEllapsed > 0 ? distanceCovered / Conversions::millisecondsToHours(timeEllapsed) : 0;
    const auto isAhead = [this](const CourseMarker& marker) {
        return marker.location()->distance > distanceCovered;
    };
    if (const MarkerPtr marker = course.markers->findIf(isAhead)) {
        nextMarker = marker;
        nextMarkerDistance = marker->location()->distance - distanceCovered;
    }
    emit statsChanged();
    send(StatsUpdated);
}

void Stagey::unloadData()
{
    if (_isLive)
        return;
    unloadPlays();
    unloadPhotos();
    unloadVideos();
    unloadResults();
    course.unloadData();
}

void Stagey::resume()
{
    if (_isLive && !_statsTimer.isRunning())
        _statsTimer.startRepeating(StatsInterval, [this] { updateStats(); });
}

void Stagey::dispose()
{
    tour.reset();
    _results.held().dispose();
    disposeAll(_plays.held());
    disposeAll(_photos.held());
    // Dropped before the course is disposed of, so that no route event can set off updateStats()
    // on a half-emptied stage.
    _routeLoaded = {};
    course.dispose();
    for (QString* text : {&name, &_description, &longDescription, &startCity, &finishCity})
        text->clear();
    nextMarker = nullptr;
    setIsLive(false);
    removeAllAthletes();
}

void Stagey::send(Type eventType, const AthletePtr& athlete)
{
    StageyEvent event(eventType, shared_from_this());
    event.athlete = athlete;
    dispatchEvent(event);
}

} // namespace fq
