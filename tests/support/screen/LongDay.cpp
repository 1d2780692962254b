/*
 * Drives the app through simulated minutes while feed answers go wrong at random, and adds up in
 * public counters what it shows wrongly. The constructor opens the race and lists the feeds that
 * may be spoiled. Each tick then spoils, lets the clock run and checks positions; the exact
 * figures are compared only once the network has recovered. The load is sampled separately, from
 * one fixed state.
 */
#include "support/screen/LongDay.h"

#include "model/Sovrell.h"
#include "views/DataBox.h"
#include "views/Formatters.h"

#include <array>
#include <malloc.h>

namespace fq::test {
namespace {

constexpr int Tick = 5000;
constexpr int TicksPerMinute = 12;
constexpr std::array Tabs{"Profile", "Map", "Extras", "Athletes", "Data"};

} // namespace

LongDay::LongDay(demo::RaceOptions race) : AppWorld(race)
{
    openRace(Triathlon);
    _paths = {"/crossdomain.xml", "/races/1/xml/live/athletes.xml", "/races/1/xml/params/params.xml"};
    for (int i = 0; i < Followed; ++i) {
        entrant(i)->setFavorite(true);
        _paths << "/races/1/xml/live/" + entrant(i)->imei + ".xml";
    }
    settle();
}

void LongDay::endure(int minutes)
{
    for (int minute = 0; minute < minutes; ++minute) {
        // Minute 7 shows "Extras", as 7 % 5 is 2. Each call starts again at "Profile", so it takes
        // five minutes to visit every tab.
        tap(Tabs.at(minute % Tabs.size()));
        for (int tick = 0; tick < TicksPerMinute; ++tick) {
            spoilSomeAnswers();
            advance(Tick);
            checkPositions();
        }
        server.clearRequests();
    }
    server.restoreAll();
    _ticksSpoiled.clear();
    advance(2LL * Tick);
    checkFigures();
}

void LongDay::switchRaceAndBack()
{
    for (const QString& race : {RunRace, Triathlon}) {
        // Stalled feeds keep this tick's requests open while the race is switched. They are let go
        // only after the other race has been picked.
        server.stall(QString("/races/%1/xml/live/*").arg(app().tour()->tour_id));
        advance(Tick);
        tap("races");
        tap(race);
        server.restoreAll();
        for (const char* tab : Tabs)
            tap(tab);
    }
    server.clearRequests();
}

LongDay::Load LongDay::load()
{
    tap("Data");
    // Long enough for any advert to have come and gone.
    advance(60000);
    // The logged requests would count towards the heap measured below.
    server.clearRequests();

    const TourPtr race = app().tour();
    const Stagey& stage = *race->todaysStage();
    std::size_t listeners = 0;
    for (const EventDispatcher* source : std::initializer_list<const EventDispatcher*>{
             &Sovrell::instance(), &lifeCycle, race.get(), race->athletes.get(), &stage, &stage.course,
             stage.athletes.get(), stage.course.markers.get(), app().tabbedNavigator.get()})
        listeners += source->listenerCount();
    for (const AthletePtr& athlete : *race->athletes)
        listeners += athlete->listenerCount();

    const auto heap = mallinfo2();
    // Blocks that malloc maps separately are not part of `uordblks`, hence the sum.
    return {clock.runningTimers(), listeners, network.openRequests(),
            static_cast<double>(heap.uordblks + heap.hblkhd) / (1024 * 1024)};
}

void LongDay::spoilSomeAnswers()
{
    for (const QString& path : std::as_const(_paths)) {
        int& ticksLeft = _ticksSpoiled[path];
        // A count of 3 drops to 2 and then 1, which leaves the path spoiled, and reaches 0 on the
        // third tick, when the path is restored and may be spoiled anew. A count of 1 lasts a
        // single tick. The generator keeps its default seed, so each run draws the same numbers.
        if (ticksLeft > 0 && --ticksLeft > 0)
            continue;
        server.restore(path);
        if (_random() % 5 != 0)
            continue;
        ++answersSpoiled;
        ticksLeft = 1;
        switch (_random() % 4) {
        case 0:
            server.fail(path);
            break;
        case 1:
            server.cutOff(path);
            break;
        case 2: // Past the time limit.
            ticksLeft = 3;
            [[fallthrough]];
        default: // Comes a tick late.
            server.stall(path);
        }
    }
}

void LongDay::checkPositions()
{
    for (const AthletePtr& athlete : *app().tour()->todaysStage()->athletes) {
        const double distance = athlete->location()->distance;
        // A new entry starts at 0, so an athlete's first distance does not count as a move back.
        movesBackwards += distance < std::exchange(_distances[athlete->imei], distance) ? 1 : 0;
    }
}

void LongDay::checkFigures()
{
    const auto& followed = *app().tour()->todaysStage()->athletes;
    // An athlete missing from the list counts as one wrong figure.
    wrongFigures += Followed - followed.size();
    for (const AthletePtr& athlete : followed) {
        // The last tick fetched the fix that is shown, and it lies less than a tick back.
        const double fixTime = std::max(athlete->gpsState()->timeUTC(), clock.now() - Tick);
        const demo::Progress truth =
            server.site().progress(demo::RaceSite::Triathlon, athlete->imei, fixTime);
        const bool right = Athlete::stateToStateString(athlete->state) == truth.state
                           && std::abs(athlete->location()->distance - truth.distance) < 0.001
                           && std::abs(athlete->totalTime() - truth.totalTime) <= Tick;
        wrongFigures += right ? 0 : 1;
    }

    tap("Data");
    const QString total = Formatters::formatTimeEx(followed.at(0)->totalTime(), ":", ":", "");
    wrongFigures += qobject_cast<DataBox*>(find("totalTime"))->value() == total ? 0 : 1;
}

} // namespace fq::test
