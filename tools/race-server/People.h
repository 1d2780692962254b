#pragma once

#include <QString>

#include <vector>

namespace fq::demo {

/// An invented person.
struct Person {
    QString name; ///< as the feeds write it: "LASTNAME First"
    bool female;
};

/// The `index`th person of a crowd. Crowds 0 to 3 have no name twice, within or between them.
Person person(int crowd, int index);

/// A professional of the teams document. These riders carry no tracker.
struct TeamRider {
    QString name;
    int bib;
    QString nationality;
    double gap; ///< seconds lost in the standings
};

struct Team {
    QString name;
    QString code;
    QString nationality;
    std::vector<TeamRider> riders;
};

std::vector<Team> inventTeams();

} // namespace fq::demo
