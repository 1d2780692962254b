/*
 * Exercises what an athlete derives from its raw name, state and nationality code, how its
 * favourite flag is stored, and the comparators that order athletes and teams. The flag is filed
 * under the raw name, so two objects made with the same name share it. The comparators return -1,
 * 0 or 1, and 0 also where something to compare by is missing.
 */
#include "model/RaceFixture.h"
#include "model/Sorts.h"
#include "platform/DeviceStore.h"

#include <QDir>

namespace fq::test {
namespace {

using AthleteTest = Fixture<>;

TEST_F(AthleteTest, TakesTheLeadingCapitalsAsTheLastName)
{
    const struct {
        QString raw, first, last;
    } cases[] = {
        {"VAN DER BERG Jan-willem", "Jan-Willem", "Van Der Berg"},
        {"DUPONT Marie CLAIRE", "Marie Claire", "Dupont"},
        {"ÅSTRÖM Élise", "Élise", "Åström"},
        {"Anna SMITH", "Anna Smith", ""},
        {"ROBERT", "", "Robert"},
        {"42 Bo", "Bo", "42"},
        {"", "", ""},
    };
    // One athlete takes all the names in turn, so each call must replace both parts, and the last,
    // empty name must clear them.
    Athlete athlete;
    for (const auto& [raw, first, last] : cases) {
        athlete.setName(raw);
        EXPECT_EQ(athlete.name(), raw);
        EXPECT_EQ(athlete.firstName(), first);
        EXPECT_EQ(athlete.lastName(), last);
        // The joining space stays even when a part is empty: "Anna SMITH" has no leading capitals,
        // so its full name is "Anna Smith" with a space after it.
        EXPECT_EQ(athlete.fullName(), first + ' ' + last);
    }
}

TEST_F(AthleteTest, UnknownStatesAreTheStart)
{
    const QStringList texts{"start", "swim", "bike", "run", "finish"};
    for (int state = 0; state < texts.size(); ++state) {
        EXPECT_EQ(Athlete::stateStringToState(texts[state]), state);
        EXPECT_EQ(Athlete::stateToStateString(state), texts[state]);
    }
    // Matching is case-sensitive, so capitals fall back to state 0 like any unknown text.
    EXPECT_EQ(Athlete::stateStringToState("FINISH"), 0);
    EXPECT_EQ(Athlete::stateToStateString(-1), "start");

    Athlete athlete;
    athlete.state = 5;
    EXPECT_EQ(athlete.prettyState(), "Start");
}

TEST_F(AthleteTest, KeepsItsFirstNationalityWhereATeamTakesTheLast)
{
    Athlete athlete;
    Team team;
    for (const char* code : {"SWI", "usa"}) {
        athlete.setNationalityCode(code);
        team.setNationalityCode(code);
    }
    EXPECT_EQ(athlete.nationality, "Switzerland");
    EXPECT_EQ(athlete.nationalityCode(), "usa");
    EXPECT_EQ(team.nationality, "usa");
}

TEST_F(AthleteTest, TheFavouriteFlagGoesByNameAndOutlivesTheRun)
{
    const auto athlete = makeAthlete("ROE Ann");
    std::vector<std::string> heard;
    const auto subscription =
        athlete->addEventListener(Athlete::FavoriteChanged, [&](const AthleteEvent& event) {
            EXPECT_EQ(event.athlete, athlete);
            heard.emplace_back(event.type);
        });
    QObject::connect(athlete.get(), &Athlete::favoriteChanged, [&] { heard.emplace_back("property"); });

    // The flag is already off, so this changes nothing: no value is stored and no listener hears
    // of it.
    athlete->setFavorite(false);
    EXPECT_FALSE(DeviceStore::named("PelomaraFavorites").value("ROE Ann"));
    athlete->setFavorite(true);
    // Setting the same value again is silent; the one change is told first as an event, then as
    // the property's signal.
    athlete->setFavorite(true);
    EXPECT_THAT(heard, ElementsAre("favoriteChanged", "property"));

    restart();
    EXPECT_EQ(DeviceStore::named("PelomaraFavorites").value("ROE Ann"), "true");
    // With the stored files gone, the flag of a new athlete can come only from memory.
    ASSERT_TRUE(QDir(folders.storage()).removeRecursively());
    EXPECT_TRUE(makeAthlete("ROE Ann")->favorite()) << "read from memory";
    EXPECT_FALSE(makeAthlete("ROE Bo")->favorite());

    athlete->setFavorite(false);
    restart();
    EXPECT_EQ(DeviceStore::named("PelomaraFavorites").value("ROE Ann"), "false");
    EXPECT_FALSE(athlete->favorite());
}

TEST_F(AthleteTest, SortsPutTheUnrankedLastAndGiveZeroForTheMissing)
{
    // Listed in the expected order, so the comparison of two entries must equal the sign of their
    // index difference. Bibs break ties as numbers, 9 before 10, and position 0 means unranked and
    // follows even 666.
    std::vector<AthletePtr> ranked;
    for (const auto& [position, bib] :
         {std::pair{1, "50"}, {2, "9"}, {2, "10"}, {666, "3"}, {0, "1"}, {0, "2"}})
        ranked.emplace_back(makeAthlete({}, bib))->setPosition(position);
    for (int a = 0; a < std::ssize(ranked); ++a) {
        for (int b = 0; b < std::ssize(ranked); ++b)
            EXPECT_EQ(Sorts::athleteByPosition(ranked[a].get(), ranked[b].get()), (a > b) - (a < b));
    }

    const auto ann = makeAthlete("ROE Ann");
    const auto zed = makeAthlete("ABEL Zed");
    const auto red = std::make_shared<Team>();
    const auto blue = std::make_shared<Team>();
    red->name = "Red";
    blue->name = "Blue";
    EXPECT_EQ(Sorts::athleteByName(ann.get(), zed.get()), 1);
    EXPECT_EQ(Sorts::athleteByPosition(ann.get(), nullptr), 0);
    ann->team = blue;
    // Only one of the two has a team yet, which counts as equal.
    EXPECT_EQ(Sorts::athleteByTeamName(ann.get(), zed.get()), 0);
    zed->team = red;
    EXPECT_EQ(Sorts::athleteByTeamName(ann.get(), zed.get()), -1);
    // Neither team has a position, so the name decides; once Red is given position 3 it goes ahead
    // of the unranked Blue.
    EXPECT_EQ(Sorts::teamByPosition(red.get(), blue.get()), 1);
    red->setPosition(3);
    EXPECT_EQ(Sorts::teamByPosition(red.get(), blue.get()), -1);
}

} // namespace
} // namespace fq::test
