/*
 * Turns polled answers into Results for a stage or for the whole race. For the standings, an
 * answer is first checked for a known stage, a new time stamp and at least one rider; only then
 * are positions, times and gaps written to the race's athletes and teams, and the race told. An
 * answer that fails a check is refused by throwing UnusableAnswer, before anything in the race has
 * changed.
 */
#include "model/feeds/ResultsLoader.h"

#include "model/Tour.h"
#include "utilities/general/Conversions.h"
#include "utilities/xml/XmlUtil.h"

namespace fq {
namespace {

using namespace XmlUtil;

// Only an equal, positive stamp is refused. With 500 held, another 500 throws, while 400 passes,
// as this does not compare which is later. A stamp of 0 always passes, even when 0 is held.
double newTimestamp(const XmlElement& xml, const Results& held)
{
    const double timestamp = getAttributeNumber(xml, u"timestamp");
    if (timestamp > 0 && timestamp == held.timestamp)
        throw UnusableAnswer("unchanged");
    return timestamp;
}

// The position comes from the order in the document, not from the times: the third element gets
// position 3. Times and gaps arrive in seconds and are kept in milliseconds, so 12.5 becomes
// 12,500.
void populate(Results::Rows& rows, const std::vector<XmlElement>& elements, int limit,
              const std::function<void(Result&, const XmlElement&)>& identify)
{
    for (int i = 0; i < std::ssize(elements) && i < limit; ++i) {
        Result& row = *rows.emplace_back(std::make_shared<Result>());
        row.type = Result::ResultTypeTime;
        row.position = i + 1;
        row.value = Conversions::secondsToMilliseconds(getAttributeNumber(elements[i], u"time"));
        row.gap = Conversions::secondsToMilliseconds(getAttributeNumber(elements[i], u"gap"));
        identify(row, elements[i]);
    }
}

void place(Competitor& competitor, int position, double time, double gap)
{
    competitor.setTotalTime(time);
    competitor.setPosition(position);
    competitor.setTimeGap(gap);
}

// Everyone is first set to the unlisted position with no time or gap, so that a competitor who has
// dropped out of the document does not keep old values. The rows then overwrite those who are
// listed; if one is listed twice, the last row wins.
template <class T>
void rank(const ObservableList<T>& everyone, int unlisted, const Results::Rows& rows,
          std::shared_ptr<T> Result::*who)
{
    for (const auto& competitor : everyone)
        place(*competitor, unlisted, 0, 0);
    for (const auto& row : rows) {
        // Unary * binds tighter than .*, so this reads the chosen member, athlete or team, of the
        // row. It is null where the race does not know the competitor, and such a row is passed
        // over.
        if (const auto& competitor = *row.*who)
            place(*competitor, row->position, row->value, row->gap);
    }
}

} // namespace

QString ResultsLoader::getResultsURL(const StagePtr& stage) const
{
    return stringFromTemplateAndStage(resultsTemplate, stage);
}

void ResultsLoader::reset()
{
    LoaderBase::reset();
    resultsTemplate.clear();
}

void ResultsLoader::populateTimeResults(Results::Rows& rows, const std::vector<XmlElement>& elements,
                                        int limit) const
{
    populate(rows, elements, limit, [this](Result& row, const XmlElement& element) {
        row.athlete = tour() ? tour()->getAthleteByBib(getAttributeString(element, u"bib")) : nullptr;
    });
}

void ResultsLoader::populateTeamResults(Results::Rows& rows, const std::vector<XmlElement>& elements,
                                        int limit) const
{
    populate(rows, elements, limit, [this](Result& row, const XmlElement& element) {
        row.team = tour() ? tour()->getTeamByCode(getAttributeString(element, u"code")) : nullptr;
    });
}

void ResultsLoader::loadFromXMLWithData(const XmlElement& xml, const Token& data)
{
    // The stage that loadResults handed to poll comes back as the token.
    const StagePtr stage = data.as<Stagey>();
    Results results(stage.get());
    results.timestamp = newTimestamp(xml, stage->results());
    stage->resultsLoaded(results);
}

QString StandingsLoader::getStandingsURL() const
{
    return stringFromTemplateAndTour(standingsTemplate, tour());
}

void StandingsLoader::reset()
{
    ResultsLoader::reset();
    standingsTemplate.clear();
}

void StandingsLoader::loadFromXMLWithData(const XmlElement& xml, const Token& /*data*/)
{
    const TourPtr race = tour();
    const StagePtr stage = race ? race->getStageByNumber(getAttributeString(xml, u"number")) : nullptr;
    if (!stage)
        throw UnusableAnswer("no such stage");

    const Results& held = race->standings();
    Results results(stage.get());
    results.timestamp = newTimestamp(xml, held);
    populateTimeResults(results.gcLeaders, getDescendants(xml, {u"overall", u"standings", u"rider"}),
                        maxResults);
    populateTeamResults(results.teamLeaders, getDescendants(xml, {u"overall", u"teams", u"team"}),
                        maxResults);
    // Riders are required even where the document lists teams.
    if (results.gcLeaders.empty())
        throw UnusableAnswer("no riders");

    // The standings after an earlier stage must not undo those after a later one.
    if (!held.stage || stage->index >= held.stage->index) {
        // The same stage is ranked again, so corrections get through: with index 3 held, answers
        // for 3 and 4 are written, but one for 2 is not. Unlisted athletes get Position_DNF,
        // unlisted teams 0.
        rank(*race->athletes, Athlete::Position_DNF, results.gcLeaders, &Result::athlete);
        rank(*race->teams, 0, results.teamLeaders, &Result::team);
    }
    // Also called for an earlier stage, when the ranks above were left alone.
    race->standingsLoaded(results);
}

} // namespace fq
