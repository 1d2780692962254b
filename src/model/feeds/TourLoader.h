#pragma once

#include "model/LoaderBase.h"

namespace fq {

/// Fetches a race's definition and, when there is one, its teams document. Afterwards it fetches a stage's
/// own document whenever the stage's course is asked for a route that it does not hold. Each is asked for
/// once, but again and again past a network's login page, until the document itself comes.
class TourLoader : public LoaderBase {
public:
    /// `tour` is complete. Sent at most once per load.
    static constexpr EventType<> Loaded{"TourLoader_Loaded"};
    static constexpr EventType<> Error{"TourLoader_Error"};

    void loadWithTourID(double id);
    void reset() override;

    QString tourTemplate;
    QString stageTemplate;
    QString teamsTemplate;

protected:
    DocumentKind documentKind() const override { return {u"tour", u"the race document"}; }
    void loadFromXMLWithData(const XmlElement& xml, const Token& data) override;
    void loadErrorXMLWithData(const Token& data) override;

private:
    void teamsLoaded(const XmlElement& xml);
    void announce();
    void loadRoute(const StagePtr& stage);

    bool _hasStageDocuments = false;
    bool _announced = false;
    bool _failed = false; ///< Told, for this load.
    Subscriptions _routeRequests;
};

} // namespace fq
