#pragma once

#include "platform/Event.h"

#include <memory>

namespace fq {

class Athlete;
class Results;
class Stagey;
class Team;
class Tour;

using AthletePtr = std::shared_ptr<Athlete>;
using StagePtr = std::shared_ptr<Stagey>;
using TeamPtr = std::shared_ptr<Team>;
using TourPtr = std::shared_ptr<Tour>;

/// Names a stage: the one whose content, statistics or tracked athletes changed, or today's new stage.
class StageyEvent : public Event {
public:
    StageyEvent(EventType<StageyEvent> type, StagePtr stage, bool bubbles = false, bool cancelable = false)
        : Event(type.name, bubbles, cancelable), stage(std::move(stage))
    {}

    const StagePtr stage;
    AthletePtr athlete; ///< Only when one was added to the stage or removed from it.
};

/// Names an athlete that changed, or that was tapped or asked about on screen.
class AthleteEvent : public Event {
public:
    AthleteEvent(AthletePtr athlete, EventType<AthleteEvent> type, bool bubbles = false,
                 bool cancelable = false)
        : Event(type.name, bubbles, cancelable), athlete(std::move(athlete))
    {}

    const AthletePtr athlete;
};

/// Carries the race's standings.
class ResultsEvent : public Event {
public:
    ResultsEvent(EventType<ResultsEvent> type, Results& results, bool bubbles = false,
                 bool cancelable = false)
        : Event(type.name, bubbles, cancelable), results(results)
    {}

    Results& results;
};

} // namespace fq
