#include "model/feeds/TourLoader.h"

#include "model/feeds/RaceDocuments.h"

namespace fq {

void TourLoader::loadWithTourID(double id)
{
    // Without an address the request fails in a later turn, as a race that cannot be fetched does: a race
    // cannot be switched off as a feed can.
    _hasStageDocuments = !stageTemplate.isEmpty();
    loadString(stringFromTemplateAndTourID(tourTemplate, id), {.maxBytes = AnswerSize::Race});
}

void TourLoader::reset()
{
    LoaderBase::reset();
    tourTemplate = stageTemplate = teamsTemplate = QString();
    _announced = false;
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
               {.successSelector = [this](const XmlElement& teams, const Token&) { teamsLoaded(teams); },
                .maxBytes = AnswerSize::Race,
                .kind = {u"teams", u"the teams document"}});
}

void TourLoader::loadErrorXMLWithData(const Token& /*data*/)
{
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
    // The race is still usable without this route, so a failure is not the race's.
    loadString(stringFromTemplateAndStage(stageTemplate, stage), {.data = stage,
                                                                  .successSelector = read,
                                                                  .errorSelector = [](const Token&) {},
                                                                  .maxBytes = AnswerSize::Race,
                                                                  .kind = {u"stage", u"a stage's document"}});
}

} // namespace fq
