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

class StageyEvent : public Event {
public:
    StageyEvent(EventType<StageyEvent> type, StagePtr stage, bool bubbles = false, bool cancelable = false)
        : Event(type.name, bubbles, cancelable), stage(std::move(stage))
    {}

    const StagePtr stage;
    AthletePtr athlete; ///< Only when one was added to the stage or removed from it.
};

class AthleteEvent : public Event {
public:
    AthleteEvent(AthletePtr athlete, EventType<AthleteEvent> type, bool bubbles = false,
                 bool cancelable = false)
        : Event(type.name, bubbles, cancelable), athlete(std::move(athlete))
    {}

    const AthletePtr athlete;
};

class ResultsEvent : public Event {
public:
    ResultsEvent(EventType<ResultsEvent> type, Results& results, bool bubbles = false,
                 bool cancelable = false)
        : Event(type.name, bubbles, cancelable), results(results)
    {}

    Results& results;
};

} // namespace fq
