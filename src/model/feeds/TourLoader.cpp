#include "model/feeds/TourLoader.h"

#include "model/feeds/RaceDocuments.h"

namespace fq {
namespace {

/// A real failure ends the load, but a page in place of a document (a network's login page) is asked again,
/// backing off to the ceiling, so that the race comes by itself once the network lets the phone through.
LoadOptions raceDocument(LoadOptions options)
{
    options.delay = WithoutItNoRaceDelay;
    options.maxDelay = WithoutItNoRaceMaxDelay;
    options.maxBytes = AnswerSize::Race;
    options.retryPages = true;
    return options;
}

} // namespace

void TourLoader::loadWithTourID(double id)
{
    // Without an address the request fails in a later turn, as a race that cannot be fetched does: a race
    // cannot be switched off as a feed can.
    _hasStageDocuments = !stageTemplate.isEmpty();
    loadString(stringFromTemplateAndTourID(tourTemplate, id), raceDocument({}));
}

void TourLoader::reset()
{
    LoaderBase::reset();
    tourTemplate = stageTemplate = teamsTemplate = QString();
    _announced = _failed = false;
    _routeRequests.clear();
}

void TourLoader::loadFromXMLWithData(const XmlElement& xml, const Token& /*data*/)
{
    setTour(RaceDocuments::readRace(xml));
    for (const StagePtr& stage : *tour()->stages) {
        stage->course.routeUnloadAllowed = _hasStageDocuments;
        _routeRequests << stage->course.addEventListener(
            Course::RouteRequested, [this, weak = std::weak_ptr(stage)] { loadRoute(weak.lock()); });
    }
    if (teamsTemplate.isEmpty()) {
        announce();
        return;
    }
    loadString(stringFromTemplateAndTour(teamsTemplate, tour()),
               raceDocument(
                   {.successSelector = [this](const XmlElement& teams, const Token&) { teamsLoaded(teams); },
                    .kind = {u"teams", u"the teams document"}}));
}

// Told once: a page in place of a document is asked for again, and the race may still come.
void TourLoader::loadErrorXMLWithData(const Token& /*data*/)
{
    if (!std::exchange(_failed, true))
        dispatchEvent(Error);
}

void TourLoader::teamsLoaded(const XmlElement& xml)
{
    RaceDocuments::readTeams(xml, *tour());
    announce();
}

void TourLoader::announce()
{
    if (std::exchange(_announced, true))
        return;
    tour()->tourLoaded();
    dispatchEvent(Loaded);
}

void TourLoader::loadRoute(const StagePtr& stage)
{
    if (stageTemplate.isEmpty())
        return;
    const auto read = [](const XmlElement& xml, const Token& data) {
        if (const auto course = xml.child(u"course"))
            RaceDocuments::readRoutes(*course, data.as<Stagey>()->course);
    };
    // One still asking past a page gives way: the route was let go and is asked for anew.
    killRequestForData(stage);
    // The race is still usable without this route, so a failure is not the race's.
    loadString(stringFromTemplateAndStage(stageTemplate, stage),
               raceDocument({.data = stage,
                             .successSelector = read,
                             .errorSelector = [](const Token&) {},
                             .kind = {u"stage", u"a stage's document"}}));
}

} // namespace fq
