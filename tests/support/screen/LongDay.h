#pragma once

#include "support/screen/AppWorld.h"

#include <random>

namespace fq::test {

/// The whole app follows 50 athletes over a network on which one answer in five goes wrong.
class LongDay : public AppWorld {
public:
    /// What must not pile up.
    struct Load {
        std::size_t timers = 0;
        std::size_t listeners = 0;
        int openRequests = 0;
        double heapMegabytes = 0;
    };

    static constexpr int Followed = 50;

    explicit LongDay(demo::RaceOptions race = {.athletes = 200, .routePoints = 2000});

    /// Lets that many minutes pass on the bad network, visiting every tab, and then lets the network recover.
    void endure(int minutes);
    /// Goes to the run and back to the triathlon, each time with requests in flight. That is two switches.
    void switchRaceAndBack();
    /// Taken on a good network, with the data tab showing, so that two loads can be compared.
    Load load();

    int movesBackwards = 0;
    /// Figures that were wrong two ticks after the network had recovered.
    int wrongFigures = 0;
    int answersSpoiled = 0;

private:
    void spoilSomeAnswers();
    void checkPositions();
    void checkFigures();

    QStringList _paths;
    QHash<QString, int> _ticksSpoiled;
    QHash<QString, double> _distances;
    std::mt19937 _random;
};

} // namespace fq::test
